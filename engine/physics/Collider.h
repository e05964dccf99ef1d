#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderBinding;
class PhysicsWorld;
} // namespace physics_detail

// A collision shape on a game object. It follows the object's world pose and lossy scale, is found by the
// overlap queries of Physics (filtered by the object's layer) while it is enabled on an object active in the
// hierarchy, and, unless it is a trigger, takes part in the simulation: as part of the Rigidbody on its own
// object, or else as a static obstacle.
class Collider : public Component {
public:
    bool isTrigger = false; // found by queries, never collides
    glm::vec3 center{0.0f}; // local offset of the shape from the object's origin

    ~Collider() override;

    // The shape in world space as of the last transform sync (each physics step, when the collider is
    // enabled, and Physics::SyncTransforms).
    const geometry::Shape& worldShape() const { return shape; }
    // The shape from the object's pose right now.
    geometry::Shape ComputeWorldShape() const;
    // The enabled Rigidbody on the same object, if any.
    Rigidbody* attachedRigidbody() const;
    // Creation order; query results come sorted by it.
    uint64_t creationOrder() const { return order; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Everything besides the object's pose that the world shape is built from, compared bit for bit to tell
    // whether a shape needs building again.
    struct ShapeInputs {
        glm::vec3 center{0.0f};
        glm::vec3 size{0.0f};
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 0;
        bool SameAs(const ShapeInputs& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
    };
    virtual ShapeInputs shapeInputs() const = 0;

protected:
    Collider();
    template <class V>
    void ReflectCollider(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }
    // The shape for a world-space centre, rotation and (absolute) lossy scale of the object.
    virtual geometry::Shape BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                                       const glm::vec3& scale) const = 0;

private:
    friend class physics_detail::PhysicsWorld;
    friend class Rigidbody;
    geometry::Shape shape;
    uint64_t order = 0;
    std::unique_ptr<physics_detail::ColliderBinding> binding; // present from Awake to OnDestroy
};

} // namespace engine
