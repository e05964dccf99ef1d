/*
 * Exercises the transform hierarchy: turning and facing, conversion between local and world pose,
 * sibling order and path lookup, active state inherited from parents, and the two ways to learn
 * that a transform changed. A Transform pointer given to GameObject::Create or SetParent builds
 * the tree. Watch rounds list the watched transforms that were written to, while change stamps
 * record pose changes per transform. The table-driven tests run their cases on shared objects, so
 * case order matters there.
 */
#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class TransformTest : public testsupport::EngineFixture {};

// Forward is +Z at zero rotation, and 90 degrees about +Y carries it to +X. The pose is reset in
// between so that Rotate does not add to the first 90 degrees.
TEST_F(TransformTest, PositiveYawTurnsForwardClockwiseSeenFromAbove) {
    auto& t = GameObject::Create("a")->transform();
    t.SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
    t.SetEulerAngles({0, 0, 0});
    t.Rotate({0, 1, 0}, 90.0f);
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
}

// Scale applies first, then rotation, then the parent's position: (0,0,1) doubles to (0,0,2), the
// yaw turns it into (2,0,0), and adding (10,0,0) gives (12,0,0).
TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto& parent = GameObject::Create("p")->transform();
    auto& child = GameObject::Create("c", &parent)->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
    // The inverse path: (10,5,0) minus the parent's position is (0,5,0), the yaw leaves the Y axis
    // alone, and dividing by the scale of 2 gives 2.5.
    child.SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.localPosition(), {0, 2.5f, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseWhenAsked) {
    auto& parent = GameObject::Create("p")->transform();
    parent.SetPosition({5, 0, 5});
    parent.SetEulerAngles({0, 45, 0});
    auto& child = GameObject::Create("c")->transform();
    child.SetPosition({1, 2, 3});
    // Keeping the world pose means rewriting the local one, to about (-1.41, 2, -4.24) under this
    // moved and turned parent.
    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.position(), {1, 2, 3}));
    // Without that flag the local values stay and are now read as world values, so the child jumps
    // away from (1,2,3).
    child.SetParent(nullptr, false);
    EXPECT_FALSE(Near(child.position(), {1, 2, 3}));
}

// Euler triples are not unique, so the quaternions are compared instead. The absolute value is
// needed because q and -q are the same rotation.
TEST_F(TransformTest, EulerRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(80, 200, 5), glm::vec3(0, 270, 0)}) {
        const glm::quat q = engine::EulerToQuat(e);
        const glm::quat back = engine::EulerToQuat(engine::QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    auto& t = GameObject::Create("a")->transform();
    t.SetPosition({1, 0, 1});
    t.LookAt(glm::vec3(1, 0, 11));
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
    t.LookAt(glm::vec3(-9, 0, 1));
    EXPECT_TRUE(Near(t.forward(), {-1, 0, 0}));
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    auto& root = GameObject::Create("root")->transform();
    auto& a = GameObject::Create("a", &root)->transform();
    auto& b = GameObject::Create("b", &root)->transform();
    GameObject::Create("leaf", &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Find takes a path below the transform it is called on, without that transform's own name,
    // while FindByPath starts with the name of the root object.
    ASSERT_NE(root.Find("b/leaf"), nullptr);
    EXPECT_EQ(root.Find("b/leaf")->gameObject()->name, "leaf");
    EXPECT_EQ(root.Find("a/leaf"), nullptr);
    EXPECT_EQ(engine::World::Get().FindByPath("root/b/leaf"), root.Find("b/leaf")->gameObject());
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisables) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c");
    // The child's own flag is never touched: activeInHierarchy turns false through the parent,
    // which is why detaching is enough to bring it back.
    child->transform().SetParent(&parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(TransformTest, WatchNotesWhatCanMoveAWatchedTransform) {
    auto& map = GameObject::Create("map")->transform();
    auto& unit = GameObject::Create("unit", &map)->transform();
    auto& part = GameObject::Create("part", &unit)->transform();
    auto& other = GameObject::Create("other")->transform();
    unit.Watch(7);
    // True when the round's list holds exactly one entry, unit with its tag. The transform is
    // compared by address alone, which still works in the destruction case.
    auto moved = [&] {
        const auto list = engine::Transform::MovedWatched();
        return list.size() == 1 && list[0].transform == &unit && list[0].tag == 7;
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        // Whether the write puts unit itself on the list: position writes, a new parent and
        // destruction do, rotation and scale do not.
        bool listsUnit;
        // Whether the write changes the shared AncestorMoves counter instead. Moving, turning or
        // scaling a parent can shift unit, but unit is not listed for it.
        bool ancestorMove;
    };
    // Order matters: other must be written as a stranger before unit is parented to it, its second
    // write then counts as an ancestor's, and destruction has to come last since it ends unit.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             unit.SetPosition({1, 0, 0});
         },
         true, false},
        {"own local position",
         [&] {
             unit.SetLocalPosition({2, 0, 0});
         },
         true, false},
        {"own translate",
         [&] {
             unit.Translate({0, 0, 1});
         },
         true, false},
        {"own position and rotation",
         [&] {
             unit.SetLocalPositionAndRotation({0, 0, 0}, {1, 0, 0, 0});
         },
         true, false},
        {"own rotation", [&] { unit.SetRotation(glm::quat(glm::vec3(0, 1, 0))); }, false, false},
        {"own scale",
         [&] {
             unit.SetLocalScale({2, 2, 2});
         },
         false, false},
        {"own look-at",
         [&] {
             unit.LookAt({5, 0, 5});
         },
         false, false},
        {"a child's position",
         [&] {
             part.SetLocalPosition({0, 3, 0});
         },
         false, false},
        {"another object",
         [&] {
             other.SetPosition({9, 9, 9});
         },
         false, false},
        {"the parent's position",
         [&] {
             map.SetPosition({0, 0, 4});
         },
         false, true},
        {"the parent's rotation",
         [&] {
             map.Rotate({0, 1, 0}, 30.0f);
         },
         false, true},
        {"the parent's scale",
         [&] {
             map.SetLocalScale({3, 3, 3});
         },
         false, true},
        {"a new parent", [&] { unit.SetParent(&other, false); }, true, false},
        {"the new parent's position",
         [&] {
             other.SetPosition({1, 1, 1});
         },
         false, true},
        {"destruction", [&] { GameObject::Destroy(unit.gameObject()); }, true, false},
    };
    for (const Case& c : cases) {
        engine::Transform::StartWatchRound();
        const uint64_t ancestorMoves = engine::Transform::AncestorMoves();
        c.write();
        EXPECT_EQ(moved(), c.listsUnit) << c.what;
        // A false result from moved() could also mean a wrong or extra entry, so the list must be
        // empty as well.
        if (!c.listsUnit) {
            EXPECT_TRUE(engine::Transform::MovedWatched().empty()) << c.what;
        }
        EXPECT_EQ(engine::Transform::AncestorMoves() != ancestorMoves, c.ancestorMove) << c.what;
    }
}

