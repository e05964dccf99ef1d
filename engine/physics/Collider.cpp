/*
 * Ties a collider's lifecycle to the shared physics world. Awake creates the binding and takes a
 * reference on the world, enabling and disabling list and unlist the collider, and OnDestroy, or
 * else the destructor, unlinks it and gives the reference back. A set binding means the reference
 * is held, so it is released once.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
uint64_t nextColliderOrder = 1;
}

using physics_detail::PhysicsWorld;

Collider::Collider() : order(nextColliderOrder++) {}

Collider::~Collider() {
    // Still set here only if Awake ran and OnDestroy did not; true then unlinks without touching
    // the object's other components.
    if (!binding) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ForgetCollider(*this, true);
    binding.reset();
    PhysicsWorld::Release();
}

geometry::Shape Collider::ComputeWorldShape() const {
    const Transform& t = *transform();
    // One walk up the hierarchy instead of three; the products are taken in the order Transform takes them
    // (rotation and scale folded from the root down), so the values are the same to the bit.
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    glm::vec3 point = center;
    for (const Transform* a = &t; a; a = a->parent()) {
        // A chain of more than 32 transforms doesn't fit the array, so Transform's own getters do
        // the work.
        if (depth == kMaxDepth)
            return BuildShape(t.TransformPoint(center), t.rotation(), glm::abs(t.lossyScale()));
        chain[depth++] = a;
        point = a->localRotation() * (a->localScale() * point) + a->localPosition();
    }
    glm::quat rotation = chain[depth - 1]->localRotation();
    glm::vec3 scale = chain[depth - 1]->localScale();
    for (int i = depth - 2; i >= 0; --i) {
        rotation = rotation * chain[i]->localRotation();
        scale = scale * chain[i]->localScale();
    }
    return BuildShape(point, rotation, glm::abs(scale));
}

Rigidbody* Collider::attachedRigidbody() const {
    // Set only while the collider is a solid part of a body; a trigger falls through to the
    // component lookup.
    if (binding && binding->body) return binding->body;
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::Awake() {
    binding = std::make_unique<physics_detail::ColliderBinding>();
    PhysicsWorld::Acquire();
}

void Collider::OnEnable() {
    if (binding) PhysicsWorld::Instance()->AddCollider(*this);
}

void Collider::OnDisable() {
    if (binding) PhysicsWorld::Instance()->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (!binding) return;
    // Must come before the reset, because ForgetCollider dereferences the binding.
    PhysicsWorld::Instance()->ForgetCollider(*this, false);
    binding.reset();
    PhysicsWorld::Release();
}

} // namespace engine
