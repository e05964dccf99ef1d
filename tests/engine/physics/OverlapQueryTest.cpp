/*
 * Checks which colliders the overlap queries return, in what order and at which pose. Fixture
 * helpers place the colliders, and SphereHits and BoxHits give the hits as a vector, which is
 * compared in order with a list in creation order. Switching colliders on or off, destroying them
 * and changing their layer counts at once. A moved transform or a changed shape field reaches a
 * collider that was already synced at the next sync, which is either Step or
 * Physics::SyncTransforms.
 */
#include <algorithm>
#include <array>
#include <functional>

#include "engine/time/Time.h"

#include "PhysicsFixture.h"

using namespace engine;
using physicstest::Yaw;

namespace {

class OverlapQueryTest : public physicstest::PhysicsFixture {};

TEST_F(OverlapQueryTest, LayerMaskSelectsLayersByBit) {
    // All four spheres share one place, so nothing but the mask can tell them apart.
    auto* l0 = Sphere({0, 0, 0}, 0.5f, 0);
    auto* l3 = Sphere({0, 0, 0}, 0.5f, 3);
    auto* l8 = Sphere({0, 0, 0}, 0.5f, 8);
    // Layer 31 is the top bit of the mask, which is why the shifts below are on unsigned values.
    auto* l31 = Sphere({0, 0, 0}, 0.5f, 31);
    Step();
    struct Case {
        uint32_t mask;
        std::vector<Collider*> expected;
    };
    const Case cases[] = {
        {Physics::kAllLayers, {l0, l3, l8, l31}},
        {0u, {}},
        {1u << 0, {l0}},
        {(1u << 3) | (1u << 31), {l3, l31}},
        {1u << 8, {l8}},
        {~(1u << 8), {l0, l3, l31}},
        {1u << 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.expected, SphereHits({0, 0, 0}, 1.0f, c.mask));
        EXPECT_EQ(c.expected, BoxHits({0, 0, 0}, {1, 1, 1}, Yaw(30), c.mask));
    }
    // A layer change counts at once, without a step.
    l8->gameObject()->layer = 3;
    // Both are on layer 3 now, and l3 still comes first because it was created first.
    EXPECT_EQ((std::vector<Collider*>{l3, l8}), SphereHits({0, 0, 0}, 1.0f, 1u << 3));
}

TEST_F(OverlapQueryTest, OnlyEnabledCollidersOnActiveObjectsAreFound) {
    auto* plain = Sphere({0, 0, 0}, 0.5f);
    auto* disabled = Sphere({0, 0, 0}, 0.5f);
    auto* inactive = Sphere({0, 0, 0}, 0.5f);
    auto* parent = Object("parent", {0, 0, 0});
    // The parent has no collider of its own; it is there to switch the child off from above.
    auto* child = Object("child", {0, 0, 0}, 0, &parent->transform())->AddComponent<SphereCollider>();
    auto* doomed = Sphere({0, 0, 0}, 0.5f);
    auto* trigger = Sphere({0, 0, 0}, 0.5f);
    trigger->isTrigger = true; // triggers count too
    Step();
    EXPECT_EQ((std::vector<Collider*>{plain, disabled, inactive, child, doomed, trigger}),
              SphereHits({0, 0, 0}, 1.0f));
    // Six colliders on seven objects.
    EXPECT_EQ(6, Physics::ColliderCount());

    // Four ways out of the queries: the component disabled, its object inactive, a parent
    // inactive, and the object destroyed.
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    parent->SetActive(false);
    GameObject::Destroy(doomed->gameObject());
    // Effective at once, inside the same frame.
    EXPECT_EQ((std::vector<Collider*>{plain, trigger}), SphereHits({0, 0, 0}, 1.0f));
    EXPECT_EQ((std::vector<Collider*>{plain, trigger}), BoxHits({0, 0, 0}, {1, 1, 1}, Yaw(0)));
    EXPECT_EQ(2, Physics::ColliderCount());
    // A step must not bring back anything that was just taken out.
    Step();
    EXPECT_EQ((std::vector<Collider*>{plain, trigger}), SphereHits({0, 0, 0}, 1.0f));

    // Back on: found again, still in creation order.
    disabled->SetEnabled(true);
    // The child comes back before the inactive sphere, yet the result below lists it after. The
    // order is that of creation, not of switching on.
    parent->SetActive(true);
    inactive->gameObject()->SetActive(true);
    EXPECT_EQ((std::vector<Collider*>{plain, disabled, inactive, child, trigger}),
              SphereHits({0, 0, 0}, 1.0f));
}

TEST_F(OverlapQueryTest, MoreHitsThanCapacityWriteExactlyCapacityEarliestCreatedFirst) {
    // Fifteen colliders, created in an order unrelated to their positions.
    std::vector<Collider*> created;
    for (int i = 0; i < 15; ++i) {
        // 7 and 15 share no factor, so each i gets a slot of its own between -0.7 and 0.7: i = 1
        // lands at 0, i = 2 at 0.7, i = 3 at -0.1.
        const float x = static_cast<float>((i * 7) % 15) * 0.1f - 0.7f;
        if (i % 3 == 0) {
            created.push_back(Sphere({x, 0, 0}, 0.2f));
        } else if (i % 3 == 1) {
            created.push_back(Box({x, 0.1f, 0}, {0.3f, 0.3f, 0.3f}));
        } else {
            // Odd i lays the capsule along x, even i along z.
            created.push_back(Capsule({x, 0, 0.1f}, 0.1f, 0.6f, i % 2 ? 0 : 2));
        }
    }
    Step();
    // One slot more than the capacity passed below, to catch a write past the end.
    std::array<Collider*, 11> buffer;
    buffer.fill(nullptr);
    // The buffer's own address serves as a marker that is neither null nor a collider. It is
    // compared, never dereferenced.
    Collider* const sentinel = reinterpret_cast<Collider*>(&buffer);
    buffer[10] = sentinel;
    const int count = Physics::OverlapSphere({0, 0, 0}, 2.0f, buffer.data(), 10);
    ASSERT_EQ(10, count);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(created[static_cast<size_t>(i)], buffer[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(sentinel, buffer[10]); // nothing written past the capacity

    // Box queries alike; and a roomy buffer gets all fifteen.
    EXPECT_EQ(10, Physics::OverlapBox({0, 0, 0}, {2, 2, 2}, Yaw(10), buffer.data(), 10));
    // The last slot holds the tenth collider created, so the cut is made by creation order here
    // too.
    EXPECT_EQ(created[9], buffer[9]);
    EXPECT_EQ(created, SphereHits({0, 0, 0}, 2.0f));
    EXPECT_EQ(1, Physics::OverlapSphere({0, 0, 0}, 2.0f, buffer.data(), 1));
    EXPECT_EQ(created[0], buffer[0]);
    // No room, no results.
    EXPECT_EQ(0, Physics::OverlapSphere({0, 0, 0}, 2.0f, buffer.data(), 0));
    // A null buffer gives 0 even with a capacity above 0, and so does a negative radius with a
    // good buffer.
    EXPECT_EQ(0, Physics::OverlapSphere({0, 0, 0}, 2.0f, nullptr, 10));
    EXPECT_EQ(0, Physics::OverlapSphere({0, 0, 0}, -1.0f, buffer.data(), 10));
}

TEST_F(OverlapQueryTest, OrderStaysTheCreationOrderWhileObjectsMove) {
    std::vector<Collider*> created;
    for (int i = 0; i < 8; ++i) created.push_back(Sphere({static_cast<float>(i), 0, 0}, 0.3f));
    Step();
    // The query reaches from x = -1.5 to 8.5 and so holds the whole row in every frame.
    EXPECT_EQ(created, SphereHits({3.5f, 0, 0}, 5.0f));
    // Reverse the row over a few frames (the query tree is reshaped as they move).
    for (int frame = 1; frame <= 10; ++frame) {
        for (int i = 0; i < 8; ++i) {
            // Each sphere i slides from x = i to x = 7 - i in ten equal parts. At frame 5 all
            // eight meet at x = 3.5, where position could not give any order.
            const float from = static_cast<float>(i), to = static_cast<float>(7 - i);
            created[static_cast<size_t>(i)]->transform()->SetPosition(
                {from + (to - from) * static_cast<float>(frame) / 10.0f, 0, 0});
        }
        Step();
        EXPECT_EQ(created, SphereHits({3.5f, 0, 0}, 5.0f));
    }
    // The row is reversed now: the last sphere created is at x = 0, and its neighbour at x = 1
    // starts at 0.7, outside the radius of 0.5.
    EXPECT_EQ(std::vector<Collider*>{created[7]}, SphereHits({0, 0, 0}, 0.5f));
}

TEST_F(OverlapQueryTest, OrientedBoxHitsWhatTheAxisAlignedBoxMisses) {
    const glm::vec3 half(2.0f, 0.5f, 0.2f);
    auto* onDiagonal = Sphere({1.2f, 0, 1.2f}, 0.1f); // on the long axis of the box turned 45 degrees
    auto* onXAxis = Sphere({1.5f, 0, 0}, 0.1f);       // on the long axis of the unturned box
    Step();
    // Unturned, the box ends at z = 0.2, far from the diagonal sphere, which begins at z = 1.1.
    EXPECT_EQ(std::vector<Collider*>{onXAxis}, BoxHits({0, 0, 0}, half, Yaw(0)));
    // Turning the local x axis onto (1, 0, 1) is -45 degrees about Y (counter-clockwise from above).
    EXPECT_EQ(std::vector<Collider*>{onDiagonal}, BoxHits({0, 0, 0}, half, Yaw(-45)));
    // Turned the other way the long side points along (1, 0, -1). The diagonal sphere is then 1.7
    // off that axis and the other one 1.06, both beyond 0.2 + 0.1.
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({0, 0, 0}, half, Yaw(45)));
}

// Each case places one collider and tests one query against it, just inside and just outside.
TEST_F(OverlapQueryTest, QueriesTestTheExactShapes) {
    struct Case {
        const char* name;
        // A function and not a ready collider, because the collider has to be made after the loop
        // resets the runtime.
        std::function<Collider*()> make;
        glm::vec3 center;
        float radius;
        bool hit;
    };
    auto box = [this] { return Box({0, 0, 0}, {2, 2, 2}); };
    auto turnedBox = [this] {
        auto* c = Box({0, 0, 0}, {2, 2, 2});
        c->transform()->SetRotation(Yaw(45));
        return c;
    };
    // Direction 1 is the Y axis, and the height of 3 includes both caps.
    auto capsuleY = [this] { return Capsule({0, 0, 0}, 0.5f, 3.0f, 1); };
    auto capsuleX = [this] { return Capsule({0, 0, 0}, 0.5f, 3.0f, 0); };
    auto shortCapsule = [this] { return Capsule({0, 0, 0}, 0.5f, 0.4f, 1); }; // height below 2r: a sphere
    auto scaledSphere = [this] {
        auto* parent = Object("parent", {0, 0, 0});
        // The stretch is along y, but a sphere takes the largest scale for its whole radius, so it
        // must reach 1.5 along x as well.
        parent->transform().SetLocalScale({1, 3, 1});
        auto* child = Object("child", {0, 0, 0}, 0, &parent->transform());
        return child->AddComponent<SphereCollider>(); // radius 0.5 x largest scale 3
    };
    auto offsetSphere = [this] {
        auto* c = Sphere({0, 0, 0}, 0.5f);
        // The offset is in local space. After the turn the centre is at (2, 0, 0) and the sphere
        // reaches x = 2.5.
        c->center = {0, 0, 2};
        c->transform()->SetRotation(Yaw(90)); // local +Z points to world +X
        return c;
    };
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1));
    // Most pairs stay about 0.01 to either side of touching: 1.19 - 0.2 = 0.99 is inside the box
    // face at 1, 1.21 - 0.2 = 1.01 is not. Off the face of the turned box the gap is sqrt 2 - 1 =
    // 0.414, between the radii 0.4 and 0.42. The point beside the cap is 0.85 from the end
    // sphere's centre, more than 0.5 + 0.2, though a bounding box would report a hit.
    const Case cases[] = {
        {"box face, outside", box, {1.21f, 0, 0}, 0.2f, false},
        {"box face, inside", box, {1.19f, 0, 0}, 0.2f, true},
        // 0.2 out from the corner (1, 1, 1) along the diagonal: an AABB test would hit both.
        {"box corner, outside", box, glm::vec3(1.0f) + diagonal * 0.2f, 0.19f, false},
        {"box corner, inside", box, glm::vec3(1.0f) + diagonal * 0.2f, 0.21f, true},
        // The same box turned 45 degrees reaches sqrt(2) along x, and its face is 1 away along (1, 0, 1).
        {"turned box, edge inside", turnedBox, {1.5f, 0, 0}, 0.1f, true},
        {"turned box, edge outside", turnedBox, {1.55f, 0, 0}, 0.1f, false},
        {"turned box, off its face", turnedBox, {1.0f, 0, 1.0f}, 0.4f, false},
        {"turned box, touching its face", turnedBox, {1.0f, 0, 1.0f}, 0.42f, true},
        // Capsule along Y: half height 1.5, end spheres at y = +-1.
        {"capsule cap, inside", capsuleY, {0, 1.69f, 0}, 0.2f, true},
        {"capsule cap, outside", capsuleY, {0, 1.71f, 0}, 0.2f, false},
        {"capsule side, inside", capsuleY, {0.69f, 0.5f, 0}, 0.2f, true},
        {"capsule side, outside", capsuleY, {0.71f, 0.5f, 0}, 0.2f, false},
        {"capsule beside its cap, outside", capsuleY, {0.6f, 1.6f, 0}, 0.2f, false},
        {"capsule along x, end", capsuleX, {1.69f, 0, 0}, 0.2f, true},
        {"capsule along x, above its end", capsuleX, {0, 1.69f, 0}, 0.2f, false},
        {"short capsule is a sphere", shortCapsule, {0, 0.69f, 0}, 0.2f, true},
        {"short capsule is a sphere, outside", shortCapsule, {0, 0.71f, 0}, 0.2f, false},
        {"scaled sphere, inside", scaledSphere, {1.4f, 0, 0}, 0.1f, true},
        {"scaled sphere, outside", scaledSphere, {1.65f, 0, 0}, 0.1f, false},
        {"centre offset turned with the object", offsetSphere, {2.6f, 0, 0}, 0.2f, true},
        {"centre offset, not at the unturned place", offsetSphere, {0, 0, 2}, 0.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the collider of the previous case. The shapes all sit around the origin, so a
        // leftover one could be hit instead.
        engine::ResetRuntime();
        Collider* collider = c.make();
        Step();
        EXPECT_EQ(c.hit ? std::vector<Collider*>{collider} : std::vector<Collider*>{},
                  SphereHits(c.center, c.radius));
    }
}

TEST_F(OverlapQueryTest, BoxQueriesAgainstEachShape) {
    // The three shapes stand 5 apart, so a query near one cannot reach another. Box takes full
    // sizes, whereas BoxHits takes half extents.
    auto* box = Box({0, 0, 0}, {1, 1, 1});
    auto* sphere = Sphere({5, 0, 0}, 0.5f);
    auto* capsule = Capsule({10, 0, 0}, 0.5f, 3.0f, 2); // along Z, end spheres at z = +-1
    Step();
    // Unturned query boxes just touching / just missing each one.
    EXPECT_EQ(std::vector<Collider*>{box}, BoxHits({1.2f, 0, 0}, {0.71f, 0.1f, 0.1f}, Yaw(0)));
    // The box face is at 0.5: 1.2 - 0.71 = 0.49 touches it, 1.2 - 0.69 = 0.51 does not.
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({1.2f, 0, 0}, {0.69f, 0.1f, 0.1f}, Yaw(0)));
    // The sphere's top is at y = 0.5, again 0.01 from the query's lower side in both checks.
    EXPECT_EQ(std::vector<Collider*>{sphere}, BoxHits({5, 0.9f, 0}, {0.1f, 0.41f, 0.1f}, Yaw(0)));
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({5, 0.9f, 0}, {0.1f, 0.39f, 0.1f}, Yaw(0)));
    // The capsule ends at z = 1.5, that is 1 for the end sphere's centre plus the radius, and 1.9
    // - 0.41 = 1.49 reaches it.
    EXPECT_EQ(std::vector<Collider*>{capsule}, BoxHits({10, 0, 1.9f}, {0.1f, 0.1f, 0.41f}, Yaw(0)));
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({10, 0, 1.9f}, {0.1f, 0.1f, 0.39f}, Yaw(0)));
    // A thin query box turned so its long side reaches the capsule's side; unturned it falls short.
    EXPECT_EQ(std::vector<Collider*>{capsule}, BoxHits({10.79f, 0, 0}, {0.1f, 0.1f, 0.3f}, Yaw(90)));
    // The capsule's side is at x = 10.5. Turned, the query reaches back to 10.79 - 0.3 = 10.49;
    // unturned only to 10.69.
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({10.79f, 0, 0}, {0.1f, 0.1f, 0.3f}, Yaw(0)));
    EXPECT_EQ(std::vector<Collider*>{}, BoxHits({10.81f, 0, 0}, {0.1f, 0.1f, 0.3f}, Yaw(90)));
    // The sphere query against the capsule between its caps.
    EXPECT_EQ(std::vector<Collider*>{capsule}, SphereHits({10, 0.69f, 0.9f}, 0.2f));
}

