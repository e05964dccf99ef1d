/*
 * Checks the engine's own shape tests in two ways: hand-computed distances, box overlaps and
 * bounds, and a comparison of Intersects with Bullet's GJK solver on random pairs. For the
 * comparison, RandomShapes makes two shapes, GjkDistance turns them into Bullet shapes through
 * ToBullet and measures the gap, and the sign of that gap is the expected answer. Pairs too close
 * to touching are skipped, because rounding could decide them either way.
 */
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/Geometry.h"

using namespace engine::geometry;

namespace {

// Any axis length will do except zero, which cannot be normalized; RandomShapes::Rotation guards
// against that.
glm::quat AxisAngle(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

TEST(GeometryTest, SegmentToBoxDistanceIsExact) {
    // Half extents of a box centred on the origin of its own frame, so it spans -1 to 1 on every
    // axis.
    const glm::vec3 h(1, 1, 1);
    struct Case {
        const char* name;
        glm::vec3 a, b;
        float expectedSq;
    };
    // The expected values are squared distances. For the single point (2, 2, 2) the nearest corner
    // is (1, 1, 1), so the difference (1, 1, 1) gives 3.
    const Case cases[] = {
        {"through the box", {-3, 0, 0}, {3, 0, 0}, 0.0f},
        {"parallel to a face", {-3, 2, 0}, {3, 2, 0}, 1.0f},
        {"end point nearest", {2, 0, 0}, {5, 0, 0}, 1.0f},
        {"crossing past an edge", {2, -3, 2}, {2, 3, 2}, 2.0f}, // nearest the edge x = z = 1
        {"diagonal past a corner", {3, 1, 1}, {1, 3, 1}, 2.0f}, // nearest point (2, 2, 1): (1,1,0) away
        {"single point outside", {2, 2, 2}, {2, 2, 2}, 3.0f},
        {"skew above an edge", {-1, 2, 2}, {1, 2, 2}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expectedSq, SqrDistanceSegmentLocalBox(c.a, c.b, h), 1e-5f);
        // Swapping the end points must not change the result.
        EXPECT_NEAR(c.expectedSq, SqrDistanceSegmentLocalBox(c.b, c.a, h), 1e-5f);
    }
}

TEST(GeometryTest, SegmentDistances) {
    EXPECT_NEAR(1.0f, SqrDistancePointSegment({0, 1, 0}, {-1, 0, 0}, {1, 0, 0}), 1e-6f);
    // Past the end of the segment the nearest point is clamped to (1, 0, 0), leaving (1, 1, 0) and
    // so 1 + 1 = 2.
    EXPECT_NEAR(2.0f, SqrDistancePointSegment({2, 1, 0}, {-1, 0, 0}, {1, 0, 0}), 1e-6f);
    EXPECT_NEAR(4.0f, SqrDistancePointSegment({0, 2, 0}, {0, 0, 0}, {0, 0, 0}), 1e-6f); // degenerate
    EXPECT_NEAR(1.0f, SqrDistanceSegmentSegment({-1, 0, 0}, {1, 0, 0}, {0, 1, -1}, {0, 1, 1}), 1e-6f);
    EXPECT_NEAR(4.0f, SqrDistanceSegmentSegment({0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}),
                1e-6f); // parallel
    // The infinite lines coincide, so without clamping to the segments the distance would be 0;
    // the nearest ends are x = 1 and x = 2.
    EXPECT_NEAR(1.0f, SqrDistanceSegmentSegment({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}),
                1e-6f); // in line
}

// Two unit cubes turned so that their nearest features are two crossing edges: only the cross product of
// those edges separates them, so an OBB test without the edge axes gets it wrong.
TEST(GeometryTest, BoxesSeparatedOnlyByAnEdgeAxis) {
    const glm::vec3 half(1, 1, 1);
    const glm::quat a = AxisAngle(45, {0, 0, 1}); // top is an edge along Z at y = sqrt 2
    const glm::quat b = AxisAngle(45, {1, 0, 0}); // bottom is an edge along X
    // Each cube reaches sqrt 2 towards the other, 2.83 together, so they are apart at 3.0 and
    // overlap at 2.7. A face normal of the first cube misses the gap at 3.0: along it the centres
    // are 2.12 apart, while the cubes reach 1 + 1.71.
    EXPECT_FALSE(BoxBox({0, 0, 0}, a, half, {0, 3.0f, 0}, b, half));
    EXPECT_TRUE(BoxBox({0, 0, 0}, a, half, {0, 2.7f, 0}, b, half));
    EXPECT_FALSE(BoxBox({0, 3.0f, 0}, b, half, {0, 0, 0}, a, half));
    // Face-to-face and parallel boxes.
    EXPECT_TRUE(BoxBox({0, 0, 0}, glm::quat(1, 0, 0, 0), half, {1.99f, 0, 0}, glm::quat(1, 0, 0, 0), half));
    EXPECT_FALSE(BoxBox({0, 0, 0}, glm::quat(1, 0, 0, 0), half, {2.01f, 0, 0}, glm::quat(1, 0, 0, 0), half));
}

// ---- cross-check against Bullet's GJK distance on random shapes ----

struct Reference {
    // Owned here, so the shape lives as long as the Reference that GJK reads it from.
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
    float margin = 0.0f; // radius that GJK leaves out (spheres and capsules are points and segments to it)
};

Reference ToBullet(const Shape& s) {
    Reference r;
    r.pose.setIdentity();
    switch (s.kind) {
    case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
        // Bullet shrinks the core of a box by its margin, and this distance is measured between
        // cores. With no margin the core has the full half extents, and Reference::margin rightly
        // stays 0.
        box->setMargin(0.0f);
        r.shape = std::move(box);
        r.pose.setRotation(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w));
        r.pose.setOrigin(btVector3(s.center.x, s.center.y, s.center.z));
        break;
    }
    case ShapeKind::Sphere:
        r.shape = std::make_unique<btSphereShape>(s.radius);
        r.margin = s.radius;
        r.pose.setOrigin(btVector3(s.center.x, s.center.y, s.center.z));
        break;
    case ShapeKind::Capsule: {
        const glm::vec3 axis = s.segmentB - s.segmentA;
        const float length = glm::length(axis);
        // Bullet's capsule height is the distance between the two end sphere centres, which is the
        // segment length and not the full height.
        r.shape = std::make_unique<btCapsuleShape>(s.radius, length);
        r.margin = s.radius;
        // Turn Bullet's Y capsule onto the segment.
        const glm::quat turn(glm::vec3(0, 1, 0), axis / length);
        // The division by length needs a segment that is not a point. RandomShapes::Make sees to
        // that: its segments are at least 0.2 long.
        r.pose.setRotation(btQuaternion(turn.x, turn.y, turn.z, turn.w));
        r.pose.setOrigin(btVector3(s.center.x, s.center.y, s.center.z));
        break;
    }
    }
    return r;
}

