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
    if (!binding) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ForgetCollider(*this, true);
    binding.reset();
    PhysicsWorld::Release();
}

geometry::Shape Collider::ComputeWorldShape() const {
    const Transform& t = *transform();
    return BuildShape(t.TransformPoint(center), t.rotation(), glm::abs(t.lossyScale()));
}

Rigidbody* Collider::attachedRigidbody() const {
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
    PhysicsWorld::Instance()->ForgetCollider(*this, false);
    binding.reset();
    PhysicsWorld::Release();
}

} // namespace engine
