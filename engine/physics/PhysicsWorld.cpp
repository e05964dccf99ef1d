/*
 * Mirrors colliders and rigid bodies into a Bullet simulation and answers overlap queries from a
 * separate grid. A solid collider is either a part of its body's compound shape or a static object
 * of its own, and RefreshSolid moves it between the two. Each Step syncs collider shapes, prepares
 * the bodies, advances Bullet in substeps and writes dynamic poses back to the objects. Bullet
 * keeps raw pointers to shapes the bindings own, so an object leaves the simulation before a shape
 * it uses is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace engine::physics_detail {
namespace {

// Bullet's default contact margin, reduced for very thin boxes.
constexpr btScalar kBoxMargin = 0.04f;

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// Bullet takes w last and glm's constructor takes it first, so both conversions reorder the
// components.
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Leaves the pose out and fills only what the kind uses, so comparing two results tells whether a
// Bullet shape can be kept when its collider moves.
ShapeDims DimsOf(const geometry::Shape& shape) {
    ShapeDims dims;
    dims.kind = shape.kind;
    switch (shape.kind) {
    case geometry::ShapeKind::Box:
        dims.halfExtents = shape.halfExtents;
        break;
    case geometry::ShapeKind::Sphere:
        dims.radius = shape.radius;
        break;
    case geometry::ShapeKind::Capsule:
        dims.radius = shape.radius;
        // Bullet's capsule height is the distance between the cap centres, without the caps:
        // halfLength 0.5 gives 1.
        dims.length = 2.0f * shape.halfLength;
        dims.axis = shape.axis;
        break;
    }
    return dims;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& dims) {
    switch (dims.kind) {
    case geometry::ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(dims.halfExtents));
        const float smallest = std::min({dims.halfExtents.x, dims.halfExtents.y, dims.halfExtents.z});
        // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards it stays at
        // 0.04.
        box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
        return box;
    }
    case geometry::ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(dims.radius);
    case geometry::ShapeKind::Capsule:
        if (dims.axis == 0) return std::make_unique<btCapsuleShapeX>(dims.radius, dims.length);
        if (dims.axis == 2) return std::make_unique<btCapsuleShapeZ>(dims.radius, dims.length);
        return std::make_unique<btCapsuleShape>(dims.radius, dims.length);
    }
    return nullptr;
}

// Bullet treats mass 0 as immovable, and forces are divided by this value, so it is kept above
// zero.
float BodyMass(Rigidbody& rb) {
    return std::max(rb.mass, 1e-7f);
}
// Bullet scales velocity by (1 - damping)^dt, so this value makes it decay as exp(-drag * dt)
// whatever the step length. Drag 1 gives 0.632 and leaves 0.368 of the speed after a second.
float Damping(float drag) {
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

} // namespace

WorldSettings& Settings() {
    static WorldSettings settings;
    return settings;
}

// The first user creates the world and hooks it into the frame. Each call must be paired with one
// Release.
PhysicsWorld& PhysicsWorld::Acquire() {
    if (!instance) {
        instance = new PhysicsWorld();
        FrameHooks::Set(FramePhase::Physics, "physics", [] {
            // Release doesn't remove the hook, so it can run when the world is gone.
            if (instance) instance->Step(Time::deltaTime());
        });
    }
    ++users;
    return *instance;
}

void PhysicsWorld::Release() {
    if (users > 0 && --users == 0) {
        delete instance;
        instance = nullptr;
    }
}

PhysicsWorld::PhysicsWorld() {
    // Several contact points per touching pair from the first frame on, so boxes land flat instead of
    // tipping over a single corner.
    configuration.setPlaneConvexMultipointIterations();
    // Bullet then refreshes the boxes of active objects only, which is why FlushMovedStatics calls
    // updateSingleAabb.
    configuration.setConvexConvexMultipointIterations();
    // Static objects move only when their colliders do, and then we update their bounds ourselves.
    dynamics.setForceUpdateAllAabbs(false);
    ground.setCollisionShape(&groundShape);
    ground.setCollisionFlags(ground.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    hits.reserve(64);
    partsScratch.reserve(8);
    ApplySettings();
}

PhysicsWorld::~PhysicsWorld() {
    if (groundInWorld) dynamics.removeCollisionObject(&ground);
}

void PhysicsWorld::ApplySettings() {
    const WorldSettings& s = Settings();
    dynamics.setGravity(ToBt(s.gravity));
    if (s.groundPlane && !groundInWorld) {
        // Static objects are masked out of each other's pairs, as two obstacles have nothing to
        // solve.
        dynamics.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        groundInWorld = true;
    } else if (!s.groundPlane && groundInWorld) {
        dynamics.removeCollisionObject(&ground);
        groundInWorld = false;
    }
    for (Rigidbody* rb : bodies) {
        rb->binding->configured = false; // gravity is per body
        // A sleeping body would ignore new gravity or a floor that has just gone.
        if (rb->binding->inWorld && !rb->binding->appliedKinematic) rb->binding->body->activate(true);
    }
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& c) {
    // Does nothing for a collider already listed. The shape is taken now, but shapeKnown stays
    // false so the next sync computes it again, whatever happens to the object in between.
    ColliderBinding& b = *c.binding;
    if (b.listIndex >= 0) return;
    c.shape = c.ComputeWorldShape();
    b.shapeKnown = false;
    geometry::ShapeBounds(c.shape, b.boundsMin, b.boundsMax);
    b.listIndex = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    grid.Add(GridItem(c));
    b.fresh = true;
    freshColliders.push_back(&c);
    RefreshSolid(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderBinding& b = *c.binding;
    if (b.listIndex < 0) return;
    // Fills the gap with the last entry: removing B from A, B, C, D gives A, D, C. When c is
    // itself the last entry it is written onto its own place, so listIndex may be set to -1 only
    // afterwards.
    Collider* last = colliders.back();
    colliders[static_cast<size_t>(b.listIndex)] = last;
    last->binding->listIndex = b.listIndex;
    colliders.pop_back();
    b.listIndex = -1;
    grid.Remove(b.slot);
    if (b.fresh) {
        // The list holds raw pointers and must not keep a collider that is leaving.
        std::erase(freshColliders, &c);
        b.fresh = false;
    }
    RefreshSolid(c);
}

// Cuts every link to the collider before its binding goes. The normal path goes through
// RemoveCollider, which may rebuild the body at once; with abandon the body is only emptied and
// marked dirty, and PrepareBody rebuilds it later.
void PhysicsWorld::ForgetCollider(Collider& c, bool abandon) {
    ColliderBinding& b = *c.binding;
    if (abandon) {
        // The object is being torn down without its lifecycle: unlink without touching its other components.
        if (b.listIndex >= 0) {
            Collider* last = colliders.back();
            colliders[static_cast<size_t>(b.listIndex)] = last;
            last->binding->listIndex = b.listIndex;
            colliders.pop_back();
            b.listIndex = -1;
            grid.Remove(b.slot);
            if (b.fresh) std::erase(freshColliders, &c);
            b.fresh = false;
        }
        if (b.body) {
            BodyBinding& bb = *b.body->binding;
            std::erase(bb.parts, &c);
            // The compound still points at this collider's simShape, which is freed below, so the
            // body leaves the world and gets an empty shape first.
            if (bb.inWorld) dynamics.removeRigidBody(bb.body.get());
            bb.inWorld = false;
            auto empty = std::make_unique<btCompoundShape>(false, 0);
            bb.body->setCollisionShape(empty.get());
            bb.compound = std::move(empty);
            bb.dirty = true;
            b.body = nullptr;
        }
    } else {
        RemoveCollider(c);
    }
    // The static object uses simShape, so it has to go before the shape.
    DropStaticObject(c);
    b.simShape.reset();
}

// No transform from `t` up to the root has taken a change stamp after `clock`.
bool PhysicsWorld::PoseUnchangedSince(const Transform& t, uint64_t clock) {
    for (const Transform* a = &t; a; a = a->parent())
        if (a->changeStamp() > clock) return false;
    return true;
}

Rigidbody* PhysicsWorld::EnabledBodyOn(const GameObject& object) const {
    Rigidbody* rb = object.GetComponent<Rigidbody>();
    // A listIndex of 0 or more means the body is enabled in this world, which the component's
    // presence alone doesn't tell.
    return (rb && rb->binding && rb->binding->listIndex >= 0) ? rb : nullptr;
}

// Settles where a collider belongs: nowhere if it is a trigger or not listed, in the compound of
// an enabled body on its object, or else as a static object. The old place is cleared before the
// new one is taken, so it never collides in both.
void PhysicsWorld::RefreshSolid(Collider& c) {
    ColliderBinding& b = *c.binding;
    const bool want = b.listIndex >= 0 && !c.isTrigger;
    Rigidbody* rb = want ? EnabledBodyOn(*c.gameObject()) : nullptr;
    b.solid = want;
    if (b.body && b.body != rb) {
        Rigidbody* old = b.body;
        // RebuildBody takes only colliders whose body link points at it, so clearing the link
        // first leaves this one out.
        b.body = nullptr;
        RebuildBody(*old);
    }
    if (!want || rb) DropStaticObject(c);
    if (rb && b.body != rb) {
        b.body = rb;
        RebuildBody(*rb);
    }
    if (want && !rb) EnsureStaticObject(c);
}

// Bodies that sleep or fall: the only ones a static obstacle's move can wake or touch.
void PhysicsWorld::GatherFreeBodies() {
    freeBodies.clear();
    for (Rigidbody* rb : bodies) {
        btRigidBody* body = rb->binding->body.get();
        if (!rb->binding->inWorld || !body || body->isStaticOrKinematicObject()) continue;
        // The callers read proxy->leaf without a check, so a body that has none is left out here.
        if (const auto* proxy = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle());
            proxy && proxy->leaf)
            freeBodies.push_back(body);
    }
}

// Wakes the free bodies whose broadphase boxes (as Bullet keeps them, grown for motion) meet the object's
// box: the same bodies a broadphase box query finds, without walking the trees of every obstacle.
void PhysicsWorld::WakeBodiesTouching(const btCollisionObject& object, bool bodiesGathered) {
    if (bodies.empty()) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // Also catches bodies that rest with a small gap between the boxes.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    const btDbvtVolume box = btDbvtVolume::FromMM(min - slack, max + slack);
    if (!bodiesGathered) GatherFreeBodies();
    for (btRigidBody* body : freeBodies)
        if (Intersect(static_cast<const btDbvtProxy*>(body->getBroadphaseHandle())->leaf->volume, box))
            body->activate(true);
}

void PhysicsWorld::DropStaticObject(Collider& c) {
    ColliderBinding& b = *c.binding;
    if (!b.staticObject) return;
    // FlushMovedStatics dereferences staticObject for each entry, so a collider without one must
    // not stay in the list.
    if (b.staticMoved) {
        std::erase(movedStatics, &c);
        b.staticMoved = false;
    }
    // Needs the object's shape and transform, hence before the removal.
    WakeBodiesTouching(*b.staticObject); // what rested on it falls
    dynamics.removeCollisionObject(b.staticObject.get());
    b.staticObject.reset();
}

void PhysicsWorld::EnsureStaticObject(Collider& c) {
    ColliderBinding& b = *c.binding;
    const ShapeDims dims = DimsOf(c.shape);
    const bool reshape = !b.simShape || !(b.simDims == dims);
    // The Bullet object points at the old simShape, so it is removed before that shape is replaced
    // and then created anew below.
    if (b.staticObject && reshape) DropStaticObject(c);
    if (reshape) {
        b.simShape.reset();
        b.simShape = MakeShape(dims);
        b.simDims = dims;
    }
    if (!b.staticObject) {
        b.staticObject = std::make_unique<btCollisionObject>();
        b.staticObject->setCollisionShape(b.simShape.get());
        b.staticObject->setCollisionFlags(b.staticObject->getCollisionFlags() |
                                          btCollisionObject::CF_STATIC_OBJECT);
        b.staticObject->setUserPointer(&c);
        // A new object starts at its current pose and needn't pass through the moved list.
        b.staticObject->setWorldTransform(Pose(c.shape.center, c.shape.rotation));
        dynamics.addCollisionObject(b.staticObject.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        return;
    }
    PlaceStaticObject(c);
}

// Obstacles only matter to dynamic bodies: a moved one is handed to Bullet when the next step has some.
void PhysicsWorld::PlaceStaticObject(Collider& c) {
    ColliderBinding& b = *c.binding;
    // One entry per collider is enough: the flush reads the pose from c.shape, so several moves
    // between steps become one.
    if (b.staticMoved) return;
    b.staticMoved = true;
    movedStatics.push_back(&c);
}

// Hands moved obstacles to Bullet before a step with free bodies. An obstacle whose old and new boxes are
// both beyond the reach of every free body in this step can't touch or wake any of them, so it waits
// (still marked moved) until one comes near; a long battle moves many obstacles and drops few parts.
void PhysicsWorld::FlushMovedStatics(float dt) {
    GatherFreeBodies();
    reach.clear();
    for (btRigidBody* body : freeBodies) {
        const btDbvtVolume& volume =
            static_cast<const btDbvtProxy*>(body->getBroadphaseHandle())->leaf->volume;
        btVector3 centre;
        btScalar radius = 0.0f;
        body->getCollisionShape()->getBoundingSphere(centre, radius);
        // Within the step the body's box stays inside today's, grown by its travel and its turning.
        const btScalar travel = body->getLinearVelocity().length() * dt +
                                body->getGravity().length() * dt * dt + 2.0f * radius + kReachMargin;
        const btVector3 grow(travel, travel, travel);
        reach.push_back(btDbvtVolume::FromMM(volume.Mins() - grow, volume.Maxs() + grow));
    }
    auto nearAny = [&](const btVector3& min, const btVector3& max) {
        const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
        for (const btDbvtVolume& r : reach)
            if (Intersect(r, box)) return true;
        return false;
    };
    // Waiting entries are packed to the front in place; kept can't overtake the entry being read.
    size_t kept = 0;
    for (Collider* c : movedStatics) {
        btCollisionObject* object = c->binding->staticObject.get();
        btVector3 oldMin, oldMax, newMin, newMax;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), oldMin, oldMax);
        const btTransform pose = Pose(c->shape.center, c->shape.rotation);
        object->getCollisionShape()->getAabb(pose, newMin, newMax);
        // The old box matters as much as the new one, since a body may be resting on the place the
        // obstacle leaves.
        if (!nearAny(oldMin, oldMax) && !nearAny(newMin, newMax)) {
            movedStatics[kept++] = c;
            continue;
        }
        c->binding->staticMoved = false;
        // Wakes what touched the old place, then, after the move, what touches the new one.
        WakeBodiesTouching(*object, true);
        object->setWorldTransform(pose);
        dynamics.updateSingleAabb(object);
        WakeBodiesTouching(*object, true);
    }
    movedStatics.resize(kept);
}

QueryGrid::Item PhysicsWorld::GridItem(Collider& c) {
    ColliderBinding& b = *c.binding;
    return QueryGrid::Item{&c, &b.slot, b.boundsMin, b.boundsMax, b.slot.id};
}

// Brings one collider up to date and tells whether its shape or solidity changed. The first test
// compares inputs and change stamps, so a resting collider costs no shape computation.
// rebuildFollows is for callers that rebuild the grid themselves afterwards.
bool PhysicsWorld::SyncCollider(Collider& c, bool rebuildFollows) {
    ColliderBinding& b = *c.binding;
    const bool solid = !c.isTrigger;
    const Collider::ShapeInputs inputs = c.shapeInputs();
    if (b.shapeKnown && solid == b.solid && inputs.SameAs(b.shapeInputs) &&
        PoseUnchangedSince(*c.transform(), b.shapeClock))
        return false;
    const geometry::Shape shape = c.ComputeWorldShape();
    b.shapeKnown = true;
    b.shapeClock = Transform::ChangeClock();
    b.shapeInputs = inputs;
    // The inputs or a stamp changed but the result didn't. Clock and inputs are stored already, so
    // the next sync stops at the cheap test.
    if (shape == c.shape && solid == b.solid) return false;
    if (!(shape == c.shape)) {
        c.shape = shape;
        geometry::ShapeBounds(c.shape, b.boundsMin, b.boundsMax);
    }
    // The whole grid is rebuilt right after a full sync: no query can see the loose entry in between.
    if (!rebuildFollows) grid.MakeLoose(GridItem(c));
    if (solid != b.solid) {
        RefreshSolid(c);
    } else if (b.body) {
        // The compound holds parts relative to the body, so a collider that merely travels with
        // its object needs no rebuild. Only a new size or a new scaled offset does.
        const glm::vec3 offset = c.center * c.transform()->lossyScale();
        if (!(DimsOf(shape) == b.simDims) || offset != b.bodyOffset) RebuildBody(*b.body);
    } else if (b.staticObject) {
        // Same size means the obstacle just moved; a new size needs a new Bullet shape and object.
        if (DimsOf(shape) == b.simDims) {
            PlaceStaticObject(c);
        } else {
            EnsureStaticObject(c);
        }
    }
    return true;
}

void PhysicsWorld::SyncAll() {
    // The grid items are gathered in the same pass, while each collider is at hand.
    bool changed = false;
    gridItems.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        // The colliders lie scattered in memory: ask for the next ones early.
        const size_t n = colliders.size();
        if (i + 8 < n) __builtin_prefetch(colliders[i + 8]);
        if (i + 4 < n) {
            const Collider* ahead = colliders[i + 4];
            __builtin_prefetch(ahead->binding.get());
            __builtin_prefetch(&ahead->shape);
            __builtin_prefetch(ahead->transform());
        }
        if (i + 2 < n) {
            if (const Transform* up = colliders[i + 2]->transform()->parent()) __builtin_prefetch(up);
        }
        // The compound assignment doesn't short-circuit, so the remaining colliders are still
        // synced after the first change.
        changed |= SyncCollider(*colliders[i], true);
        gridItems.push_back(GridItem(*colliders[i]));
    }
    for (Collider* c : freshColliders) c->binding->fresh = false;
    freshColliders.clear();
    // When nothing changed the grid is kept as it is, unless it asks for a rebuild itself.
    if (changed || grid.NeedsRebuild()) grid.Rebuild(gridItems);
}

// Syncs colliders enabled since the last full sync, so an object that is created, then moved, then
// queried in the same frame is found at its new place. Each gets this once; later moves wait for a
// normal sync.
void PhysicsWorld::SyncFresh() {
    if (freshColliders.empty()) return;
    for (size_t i = 0; i < freshColliders.size(); ++i) {
        Collider& c = *freshColliders[i];
        c.binding->fresh = false;
        SyncCollider(c, false);
    }
    freshColliders.clear();
}

// ---- queries ----

int PhysicsWorld::Overlap(const geometry::Shape& query, Collider** results, int capacity,
                          uint32_t layerMask) {
    if (!results || capacity <= 0) return 0;
    SyncFresh();
    // The buffer is a shared member that keeps its capacity, so one query must not run inside
    // another.
    hits.clear();
    glm::vec3 min, max;
    geometry::ShapeBounds(query, min, max);
    grid.Query(min, max, [&](Collider* c) {
        // The grid works on bounds, so the exact test still has to confirm each candidate.
        if (!geometry::Intersects(query, c->shape)) return;
        const int layer = c->gameObject()->layer; // read now: a layer change counts at once
        // A layer outside 0 to 31 has no bit in the mask and would make the shift undefined; such
        // a collider is never returned.
        if (layer >= 0 && layer <= 31 && (layerMask & (1u << layer))) hits.push_back(c);
    });

    auto byCreation = [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    };
    const int count = std::min(capacity, static_cast<int>(hits.size()));
    if (static_cast<int>(hits.size()) > capacity) {
        // Only the part that fits is sorted: with 10 hits and room for 4, the four
        // earliest-created come first and the rest stay unordered.
        std::partial_sort(hits.begin(), hits.begin() + count, hits.end(), byCreation);
    } else {
        std::sort(hits.begin(), hits.end(), byCreation);
    }
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}

// ---- bodies ----

void PhysicsWorld::InitBody(Rigidbody& rb) {
    BodyBinding& bb = *rb.binding;
    bb.compound = std::make_unique<btCompoundShape>(false, 0);
    // Mass 1 and this inertia are placeholders until ConfigureBody sets the real values.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, bb.compound.get(), btVector3(1, 1, 1));
    bb.body = std::make_unique<btRigidBody>(info);
    bb.body->setUserPointer(&rb);
    // Keeps Bullet from overwriting the body's gravity with the world's when it is added, since
    // useGravity is decided per body.
    bb.body->setFlags(bb.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    BodyBinding& bb = *rb.binding;
    if (bb.listIndex >= 0) return;
    bb.listIndex = static_cast<int>(bodies.size());
    bodies.push_back(&rb);
    const Transform& t = *rb.transform();
    const btTransform pose = Pose(t.position(), t.rotation());
    bb.body->setWorldTransform(pose);
    // Bullet measures kinematic motion from this transform, so both start at the same pose.
    bb.body->setInterpolationWorldTransform(pose);
    bb.knownPosition = t.position();
    bb.knownRotation = t.rotation();
    bb.hasKnownPose = true;
    // Take over the solid colliders of the object.
    partsScratch.clear();
    rb.gameObject()->GetComponents<Collider>(partsScratch);
    for (Collider* c : partsScratch) {
        if (!c->binding || c->binding->listIndex < 0 || !c->binding->solid) continue;
        // A collider left as a static object would push against the body it is now part of.
        DropStaticObject(*c);
        c->binding->body = &rb;
    }
    bb.configured = false;
    RebuildBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool abandon) {
    BodyBinding& bb = *rb.binding;
    if (bb.listIndex < 0) return;
    Rigidbody* last = bodies.back();
    bodies[static_cast<size_t>(bb.listIndex)] = last;
    last->binding->listIndex = bb.listIndex;
    bodies.pop_back();
    // Must be cleared before RefreshSolid runs below, or EnabledBodyOn would find this body and
    // attach the colliders to it again.
    bb.listIndex = -1;
    if (bb.inWorld) dynamics.removeRigidBody(bb.body.get());
    bb.inWorld = false;
    auto empty = std::make_unique<btCompoundShape>(false, 0);
    // The body object lives on while disabled. With an empty compound it no longer refers to
    // collider shapes that may be replaced meanwhile.
    bb.body->setCollisionShape(empty.get());
    bb.compound = std::move(empty);
    // The colliders stay behind as static obstacles (unless their object is going away too).
    std::vector<Collider*> former;
    former.swap(bb.parts);
    for (Collider* c : former) {
        c->binding->body = nullptr;
        if (!abandon && c->gameObject()->activeInHierarchy()) RefreshSolid(*c);
    }
}

void PhysicsWorld::ForgetBody(Rigidbody& rb, bool abandon) {
    RemoveBody(rb, abandon);
    BodyBinding& bb = *rb.binding;
    // RemoveBody returns early for a body that isn't listed, so links left in parts are cut here
    // as well.
    for (Collider* c : bb.parts) c->binding->body = nullptr;
    bb.parts.clear();
    // The body points at the compound, so it goes first.
    bb.body.reset();
    bb.compound.reset();
}

// Builds the compound anew from the object's listed solid colliders linked to this body. The body
// is out of the world meanwhile, as its shape and inertia change. For a body that isn't listed it
// leaves an empty compound and stays out.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    BodyBinding& bb = *rb.binding;
    if (bb.inWorld) {
        dynamics.removeRigidBody(bb.body.get());
        bb.inWorld = false;
    }
    bb.dirty = false;
    auto compound = std::make_unique<btCompoundShape>(false, 0);
    bb.parts.clear();
    if (bb.listIndex >= 0) {
        partsScratch.clear();
        rb.gameObject()->GetComponents<Collider>(partsScratch);
        const glm::vec3 scale = rb.transform()->lossyScale();
        for (Collider* c : partsScratch) {
            ColliderBinding* b = c->binding.get();
            if (!b || b->listIndex < 0 || !b->solid || b->body != &rb) continue;
            const ShapeDims dims = DimsOf(c->shape);
            if (!b->simShape || !(b->simDims == dims)) {
                b->simShape = MakeShape(dims);
                b->simDims = dims;
            }
            // Center (0,1,0) at scale 2 gives the offset (0,2,0). Bullet transforms carry no
            // scale, so it goes into the offset here and into the shape's size in DimsOf. The
            // rotation is the body's own, hence the identity.
            b->bodyOffset = c->center * scale;
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(b->bodyOffset)),
                                    b->simShape.get());
            bb.parts.push_back(c);
        }
    }
    // Switch to the new compound before the old one is freed by the move.
    bb.body->setCollisionShape(compound.get());
    bb.compound = std::move(compound);
    if (bb.listIndex < 0) return;
    // Inertia depends on the parts, so mass is applied again even if its value is unchanged. This
    // precedes addRigidBody because the kinematic flag decides the collision group there.
    bb.configured = false;
    ConfigureBody(rb);
    dynamics.addRigidBody(bb.body.get());
    bb.inWorld = true;
    if (bb.appliedKinematic) {
        bb.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // forceActivationState is needed because Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION.
        bb.body->forceActivationState(ACTIVE_TAG);
        bb.body->activate(true);
    }
    bb.body->setGravity(rb.useGravity && !bb.appliedKinematic ? ToBt(Settings().gravity)
                                                              : btVector3(0, 0, 0));
}

// Hands the body's settings to Bullet. A kinematic switch needs the body out of the world.
void PhysicsWorld::ConfigureBody(Rigidbody& rb) {
    BodyBinding& bb = *rb.binding;
    btRigidBody& body = *bb.body;
    const bool kinematic = rb.isKinematic;
    const float mass = BodyMass(rb);
    if (!bb.configured || kinematic != bb.appliedKinematic || mass != bb.appliedMass) {
        if (kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // Setting mass 0 marks the body static in Bullet, so that flag is taken off again to
            // leave it purely kinematic.
            body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                   ~btCollisionObject::CF_STATIC_OBJECT);
        } else {
            btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
            if (bb.compound->getNumChildShapes() > 0) bb.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body.updateInertiaTensor();
        bb.appliedKinematic = kinematic;
        bb.appliedMass = mass;
    }
    if (!bb.configured || rb.drag != bb.appliedDrag || rb.angularDrag != bb.appliedAngularDrag) {
        body.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        bb.appliedDrag = rb.drag;
        bb.appliedAngularDrag = rb.angularDrag;
    }
    const glm::vec3 gravity = Settings().gravity;
    if (!bb.configured || rb.useGravity != bb.appliedGravity || gravity != bb.appliedGravityVector) {
        // Comes after the mass, because Bullet turns the acceleration into a force with the mass
        // known at that moment.
        body.setGravity(rb.useGravity && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        bb.appliedGravity = rb.useGravity;
        bb.appliedGravityVector = gravity;
    }
    bb.configured = true;
}

// Carries what changed on the component or its object over to Bullet, in a fixed order: pending
// rebuild, kinematic switch or settings, pose, then velocity and forces. It also runs without a
// step, so a paused frame still moves bodies with their objects.
void PhysicsWorld::PrepareBody(Rigidbody& rb, bool stepping, float substep) {
    BodyBinding& bb = *rb.binding;
    if (bb.dirty) RebuildBody(rb);
    if (!bb.inWorld) return;
    btRigidBody& body = *bb.body;
    if (rb.isKinematic != bb.appliedKinematic) {
        const bool toKinematic = rb.isKinematic;
        dynamics.removeRigidBody(&body);
        bb.inWorld = false;
        ConfigureBody(rb);
        dynamics.addRigidBody(&body);
        bb.inWorld = true;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        rb.linearVelocity = rb.spin = glm::vec3(0.0f);
        if (toKinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
            // Forces and velocity changes don't act on a kinematic body and must not pile up for a
            // later switch back.
            rb.pendingForce = rb.pendingDeltaV = glm::vec3(0.0f);
            rb.velocityDirty = false;
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        body.setGravity(rb.useGravity && !toKinematic ? ToBt(Settings().gravity) : btVector3(0, 0, 0));
        bb.hasKnownPose = false; // start from the object's pose
    } else if (!bb.configured || BodyMass(rb) != bb.appliedMass || rb.drag != bb.appliedDrag ||
               rb.angularDrag != bb.appliedAngularDrag || rb.useGravity != bb.appliedGravity ||
               Settings().gravity != bb.appliedGravityVector) {
        ConfigureBody(rb);
    }

    const Transform& t = *rb.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    const btTransform pose = Pose(position, rotation);
    if (bb.appliedKinematic) {
        // Step moves the body from where the last one left it to the object's pose, so it sweeps
        // there and pushes what it meets.
        bb.kinematicFrom = bb.hasKnownPose ? body.getWorldTransform() : pose;
        bb.kinematicTo = pose;
        // Here the body jumps. Setting both transforms leaves Bullet no distance to turn into a
        // velocity.
        if (!stepping || !bb.hasKnownPose) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        bb.knownPosition = position;
        bb.knownRotation = rotation;
        bb.hasKnownPose = true;
        rb.pendingForce = rb.pendingDeltaV = glm::vec3(0.0f);
        rb.velocityDirty = false;
        return;
    }
    // The known pose is the last one exchanged with the object, so any difference means other code
    // moved it.
    if (!bb.hasKnownPose || position != bb.knownPosition || rotation != bb.knownRotation) {
        // Moved by someone else since the last step: teleport.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        bb.knownPosition = position;
        bb.knownRotation = rotation;
        bb.hasKnownPose = true;
    }
    // Forces and velocity changes stay stored until a frame that really steps.
    if (!stepping) return;
    // A body without new input isn't touched, so it can stay asleep.
    const bool pending = rb.pendingForce != glm::vec3(0.0f) || rb.pendingDeltaV != glm::vec3(0.0f);
    if (rb.velocityDirty || pending) {
        const glm::vec3 v = rb.linearVelocity + rb.pendingDeltaV + rb.pendingForce / BodyMass(rb) * substep;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(rb.spin));
        body.activate(true);
    }
    rb.pendingForce = rb.pendingDeltaV = glm::vec3(0.0f);
    rb.velocityDirty = false;
}

// Copies the simulated state to the component and tells whether the object moved. Kinematic bodies
// are skipped, as their objects lead. Velocities are stored even when the pose is unchanged.
bool PhysicsWorld::WriteBack(Rigidbody& rb) {
    BodyBinding& bb = *rb.binding;
    if (!bb.inWorld || bb.appliedKinematic) return false;
    const btRigidBody& body = *bb.body;
    rb.linearVelocity = ToGlm(body.getLinearVelocity());
    rb.spin = ToGlm(body.getAngularVelocity());
    const btTransform& pose = body.getWorldTransform();
    const glm::vec3 position = ToGlm(pose.getOrigin());
    const glm::quat rotation = ToGlm(pose.getRotation());
    if (position == bb.knownPosition && rotation == bb.knownRotation) return false;
    Transform& t = *rb.transform();
    t.SetPositionAndRotation(position, rotation);
    // Read back instead of keeping the values passed in: converting through a parent may round
    // them, and PrepareBody would take the difference for a teleport.
    bb.knownPosition = t.position();
    bb.knownRotation = t.rotation();
    return true;
}

void PhysicsWorld::Step(float dt) {
    // Runs even when dt is 0, so queries after a paused frame see current poses.
    SyncAll();
    const bool stepping = dt > 0.0f && !bodies.empty();
    int substeps = 1;
    float substep = dt;
    if (stepping) {
        // The small tolerance keeps a dt a hair above 1/60 from costing a second substep. A dt of
        // 0.05 gives 3 substeps; 0.1 asks for 6 and is held to 4 of 0.025 s.
        substeps = static_cast<int>(std::ceil(dt / Physics::kMaxSubstep - 1e-4f));
        substeps = std::clamp(substeps, 1, Physics::kMaxSubsteps);
        substep = dt / static_cast<float>(substeps);
    }
    for (size_t i = 0; i < bodies.size(); ++i) PrepareBody(*bodies[i], stepping, substep);
    if (!stepping) return;
    const bool anyDynamic = std::any_of(bodies.begin(), bodies.end(), [](Rigidbody* rb) {
        return rb->binding->inWorld && !rb->binding->appliedKinematic;
    });
    // Must follow PrepareBody, since the reach of a body is computed from the velocity set there.
    if (anyDynamic) FlushMovedStatics(dt);
    for (int k = 1; k <= substeps; ++k) {
        // With 4 substeps a kinematic body stands at 0.25, 0.5, 0.75 and 1 of its way.
        const float f = static_cast<float>(k) / static_cast<float>(substeps);
        for (Rigidbody* rb : bodies) {
            BodyBinding& bb = *rb->binding;
            if (!bb.inWorld || !bb.appliedKinematic) continue;
            btTransform pose;
            pose.setOrigin(bb.kinematicFrom.getOrigin().lerp(bb.kinematicTo.getOrigin(), f));
            pose.setRotation(bb.kinematicFrom.getRotation().slerp(bb.kinematicTo.getRotation(), f));
            // Ends exactly on the target, free of interpolation rounding.
            if (k == substeps) pose = bb.kinematicTo;
            bb.body->setWorldTransform(pose);
        }
        // With 0 as the substep limit Bullet takes one step of the given length instead of saving
        // up time for fixed ones.
        dynamics.stepSimulation(substep, 0, substep);
    }
    // Only the colliders on (and under) bodies that moved can have changed since the sync above.
    movedColliders.clear();
    for (Rigidbody* rb : bodies)
        if (WriteBack(*rb)) rb->gameObject()->GetComponentsInChildren(movedColliders);
    for (Collider* c : movedColliders)
        if (c->binding && c->binding->listIndex >= 0) SyncCollider(*c, false);
}

} // namespace engine::physics_detail
