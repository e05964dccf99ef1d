#pragma once
// Internal to engine/physics: the Bullet side of colliders and bodies. Game code includes Physics.h,
// Collider.h and Rigidbody.h only.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/QueryGrid.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

// The size of a collider's simulation shape; a change rebuilds the Bullet shape.
struct ShapeDims {
    geometry::ShapeKind kind = geometry::ShapeKind::Sphere;
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float length = 0.0f; // capsule: distance between the end spheres
    int axis = 1;        // capsule: local axis
    bool operator==(const ShapeDims&) const = default;
};

struct ColliderBinding {
    int listIndex = -1; // in PhysicsWorld::colliders while enabled
    QueryGrid::Slot slot;
    bool fresh = false; // enabled since the last sync: the next query re-reads its pose
    // Simulation presence (non-triggers): a part of `body`'s compound, or its own static object.
    bool solid = false;
    Rigidbody* body = nullptr;
    std::unique_ptr<btCollisionShape> simShape;
    ShapeDims simDims;
    glm::vec3 bodyOffset{0.0f};                 // shape centre in the body's frame, when part of a compound
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f}; // of the world shape, for the query grid
    std::unique_ptr<btCollisionObject> staticObject;
    bool staticMoved = false; // pose not yet handed to Bullet (done when a dynamic body could touch it)
    // What the shape was last built from in a sync: the change clock then and the collider's own inputs.
    // While no transform from the collider's up to the root has changed since and the inputs are the same,
    // the shape would be built again to the same bits, so the sync skips it (most colliders of a battle
    // stand still in a given frame).
    bool shapeKnown = false;
    uint64_t shapeClock = 0;
    Collider::ShapeInputs shapeInputs;
};

struct BodyBinding {
    int listIndex = -1; // in PhysicsWorld::bodies while enabled
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool dirty = false; // compound to rebuild before the next step
    // What was last handed to Bullet.
    bool appliedKinematic = false;
    bool configured = false;
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f, appliedAngularDrag = -1.0f;
    bool appliedGravity = false;
    glm::vec3 appliedGravityVector{0.0f};
    bool massWarned = false;
    // The pose last written to (or taken from) the object: a different pose means someone moved it.
    glm::vec3 knownPosition{0.0f};
    glm::quat knownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasKnownPose = false;
    // Kinematic targets for the substeps of this frame.
    btTransform kinematicFrom, kinematicTo;
    std::vector<Collider*> parts;
};

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool groundPlane = true;
};
WorldSettings& Settings();

// One simulation and one query tree for the whole runtime. It exists while physics components do (created
// by the first one to wake, freed when the last one is destroyed).
class PhysicsWorld {
public:
    static PhysicsWorld* Instance() { return instance; }
    static PhysicsWorld& Acquire();
    static void Release();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Collider lifecycle.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Frees everything the collider holds. `abandon`: its object is being freed without its lifecycle (at
    // exit), so its other components must not be touched.
    void ForgetCollider(Collider& collider, bool abandon);
    // Body lifecycle.
    void InitBody(Rigidbody& body);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool abandon = false);
    void ForgetBody(Rigidbody& body, bool abandon);

    void SyncAll();
    void SyncFresh();
    void Step(float dt);
    int Overlap(const geometry::Shape& query, Collider** results, int capacity, uint32_t layerMask);
    void ApplySettings();

    int colliderCount() const { return static_cast<int>(colliders.size()); }
    int bodyCount() const { return static_cast<int>(bodies.size()); }

private:
    static inline PhysicsWorld* instance = nullptr;
    static inline int users = 0;

    // Re-reads the collider's pose; without a full grid rebuild to follow, a moved one goes loose.
    bool SyncCollider(Collider& collider, bool rebuildFollows);
    void RefreshSolid(Collider& collider);
    void DropStaticObject(Collider& collider);
    // `bodiesGathered`: freeBodies is up to date (no body joined, left or changed kind since).
    void WakeBodiesTouching(const btCollisionObject& object, bool bodiesGathered = false);
    void EnsureStaticObject(Collider& collider);
    void PlaceStaticObject(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void ConfigureBody(Rigidbody& body);
    void PrepareBody(Rigidbody& body, bool stepping, float substep);
    bool WriteBack(Rigidbody& body);
    void GatherFreeBodies();
    void FlushMovedStatics(float dt);
    QueryGrid::Item GridItem(Collider& collider);
    Rigidbody* EnabledBodyOn(const GameObject& object) const;
    static bool PoseUnchangedSince(const Transform& t, uint64_t clock);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    bool groundInWorld = false;

    QueryGrid grid;
    std::vector<QueryGrid::Item> gridItems; // rebuild scratch
    std::vector<Collider*> colliders;
    std::vector<Collider*> movedStatics;
    std::vector<Collider*> freshColliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> hits;           // query scratch
    std::vector<Collider*> partsScratch;   // body rebuild scratch
    std::vector<Collider*> movedColliders; // on bodies the step moved (scratch)
    std::vector<btRigidBody*> freeBodies;  // in the world, neither static nor kinematic (scratch)
    std::vector<btDbvtVolume> reach;       // how far each free body can get in this step (scratch)
    // Beyond Bullet's contact thresholds and the wake slack, with room to spare.
    static constexpr btScalar kReachMargin = 0.5f;
};

} // namespace engine::physics_detail
