/*
 * Forwards queries, settings and counters to the one shared PhysicsWorld, if it exists. Settings
 * live outside the world, so they can be changed before the first physics component wakes and
 * outlast the world; a living world applies a change at once. Without a world, queries and
 * counters return 0.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                           uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    // The negated comparison turns away NaN as well as negative values; a radius of 0 passes and
    // tests a point.
    if (!world || !(radius >= 0.0f)) return 0;
    return world->Overlap(geometry::Shape::Sphere(center, radius), results, capacity, layerMask);
}

int Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                        Collider** results, int capacity, uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world || !(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f)) return 0;
    // ShapeBounds and BoxBox turn the quaternion into a matrix, which is a plain rotation only at
    // unit length.
    return world->Overlap(geometry::Shape::Box(center, halfExtents, glm::normalize(orientation)), results,
                          capacity, layerMask);
}

int Physics::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                            Collider** results, int capacity, uint32_t layerMask) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world || !(radius >= 0.0f)) return 0;
    // Equal points are fine: the segment has no length and the query acts as a sphere.
    return world->Overlap(geometry::Shape::Capsule(point0, point1, radius), results, capacity, layerMask);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->SyncAll();
}

void Physics::SetGravity(const glm::vec3& value) {
    // Store first, as ApplySettings reads the stored values.
    physics_detail::Settings().gravity = value;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ApplySettings();
}

glm::vec3 Physics::gravity() {
    return physics_detail::Settings().gravity;
}

void Physics::SetGroundPlane(bool enabled) {
    physics_detail::Settings().groundPlane = enabled;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ApplySettings();
}

bool Physics::groundPlane() {
    return physics_detail::Settings().groundPlane;
}

void Physics::ResetSettings() {
    // Assigning a fresh object restores the defaults of every setting together.
    physics_detail::Settings() = physics_detail::WorldSettings{};
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ApplySettings();
}

int Physics::ColliderCount() {
    PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->colliderCount() : 0;
}

int Physics::BodyCount() {
    PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->bodyCount() : 0;
}

bool Physics::WorldExists() {
    return PhysicsWorld::Instance() != nullptr;
}

} // namespace engine
