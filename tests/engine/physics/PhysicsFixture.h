/*
 * Gives physics tests short ways to build a collider on its own new game object and to collect
 * what an overlap query finds. The shape helpers share one path: they make the object, place it on
 * its layer, then add the collider and write its size. The query helpers pass a fixed buffer to
 * Physics and return only the filled part as a vector. The pointers handed out belong to the
 * engine, so tests don't free them.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace physicstest {

// Engine fixture with helpers to place colliders; restores the physics settings after each test.
class PhysicsFixture : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // The engine is taken down first, while the settings the test chose still hold; only then
        // are they reset for the next test.
        EngineFixture::TearDown();
        engine::Physics::ResetSettings();
    }

    engine::GameObject* Object(const std::string& name, const glm::vec3& position, int layer = 0,
                               engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, parent);
        // Layer and position are set before any helper adds a component, so a new collider starts
        // on an object that is already in place.
        object->layer = layer;
        object->transform().SetPosition(position);
        return object;
    }
    engine::SphereCollider* Sphere(const glm::vec3& position, float radius, int layer = 0,
                                   const std::string& name = "sphere") {
        auto* collider = Object(name, position, layer)->AddComponent<engine::SphereCollider>();
        // Written after AddComponent, so the collider exists for a moment with its default radius.
        // Box and capsule sizes follow the same order.
        collider->radius = radius;
        return collider;
    }
    engine::BoxCollider* Box(const glm::vec3& position, const glm::vec3& size, int layer = 0,
                             const std::string& name = "box") {
        auto* collider = Object(name, position, layer)->AddComponent<engine::BoxCollider>();
        collider->size = size;
        return collider;
    }
    engine::CapsuleCollider* Capsule(const glm::vec3& position, float radius, float height, int direction,
                                     int layer = 0, const std::string& name = "capsule") {
        auto* collider = Object(name, position, layer)->AddComponent<engine::CapsuleCollider>();
        collider->radius = radius;
        collider->height = height;
        collider->direction = direction;
        return collider;
    }

    // The colliders a sphere query finds, in result order (room for 64).
    std::vector<engine::Collider*> SphereHits(const glm::vec3& center, float radius,
                                              uint32_t mask = engine::Physics::kAllLayers) {
        std::array<engine::Collider*, 64> buffer{};
        const int count = engine::Physics::OverlapSphere(center, radius, buffer.data(), 64, mask);
        // The braces pick the vector's iterator-pair constructor. With a count of 0 both iterators
        // are equal and the vector is empty.
        return {buffer.begin(), buffer.begin() + count};
    }
    std::vector<engine::Collider*> BoxHits(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation,
                                           uint32_t mask = engine::Physics::kAllLayers) {
        std::array<engine::Collider*, 64> buffer{};
        const int count = engine::Physics::OverlapBox(center, halfExtents, rotation, buffer.data(), 64, mask);
        return {buffer.begin(), buffer.begin() + count};
    }
};

inline glm::quat Yaw(float degrees) {
    // angleAxis wants radians and a unit axis. Yaw(90) turns +X towards -Z.
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

} // namespace physicstest
