/*
 * Holds a body's velocities and queued forces, and ties the component's lifetime to the shared
 * physics world. Awake creates the binding and acquires the world; OnDestroy, or failing that the
 * destructor, forgets the body and releases the world once. Without a binding the enable, disable
 * and destroy callbacks do nothing, and the pose comes from the object.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

Rigidbody::Rigidbody() = default;

// Covers a body whose OnDestroy did not run; after OnDestroy the binding is null, so the world is
// not released twice.
Rigidbody::~Rigidbody() {
    if (!binding) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ForgetBody(*this, true);
    binding.reset();
    PhysicsWorld::Release();
}

glm::vec3 Rigidbody::velocity() const {
    return isKinematic ? glm::vec3(0.0f) : linearVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (isKinematic) return;
    linearVelocity = value;
    velocityDirty = true;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return isKinematic ? glm::vec3(0.0f) : spin;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (isKinematic) return;
    spin = value;
    velocityDirty = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps a zero or negative mass out of the division below. With mass 2, an Impulse
    // of 10 adds 5 to the velocity, and an Acceleration of 3 queues a force of 6.
    const float m = mass > 1e-7f ? mass : 1e-7f;
    switch (mode) {
    case ForceMode::Force:
        pendingForce += force;
        break;
    case ForceMode::Acceleration:
        pendingForce += force * m;
        break;
    case ForceMode::Impulse:
        pendingDeltaV += force / m;
        break;
    case ForceMode::VelocityChange:
        pendingDeltaV += force;
        break;
    }
}

glm::vec3 Rigidbody::position() const {
    if (binding && binding->body && binding->listIndex >= 0) {
        const btVector3& p = binding->body->getWorldTransform().getOrigin();
        return glm::vec3(p.x(), p.y(), p.z());
    }
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    if (binding && binding->body && binding->listIndex >= 0) {
        const btQuaternion q = binding->body->getWorldTransform().getRotation();
        // The glm constructor takes w first.
        return glm::quat(q.w(), q.x(), q.y(), q.z());
    }
    return transform()->rotation();
}

bool Rigidbody::IsSleeping() const {
    return binding && binding->inWorld && !binding->appliedKinematic &&
           binding->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Awake() {
    // Written as a negation so that a NaN mass is reported too.
    if (!(mass > 0.0f))
        Debug::LogError("Rigidbody on '" + gameObject()->Path() + "': mass must be above 0, got " +
                        std::to_string(mass) + "; using 1e-7");
    // One body an object: a second would claim the same colliders. It stays inert, as if never added.
    if (gameObject()->GetComponent<Rigidbody>() != this) {
        Debug::LogError("Rigidbody on '" + gameObject()->Path() +
                        "': the object already has a Rigidbody; this one is ignored");
        // The binding stays null, which is what makes this component inert in the later callbacks.
        return;
    }
    binding = std::make_unique<physics_detail::BodyBinding>();
    PhysicsWorld::Acquire().InitBody(*this);
}

void Rigidbody::OnEnable() {
    if (binding) PhysicsWorld::Instance()->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (binding) PhysicsWorld::Instance()->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (!binding) return;
    PhysicsWorld::Instance()->ForgetBody(*this, false);
    binding.reset();
    PhysicsWorld::Release();
}

} // namespace engine