TEST_F(OverlapQueryTest, QueriesSeeTheLastSyncedPose) {
    auto* parent = Object("parent", {0, 0, 0});
    auto* collider = Object("child", {0, 0, 1}, 0, &parent->transform())->AddComponent<SphereCollider>();
    Step();
    EXPECT_EQ(std::vector<Collider*>{collider}, SphereHits({0, 0, 1}, 0.1f));

    // The parent is moved, not the collider's own object, so the sync has to notice changes higher
    // up.
    parent->transform().SetPosition({10, 0, 0});
    // Until the next sync the query sees the old pose...
    EXPECT_EQ(std::vector<Collider*>{collider}, SphereHits({0, 0, 1}, 0.1f));
    // ...which SyncTransforms (or the frame's physics step) brings up to date.
    Physics::SyncTransforms();
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({0, 0, 1}, 0.1f));
    EXPECT_EQ(std::vector<Collider*>{collider}, SphereHits({10, 0, 1}, 0.1f));

    parent->transform().SetPosition({20, 0, 0});
    parent->transform().SetLocalScale({4, 4, 4}); // lossy scale reaches the child's radius and offset
    Step();
    // The scale of 4 puts the centre at z = 4 and makes the radius 2, so the sphere ends at z = 6.
    // This query reaches down to 5.8, the next one to 6.1.
    EXPECT_EQ(std::vector<Collider*>{collider}, SphereHits({20, 0, 4 + 1.9f}, 0.1f));
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({20, 0, 4 + 2.2f}, 0.1f));

    // Paused: the physics step still syncs what moved.
    Time::SetTimeScale(0.0f);
    parent->transform().SetPosition({30, 0, 0});
    parent->transform().SetLocalScale({1, 1, 1});
    Step();
    // With the scale back at 1 the child's offset is 1 again, so this checks position and scale
    // together.
    EXPECT_EQ(std::vector<Collider*>{collider}, SphereHits({30, 0, 1}, 0.1f));
}

