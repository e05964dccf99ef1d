/*
 * Checks how instances are reused: Pool::Use hands out the first entry whose own active flag is
 * off and appends a new instance built from the prefab when there is none, while Pool::Recycle
 * frees an entry by switching its object off. The pool is a plain vector of refs held by the
 * caller, so each test sets up the mix of free, busy or destroyed entries it needs. A probe
 * component counts its callbacks and records where it stood when enabled, which tells reuse from
 * creation and shows whether activation or placement came first.
 */
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Scripts/Utils/Pool.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "support/EngineFixture.h"

namespace {

class PoolProbe : public engine::Component {
public:
    int tag = 0;
    int updates = 0;
    int enables = 0;
    glm::vec3 positionAtEnable{0.0f};
    template <class V>
    void Reflect(V& v) {
        // Only tag is reflected, so the template can set it to 7. An instance that was not built
        // from the template would show 0.
        v("tag", tag);
    }
    // Stores the world position at the moment of enabling, which differs between a reused and a
    // new instance.
    void OnEnable() override {
        ++enables;
        positionAtEnable = transform()->position();
    }
    void Update() override { ++updates; }
};

class PoolTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The component type is registered before an instance is built, because the template
        // refers to it by the name "PoolProbe".
        engine::RegisterComponent<PoolProbe>("PoolProbe");
        auto description = std::make_shared<engine::Template>();
        description->path = "test/pool_probe";
        description->file = "pool_probe.json";
        description->root = engine::Json::parse(
            R"({"name": "Probe", "components": [{"type": "PoolProbe", "tag": 7}],
                "children": [{"name": "Part"}]})");
        prefab = engine::Prefab<PoolProbe>(engine::Asset<engine::Template>(description, description->path));
        parent = engine::GameObject::Create("Holder");
        // The holder is moved and turned so that mixing up local and world space shows: a pose
        // written as local values under it would end up about 10 away in x and rotated by 90
        // degrees.
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetRotation(engine::EulerToQuat({0, 90, 0}));
    }

    // The object wakes up when it is instantiated and is switched off afterwards, so even an
    // inactive probe may have been enabled before. Tests compare against an earlier count for that
    // reason.
    PoolProbe* MakeInstance(bool active) {
        PoolProbe* probe = prefab.Instantiate(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        probe->gameObject()->SetActive(active);
        return probe;
    }

    static void ExpectPose(PoolProbe* probe, const glm::vec3& position, const glm::quat& rotation) {
        const glm::vec3 p = probe->transform()->position();
        EXPECT_NEAR(p.x, position.x, 1e-4f);
        EXPECT_NEAR(p.y, position.y, 1e-4f);
        EXPECT_NEAR(p.z, position.z, 1e-4f);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(probe->transform()->rotation(), rotation)), 1.0f, 1e-5f);
    }

    engine::Prefab<PoolProbe> prefab;
    engine::GameObject* parent = nullptr;
    const glm::vec3 position{1, 2, 3};
    const glm::quat rotation = engine::EulerToQuat({0, 45, 0});
};

TEST_F(PoolTest, TakesTheFirstFreeEntryAndPlacesItAfterActivating) {
    PoolProbe* a = MakeInstance(false);
    // Moved away from the requested position so that the recorded place tells the order: (-5, 0,
    // -5) means enabled first, (1, 2, 3) would mean placed first.
    a->transform()->SetPosition({-5, 0, -5});
    PoolProbe* b = MakeInstance(false);
    std::vector<engine::Ref<PoolProbe>> pool = {a, b};
    Step();
    const int enablesBefore = a->enables;

    PoolProbe* used = Pool::Use(prefab, position, rotation, &parent->transform(), pool);
    EXPECT_EQ(used, a);
    EXPECT_EQ(pool.size(), 2u) << "nothing created";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "only the first free entry is taken";
    EXPECT_EQ(a->enables, enablesBefore + 1);
    EXPECT_EQ(a->positionAtEnable, glm::vec3(-5, 0, -5)) << "activated first, placed after";
    EXPECT_EQ(a->transform()->parent(), &parent->transform());
    ExpectPose(a, position, rotation); // the world pose survives the re-parenting

    const int updatesBefore = a->updates;
    Step();
    EXPECT_EQ(a->updates, updatesBefore + 1) << "the reused instance runs in the frame loop again";
    // The entry that was not taken must stay out of the frame loop.
    EXPECT_EQ(b->updates, 0);
}

TEST_F(PoolTest, CreatesAndAppendsWhenEveryEntryIsInUse) {
    PoolProbe* a = MakeInstance(true);
    std::vector<engine::Ref<PoolProbe>> pool = {a};
    PoolProbe* created = Pool::Use(prefab, position, rotation, &parent->transform(), pool);
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, a);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[1].get(), created);
    EXPECT_EQ(created->tag, 7) << "built from the template";
    EXPECT_EQ(created->transform()->parent(), &parent->transform());
    ExpectPose(created, position, rotation);
    // The opposite order to the reuse path: OnEnable of a new instance already sees the final
    // position.
    EXPECT_LT(glm::length(created->positionAtEnable - position), 1e-4f)
        << "a new instance wakes up already placed";

    std::vector<engine::Ref<PoolProbe>> empty;
    // An empty pool goes straight to creation, and a null parent leaves the new instance at the
    // root.
    PoolProbe* first = Pool::Use(prefab, position, rotation, nullptr, empty);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(first->transform()->parent(), nullptr);
    Step();
    EXPECT_EQ(created->updates, 1);
    EXPECT_EQ(first->updates, 1);
}

// An entry is free only by its own flag, not by its state in the hierarchy. Otherwise an instance
// still in use under a hidden parent would be pulled out and handed to someone else.
TEST_F(PoolTest, AnEntryInactiveOnlyThroughItsParentIsNotFree) {
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    PoolProbe* a = prefab.Instantiate(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &hidden->transform());
    hidden->SetActive(false);
    ASSERT_TRUE(a->gameObject()->activeSelf());
    ASSERT_FALSE(a->gameObject()->activeInHierarchy());
    std::vector<engine::Ref<PoolProbe>> pool = {a};
    PoolProbe* used = Pool::Use(prefab, position, rotation, nullptr, pool);
    EXPECT_NE(used, a);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(a->transform()->parent(), &hidden->transform()) << "left where it was";
}

TEST_F(PoolTest, DestroyedEntriesAreSkippedAndRecycleFreesAnEntry) {
    PoolProbe* gone = MakeInstance(false);
    PoolProbe* b = MakeInstance(true);
    std::vector<engine::Ref<PoolProbe>> pool = {gone, b};
    engine::GameObject::Destroy(gone->gameObject());
    // A frame passes so that the destruction has taken effect and the first ref is dead when the
    // pool is searched.
    Step();
    Pool::Recycle(*b);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(Pool::Use(prefab, position, rotation, nullptr, pool), b);
    // The dead slot is skipped but neither removed nor refilled, so the size stays at 2.
    EXPECT_EQ(pool.size(), 2u);
}

} // namespace