// Signed distance between the shapes by GJK, or NaN when GJK reports them overlapping.
float GjkDistance(const Shape& a, const Shape& b) {
    const Reference ra = ToBullet(a), rb = ToBullet(b);
    btGjkEpaSolver2::sResults results;
    if (!btGjkEpaSolver2::Distance(ra.shape.get(), ra.pose, rb.shape.get(), rb.pose, btVector3(1, 0, 0),
                                   results))
        return std::nanf("");
    // GJK measured the cores, so both radii come off. Two spheres of radius 0.5 with centres 0.8
    // apart give 0.8 - 0.5 - 0.5 = -0.2: overlapping, yet not NaN, because the cores are apart.
    return results.distance - ra.margin - rb.margin;
}

// Makes shapes from one seeded generator. Every draw advances it, so adding, removing or
// reordering draws changes all the shapes that follow.
class RandomShapes {
public:
    explicit RandomShapes(unsigned seed) : rng(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    glm::vec3 Point(float spread) {
        return {Uniform(-spread, spread), Uniform(-spread, spread), Uniform(-spread, spread)};
    }
    glm::quat Rotation() {
        glm::vec3 axis = Point(1.0f);
        // A very short axis is replaced, since normalizing it would be inexact or, at zero length,
        // undefined.
        if (glm::length(axis) < 0.1f) axis = {0, 1, 0};
        return AxisAngle(Uniform(0, 360), axis);
    }
    // Centres lie within 1.5 of the origin on each axis and sizes go up to about 1, so both
    // overlapping and separate pairs come up often. The test below counts on that.
    Shape Make(ShapeKind kind) {
        switch (kind) {
        case ShapeKind::Box:
            return Shape::Box(Point(1.5f), {Uniform(0.1f, 1), Uniform(0.1f, 1), Uniform(0.1f, 1)},
                              Rotation());
        case ShapeKind::Sphere:
            return Shape::Sphere(Point(1.5f), Uniform(0.05f, 1));
        case ShapeKind::Capsule: {
            const glm::vec3 c = Point(1.5f);
            glm::vec3 d = Point(1.0f);
            if (glm::length(d) < 0.1f) d = {0, 0.5f, 0};
            return Shape::Capsule(c - d, c + d, Uniform(0.05f, 0.7f));
        }
        }
        return {};
    }

private:
    std::mt19937 rng;
};

TEST(GeometryTest, AgreesWithGjkOnRandomPairs) {
    struct Pair {
        ShapeKind a, b;
    };
    const Pair pairs[] = {
        {ShapeKind::Box, ShapeKind::Box},        {ShapeKind::Sphere, ShapeKind::Box},
        {ShapeKind::Capsule, ShapeKind::Box},    {ShapeKind::Box, ShapeKind::Capsule},
        {ShapeKind::Sphere, ShapeKind::Capsule}, {ShapeKind::Capsule, ShapeKind::Capsule},
        {ShapeKind::Sphere, ShapeKind::Sphere},
    };
    RandomShapes random(2024);
    for (const Pair& pair : pairs) {
        int overlapping = 0, separated = 0;
        for (int i = 0; i < 3000; ++i) {
            const Shape a = random.Make(pair.a), b = random.Make(pair.b);
            const float distance = GjkDistance(a, b);
            if (!std::isnan(distance) && std::fabs(distance) < 2e-3f) continue; // too close to call
            // NaN has to be asked for by itself, because NaN <= 0 is false.
            const bool expected = std::isnan(distance) || distance <= 0.0f;
            ASSERT_EQ(expected, Intersects(a, b))
                << "kinds " << static_cast<int>(pair.a) << "/" << static_cast<int>(pair.b) << " case " << i
                << " gjk distance " << distance;
            // The swapped order takes the same pair with its kinds reversed and must agree.
            ASSERT_EQ(expected, Intersects(b, a));
            (expected ? overlapping : separated)++;
        }
        // Both outcomes were exercised.
        EXPECT_GT(overlapping, 300);
        EXPECT_GT(separated, 300);
    }
}

TEST(GeometryTest, BoundsEncloseTurnedShapes) {
    glm::vec3 min, max;
    ShapeBounds(Shape::Box({1, 0, 0}, {1, 1, 1}, AxisAngle(45, {0, 1, 0})), min, max);
    // Turned 45 degrees about Y, the unit half extents reach sqrt 2 along x and z, while y keeps
    // its 1. The centre at x = 1 moves the x bound to 2.41.
    EXPECT_NEAR(1.0f + std::sqrt(2.0f), max.x, 1e-5f);
    EXPECT_NEAR(1.0f, max.y, 1e-5f);
    EXPECT_NEAR(-std::sqrt(2.0f), min.z, 1e-5f);
    ShapeBounds(Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), min, max);
    // These bounds are exact in binary, so no tolerance is needed.
    EXPECT_EQ(glm::vec3(-0.5f, -1.5f, -0.5f), min);
    EXPECT_EQ(glm::vec3(0.5f, 1.5f, 0.5f), max);
}

} // namespace