TEST_F(OverlapQueryTest, ANewColliderIsFoundAtItsPoseWithoutWaitingForAStep) {
    // Gets one frame out of the way first; no step comes between making the first sphere and
    // querying it.
    Step();
    // Fields set after AddComponent, and the object moved after it became active.
    auto* first = Sphere({0, 0, 0}, 2.0f);
    // Unlike a collider that was already synced, a new one must be queried at its present pose.
    // With radius 2 it reaches x = 7, so the query at 6.9 hits only if both the field and the move
    // were taken in.
    first->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(std::vector<Collider*>{first}, SphereHits({6.9f, 0, 0}, 0.1f));

    auto* pooled = Box({0, 0, 0}, {1, 1, 1});
    // The same must hold for a collider that is switched off over a frame, switched on and then
    // moved, as an object from a pool would be.
    pooled->gameObject()->SetActive(false);
    Step();
    pooled->gameObject()->SetActive(true);
    pooled->transform()->SetPosition({-5, 0, 0});
    EXPECT_EQ(std::vector<Collider*>{pooled}, SphereHits({-5, 0, 0}, 0.1f));
    // Nothing may stay behind at the old place. The first sphere covers x = 3 to 7 and does not
    // reach here.
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({0, 0, 0}, 0.1f));
}

TEST_F(OverlapQueryTest, FieldChangesAtRunTimeReshapeTheCollider) {
    auto* sphere = Sphere({0, 0, 0}, 0.5f);
    auto* capsule = Capsule({10, 0, 0}, 0.5f, 3.0f, 1);
    Step();
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({0, 1.5f, 0}, 0.1f));
    // Both changes are to plain fields, with no move of the transform, so the sync has to compare
    // the fields as well.
    sphere->radius = 1.5f;
    capsule->direction = 0;
    Step();
    EXPECT_EQ(std::vector<Collider*>{sphere}, SphereHits({0, 1.5f, 0}, 0.1f));
    // The capsule's end has gone from (10, 1.5, 0) to (11.5, 0, 0); the check after this one makes
    // sure that the old end is empty.
    EXPECT_EQ(std::vector<Collider*>{capsule}, SphereHits({11.5f, 0, 0}, 0.1f));
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({10, 1.5f, 0}, 0.1f));
}