TEST_F(TransformTest, WatchListsATransformOncePerRound) {
    auto& unit = GameObject::Create("unit")->transform();
    unit.Watch(3);
    engine::Transform::StartWatchRound();
    unit.SetPosition({1, 0, 0});
    unit.SetPosition({2, 0, 0});
    // Two writes, one entry. The new round empties the list but keeps the watch, so the third
    // write is listed again without another call to Watch.
    EXPECT_EQ(engine::Transform::MovedWatched().size(), 1u);
    engine::Transform::StartWatchRound();
    EXPECT_TRUE(engine::Transform::MovedWatched().empty());
    unit.SetPosition({3, 0, 0});
    EXPECT_EQ(engine::Transform::MovedWatched().size(), 1u);
}

} // namespace

TEST_F(TransformTest, ChangeStampsMarkPoseChangesButNotRewritesOfTheSameBits) {
    auto& holder = GameObject::Create("holder")->transform();
    auto& other = GameObject::Create("other")->transform();
    auto& t = GameObject::Create("t", &holder)->transform();
    // Baseline values that the first cases write again bit for bit; those cases must run before
    // the ones that change them.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(engine::EulerToQuat({0, 30, 0}));
    t.SetLocalScale({2, 2, 2});
    struct Case {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // -0.0f equals 0.0f under ==, so the case after "zero" needs a comparison of bits. Reparenting
    // counts as a change too, although neither holder nor other is moved in this test.
    const std::vector<Case> cases = {
        {"same local position",
         [&] {
             t.SetLocalPosition({1, 2, 3});
         },
         false},
        {"the same rotation again",
         [&] {
             t.SetLocalRotation(engine::EulerToQuat({0, 30, 0}));
         },
         false},
        {"same local scale",
         [&] {
             t.SetLocalScale({2, 2, 2});
         },
         false},
        {"same world position", [&] { t.SetPosition(t.position()); }, false},
        {"local position",
         [&] {
             t.SetLocalPosition({1, 2, 4});
         },
         true},
        {"position and rotation",
         [&] {
             t.SetLocalPositionAndRotation({0, 0, 0}, {0, 0, 1, 0});
         },
         true},
        {"euler angles",
         [&] {
             t.SetLocalEulerAngles({10, 0, 0});
         },
         true},
        {"rotate",
         [&] {
             t.Rotate({0, 5, 0});
         },
         true},
        {"translate",
         [&] {
             t.Translate({1, 0, 0});
         },
         true},
        {"scale",
         [&] {
             t.SetLocalScale({1, 1, 1});
         },
         true},
        {"zero",
         [&] {
             t.SetLocalPosition({0, 0, 0});
         },
         true},
        {"a zero of the other sign",
         [&] {
             t.SetLocalPosition({-0.0f, 0, 0});
         },
         true},
        {"reparented", [&] { t.SetParent(&other, false); }, true},
        {"unparented", [&] { t.SetParent(nullptr); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t before = t.changeStamp();
        const uint64_t holderBefore = holder.changeStamp();
        c.write();
        if (c.changes) {
            EXPECT_GT(t.changeStamp(), before) << c.what;
            EXPECT_LE(t.changeStamp(), engine::Transform::ChangeClock()) << c.what;
        } else {
            EXPECT_EQ(t.changeStamp(), before) << c.what;
        }
        EXPECT_EQ(holder.changeStamp(), holderBefore) << c.what << ": a child's write stamps the child alone";
    }
}
