#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Exact intersection tests between the shapes the physics queries know. Touching counts as overlapping.
namespace engine::geometry {

enum class ShapeKind { Box, Sphere, Capsule };

// A shape placed in world space.
struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // box axes
    glm::vec3 halfExtents{0.0f};                // box
    float radius = 0.0f;                        // sphere, capsule
    glm::vec3 segmentA{0.0f}, segmentB{0.0f};   // capsule: centres of the two end spheres
    float halfLength = 0.0f;                    // capsule: half the distance between them
    int axis = 1;                               // capsule: local axis of the segment (0 X, 1 Y, 2 Z)

    static Shape Sphere(const glm::vec3& center, float radius);
    static Shape Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation);
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);

    bool operator==(const Shape&) const = default;
};

// Axis-aligned bounds of a shape.
void ShapeBounds(const Shape& shape, glm::vec3& min, glm::vec3& max);

// Squared distance from a point to the closest point of segment [a, b].
float SqrDistancePointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
// Squared distance between segments [p0, p1] and [q0, q1].
float SqrDistanceSegmentSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                const glm::vec3& q1);
// Squared distance from a point to an axis-aligned box centred at the origin.
float SqrDistancePointLocalBox(const glm::vec3& p, const glm::vec3& halfExtents);
// Squared distance from segment [a, b] to an axis-aligned box centred at the origin (exact).
float SqrDistanceSegmentLocalBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& halfExtents);

bool SphereSphere(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb);
bool SphereBox(const glm::vec3& c, float r, const glm::vec3& boxCenter, const glm::quat& boxRotation,
               const glm::vec3& halfExtents);
bool SphereCapsule(const glm::vec3& c, float r, const glm::vec3& a, const glm::vec3& b, float capsuleRadius);
bool CapsuleCapsule(const glm::vec3& a0, const glm::vec3& a1, float ra, const glm::vec3& b0,
                    const glm::vec3& b1, float rb);
bool BoxBox(const glm::vec3& ca, const glm::quat& ra, const glm::vec3& ha, const glm::vec3& cb,
            const glm::quat& rb, const glm::vec3& hb);
bool BoxCapsule(const glm::vec3& boxCenter, const glm::quat& boxRotation, const glm::vec3& halfExtents,
                const glm::vec3& a, const glm::vec3& b, float capsuleRadius);

// Any pair of shapes.
bool Intersects(const Shape& a, const Shape& b);

} // namespace engine::geometry