TEST_F(OverlapQueryTest, ThePhysicsWorldLivesWhilePhysicsComponentsDo) {
    // No physics component has been made yet, so there is no world, and a query must still return
    // 0.
    EXPECT_FALSE(Physics::WorldExists());
    EXPECT_EQ(0, Physics::OverlapSphere({0, 0, 0}, 1.0f, nullptr, 0));
    auto* a = Sphere({0, 0, 0}, 0.5f);
    auto* b = Box({0, 0, 0}, {1, 1, 1});
    // This object now holds two physics components, a collider and a body.
    b->gameObject()->AddComponent<Rigidbody>();
    EXPECT_TRUE(Physics::WorldExists());
    Step();
    GameObject::Destroy(a->gameObject());
    Step();
    // The box and its body still need the world after the sphere has gone.
    EXPECT_TRUE(Physics::WorldExists());
    GameObject::Destroy(b->gameObject());
    // The world goes with the last component at once, without waiting for a step.
    EXPECT_FALSE(Physics::WorldExists());
    Step(); // the physics hook copes with no world
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(0, Physics::OverlapSphere({0, 0, 0}, 10.0f, buffer.data(), 4));
}

TEST_F(OverlapQueryTest, TheSyncTakesEveryChangeAboveAColliderAndKeepsTheShapesNothingChanged) {
    // Three levels above each collider, like a unit's parts under its model under its root.
    auto* root = Object("root", {0, 0, 0});
    auto* model = Object("model", {0, 0.5f, 0}, 0, &root->transform());
    auto* part = Object("part", {0.3f, 0, 0}, 0, &model->transform());
    auto* box = part->AddComponent<BoxCollider>();
    box->size = {0.4f, 1.0f, 0.2f};
    auto* sphere = Object("head", {0, 1, 0}, 0, &model->transform())->AddComponent<SphereCollider>();
    auto* capsule = Object("staff", {0, 0, 0.4f}, 0, &part->transform())->AddComponent<CapsuleCollider>();
    // Stands apart from the hierarchy and is never changed, to show that a sync leaves such a
    // shape as it was.
    auto* bystander = Sphere({20, 0, 0}, 0.5f, 0, "bystander");
    // A second root, which the model is later moved under.
    auto* holder = Object("holder", {-8, 0, 3});
    const std::vector<Collider*> all = {box, sphere, capsule, bystander};
    // Compares the shape stored at the last sync with one computed afresh from the present
    // transforms and fields. They differ when the sync has missed a change.
    const auto expectCurrent = [&](const char* what) {
        for (Collider* c : all)
            EXPECT_TRUE(c->worldShape() == c->ComputeWorldShape()) << what << ": " << c->gameObject()->name;
    };
    Step();
    expectCurrent("placed");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on the same objects, and each change stays in place for the
    // next. Once the model is reparented, moving the holder must carry the colliders. Writing the
    // same pose again and changing nothing must also leave the stored shapes right.
    const std::vector<Case> cases = {
        {"the root moved",
         [&] {
             root->transform().SetPosition({3, 0, 1});
         }},
        {"the root turned", [&] { root->transform().SetRotation(Yaw(40)); }},
        {"the model scaled",
         [&] {
             // The scale is uneven on purpose of the check: the part below is rotated in the next
             // case, so scale and rotation then have to combine as in the fresh computation.
             model->transform().SetLocalScale({1.5f, 1, 1});
         }},
        {"a part posed",
         [&] {
             part->transform().SetLocalRotation(engine::EulerToQuat({20, 0, 10}));
         }},
        {"the same pose again",
         [&] { part->transform().SetLocalRotation(part->transform().localRotation()); }},
        {"the model reparented", [&] { model->transform().SetParent(&holder->transform(), false); }},
        {"the new parent moved",
         [&] {
             holder->transform().SetPosition({-9, 0, 2});
         }},
        {"a box resized",
         [&] {
             box->size = {0.5f, 1.0f, 0.2f};
         }},
        {"a centre moved",
         [&] {
             sphere->center = {0, 0.2f, 0};
         }},
        {"a capsule turned its axis", [&] { capsule->direction = 2; }},
        {"a capsule lengthened", [&] { capsule->height = 3.0f; }},
        {"nothing", [] {}},
    };
    for (const Case& c : cases) {
        // A copy taken before the change, not a reference, which would follow the stored shape and
        // make the comparison below say nothing.
        const geometry::Shape untouched = bystander->worldShape();
        c.change();
        Step();
        expectCurrent(c.what);
        EXPECT_TRUE(bystander->worldShape() == untouched) << c.what;
    }
    // The queries find the shapes where they now are.
    EXPECT_EQ(std::vector<Collider*>{sphere}, SphereHits(sphere->worldShape().center, 0.01f));
}

} // namespace
