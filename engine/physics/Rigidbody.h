#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

namespace physics_detail {
struct BodyBinding;
class PhysicsWorld;
} // namespace physics_detail

// How AddForce changes the velocity of a body of mass m over the next physics substep of length h.
enum class ForceMode {
    Force,          // Δv = F / m × h
    Acceleration,   // Δv = a × h (mass ignored)
    Impulse,        // Δv = J / m
    VelocityChange, // Δv = v (mass ignored)
};

// A simulated body made of the (non-trigger) colliders on its own object. Kinematic: it takes its object's
// world pose each physics step (animation or code moves it) and pushes dynamic bodies. Dynamic: gravity,
// forces and contacts move it, and it writes its object's world position and rotation after each step.
// Moving the object of a dynamic body by code teleports the body. The fields can be changed at any time;
// the next physics step (or the next call below) applies them.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;         // linear: velocity falls by e^(-drag × dt)
    float angularDrag = 0.05f; // likewise for the spin
    bool useGravity = true;
    bool isKinematic = false;

    template <class V>
    void Reflect(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

    Rigidbody();
    ~Rigidbody() override;

    // Linear velocity in world units per second (zero while kinematic).
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& value);
    // Queued for the next physics substep; ignored while kinematic (then dropped at the step).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pose of the simulated body (equal to the object's pose after each step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // A dynamic body that came to rest and sleeps until something touches it.
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics_detail::PhysicsWorld;
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 spin{0.0f};
    glm::vec3 pendingForce{0.0f};                         // newtons, applied over the next substep
    glm::vec3 pendingDeltaV{0.0f};                        // applied at once at the next substep
    bool velocityDirty = false;                           // set from outside since the last step
    std::unique_ptr<physics_detail::BodyBinding> binding; // present from Awake to OnDestroy
};

} // namespace engine
