// Detection and targeting: the grid gives exactly what a full scan gives, and the tests' edge cases.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "BattleFixture.h"
#include "Scripts/Unit/UnitPerception.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

using namespace gametest;

namespace {

class PerceptionTest : public BattleFixture {
protected:
    EntityController* Bare(const std::string& name, glm::vec3 p, float radius, float detectRange, int team) {
        UnitOptions o;
        o.parts.clear();
        o.agentRadius = radius;
        o.withAgent = radius >= 0.0f;
        EntityController* unit = MakeUnitObject(name, p, o);
        unit->gameObject()->SetActive(true);
        unit->currentInfo.detectRange = detectRange;
        unit->teamIndex = team;
        gm->currentUnits.emplace_back(unit);
        return unit;
    }

    // Every unit of the list detects with the grid what the full scan finds, in the same order, with the
    // same distances.
    void ExpectGridMatchesScan(const std::string& when) {
        for (const auto& ref : gm->currentUnits) {
            EntityController* u = ref.get();
            if (!u) continue;
            UnitPerception::DetectAll(*u, gm->currentUnits);
            const std::vector<EntityController*> expected = u->unitsInRange;
            std::vector<float> expectedDistances;
            for (size_t i = 0; i < expected.size(); ++i) expectedDistances.push_back(u->RangeDistance(i));
            UnitPerception::Detect(*u, gm->currentUnits);
            ASSERT_EQ(u->unitsInRange, expected) << when << ": unit " << u->gameObject()->name;
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(u->RangeDistance(i)),
                          std::bit_cast<uint32_t>(expectedDistances[i]))
                    << when << ": unit " << u->gameObject()->name;
        }
    }
};

TEST_F(PerceptionTest, GridMatchesAFullScanOnRandomLayouts) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-60.0f, 60.0f), height(-1.0f, 3.0f), radius(0.0f, 1.5f),
        range(0.0f, 25.0f), chance(0.0f, 1.0f);
    for (int layout = 0; layout < 6; ++layout) {
        for (int i = 0; i < 150; ++i) {
            // Clusters on a lane, some far outliers, some without agents, some dead, some exactly stacked.
            glm::vec3 p(coord(rng) * (layout % 2 ? 0.2f : 1.0f), height(rng), coord(rng));
            if (i % 37 == 0) p = glm::vec3(500.0f, 0.0f, -400.0f);
            if (i % 11 == 0 && i > 0) p = gm->currentUnits.back()->transform()->position();
            std::string name(1, 'u'); // appended: g++ 12 warns falsely (-Wrestrict) on "u" + to_string
            name += std::to_string(i);
            EntityController* u = Bare(name, p, i % 13 == 0 ? -1.0f : radius(rng), range(rng), i % 3);
            u->isDead = chance(rng) < 0.15f;
        }
        for (const auto& ref : gm->currentUnits) {
            EntityController& u = *ref.get();
            UnitPerception::DetectAll(u, gm->currentUnits);
            const std::vector<EntityController*> expected = u.unitsInRange;
            std::vector<float> expectedDistances;
            for (size_t i = 0; i < expected.size(); ++i) expectedDistances.push_back(u.RangeDistance(i));
            UnitPerception::Detect(u, gm->currentUnits);
            ASSERT_EQ(u.unitsInRange, expected) << "layout " << layout << " unit " << u.gameObject()->name;
            for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(u.RangeDistance(i), expectedDistances[i]);
        }
        for (const auto& ref : gm->currentUnits) engine::GameObject::Destroy(ref->gameObject());
        gm->currentUnits.clear();
        Step(1); // a new frame: the grid is rebuilt
    }
}

TEST_F(PerceptionTest, GridSeesUnitsMovedDuringThePassAndExtremeValues) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f), radius(0.2f, 1.0f), range(2.0f, 15.0f);
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    std::vector<EntityController*> u;
    for (int i = 0; i < 90; ++i)
        u.push_back(
            Bare("u" + std::to_string(i), {coord(rng), 0.0f, coord(rng)}, radius(rng), range(rng), i % 2));
    // Beyond 1e30, stacked there, at the float limit and not finite; agents that reach everywhere.
    const std::vector<glm::vec3> far = {{1e31f, 0, 0},      {1e31f, 0, 0},        {-2e30f, 0, 3e30f},
                                        {3e38f, 0, -3e38f}, {-3e38f, 0, 3e38f},   {0, 1e35f, 0},
                                        {kInf, 0, 0},       {std::nanf(""), 0, 0}};
    for (size_t i = 0; i < far.size(); ++i)
        u.push_back(Bare("far" + std::to_string(i), far[i], 0.5f, 4.0f, 1));
    u.push_back(Bare("wide", {5, 0, 5}, kInf, 3.0f, 0));
    u.push_back(Bare("wideNegative", {-5, 0, 5}, -kInf, 3.0f, 1));
    u.push_back(Bare("noRadius", {-6, 0, -6}, std::nanf(""), 3.0f, 1));
    u.push_back(Bare("everywhere", {0, 0, 0}, 0.5f, kInf, 0));
    u.push_back(Bare("hugeRange", {2, 0, 2}, 0.5f, 3e19f, 1));
    ExpectGridMatchesScan("as placed");

    // Writes in the middle of the pass: each one between two detections of the same frame.
    const std::vector<std::pair<std::string, std::function<void()>>> moves = {
        {"moved across the field",
         [&] {
             u[3]->transform()->SetPosition({-coord(rng), 0, 39.0f});
         }},
        {"moved next to another", [&] { u[4]->transform()->SetPosition(u[10]->transform()->position()); }},
        {"moved again",
         [&] {
             u[4]->transform()->SetPosition({0.1f, 0, 0.1f});
         }},
        {"moved beyond 1e30",
         [&] {
             u[5]->transform()->SetPosition({1e31f, 0, 0});
         }},
        {"moved from there back",
         [&] {
             u[90]->transform()->SetPosition({1, 0, 1});
         }},
        {"moved from NaN",
         [&] {
             u[97]->transform()->SetPosition({-1, 0, -1});
         }},
        {"moved to infinity",
         [&] {
             u[6]->transform()->SetPosition({0, 0, kInf});
         }},
        {"a wide agent moved",
         [&] {
             u[98]->transform()->SetPosition({30, 0, 30});
         }},
        {"destroyed", [&] { engine::GameObject::Destroy(u[7]->gameObject()); }},
        {"died", [&] { u[8]->isDead = true; }},
        {"parented with an offset", [&] { u[9]->transform()->SetParent(&holder->transform(), false); }},
        {"its parent moved",
         [&] {
             holder->transform().SetPosition({12, 0, -12});
         }},
        {"translated",
         [&] {
             u[11]->transform()->Translate({8, 0, 0}, engine::Space::World);
         }},
        {"came alive there",
         [&] {
             u[12]->isDead = true;
             ExpectGridMatchesScan("dead before the move");
             u[12]->transform()->SetPosition({-20, 0, 20});
             u[12]->isDead = false;
         }},
    };
    for (const auto& [what, move] : moves) {
        move();
        ExpectGridMatchesScan(what);
    }

    // A unit placed on the navigation surface when its agent is enabled moves at once.
    EntityController* offSurface = Bare("offSurface", {0, 0, 61.0f}, 0.5f, 6.0f, 0);
    ExpectGridMatchesScan("off the surface");
    offSurface->agent->SetEnabled(true);
    ASSERT_LT(offSurface->transform()->position().z, 61.0f);
    ExpectGridMatchesScan("placed on the surface");
}

TEST_F(PerceptionTest, LaterUnitsSeeAUnitPlacedOnTheSurfaceInThePass) {
    // An enemy base to march at, then a walker spawned 1 m off the surface's edge (z = 60): its first
    // move in the unit pass places it on the surface. A watcher after it in the list reaches the placed
    // walker but not the spawn point.
    EntityController* base = Spawn(MakeUnitInfo("base", UnitType::Base, 1000), 1, {0, 0, -50});
    EntityController* walker = Spawn(MakeUnitInfo("walker", UnitType::Aggressive, 100), 0, {0, 0, 61.0f});
    UnitInfo watching = MakeUnitInfo("watcher", UnitType::Passive, 100);
    watching.detectRange = 8.0f;
    EntityController* watcher = Spawn(watching, 0, {0, 0, 52});
    const glm::vec3 spawned = walker->transform()->position();
    ASSERT_GE(engine::SqrDistance(spawned, watcher->transform()->position()) - 1.0f, 64.0f);
    Step(1);
    ASSERT_LT(walker->transform()->position().z, 60.5f) << "placed on the surface";
    const auto& seen = watcher->unitsInRange;
    EXPECT_NE(std::find(seen.begin(), seen.end(), walker), seen.end());
    (void)base;
}

TEST_F(PerceptionTest, DetectionAndTargetingEdges) {
    AbilityInfo self = MakeAbilityInfo("self", TargetType::Self, 1.0f);
    AbilityInfo hit = MakeAbilityInfo("hit", TargetType::Enemy, 3.0f);
    AddAbility(self, {});
    AddAbility(hit, {});
    UnitOptions o;
    o.agentRadius = 0.5f;
    UnitInfo info = MakeUnitInfo("u", UnitType::Passive, 100, {"self", "hit"});
    info.detectRange = 4.0f;
    EntityController* unit = Spawn(info, 0, {0, 0, 0}, o);
    // d2 - (0.5 + 0.5)^2 = 16 exactly at distance sqrt(17): not detected; a bit nearer is.
    EntityController* edge = Spawn(MakeUnitInfo("e", UnitType::Passive, 10), 1, {std::sqrt(17.0f), 0, 0});
    EntityController* atRange = Spawn(MakeUnitInfo("r", UnitType::Passive, 10), 1, {0, 0, 3.0f});
    EntityController* nearA = Spawn(MakeUnitInfo("a", UnitType::Passive, 10), 1, {-2, 0, 0});
    EntityController* nearB = Spawn(MakeUnitInfo("b", UnitType::Passive, 10), 1, {2, 0, 0});
    EntityController* dead = Spawn(MakeUnitInfo("d", UnitType::Passive, 10), 1, {1, 0, 0});
    dead->isDead = true;
    Step(1);
    EXPECT_EQ(unit->unitsInRange, (std::vector<EntityController*>{unit, atRange, nearA, nearB}));
    (void)edge;
    EXPECT_EQ(unit->abilities[0]->currentTargets, (std::vector<EntityController*>{unit}));
    // Equal distances keep list order; exactly at range is out.
    EXPECT_EQ(unit->abilities[1]->currentTargets, (std::vector<EntityController*>{nearA, nearB}));
    nearA->transform()->SetPosition({-2.5f, 0, 0});
    Step(1);
    EXPECT_EQ(unit->abilities[1]->currentTargets, (std::vector<EntityController*>{nearB, nearA}));
}

TEST_F(PerceptionTest, RandomPriorityReshufflesEveryFrameAndBadPriorityLogs) {
    AbilityInfo random = MakeAbilityInfo("random", TargetType::Enemy, 10.0f);
    random.targetPriority = TargetPriority::Random;
    AbilityInfo bad = MakeAbilityInfo("bad", TargetType::Enemy, 10.0f);
    bad.targetPriority = static_cast<TargetPriority>(5);
    AddAbility(random, {});
    AddAbility(bad, {});
    EntityController* unit =
        Spawn(MakeUnitInfo("u", UnitType::Passive, 100, {"random", "bad"}), 0, {0, 0, 0});
    std::vector<EntityController*> enemies;
    for (int i = 0; i < 6; ++i)
        enemies.push_back(Spawn(MakeUnitInfo("e", UnitType::Passive, 10), 1, {float(i - 3), 0, 3}));
    engine::LogCapture log;
    std::vector<std::vector<EntityController*>> orders;
    for (int f = 0; f < 4; ++f) {
        Step(1);
        orders.push_back(unit->abilities[0]->currentTargets);
        EXPECT_EQ(unit->abilities[1]->currentTargets, enemies) << "detection order kept";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid default case!"), 4);
    EXPECT_TRUE(orders[0] != orders[1] || orders[1] != orders[2] || orders[2] != orders[3]);
    for (auto& order : orders) {
        std::sort(order.begin(), order.end());
        auto sorted = enemies;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(order, sorted);
    }
}

TEST_F(PerceptionTest, PausedCooldownsStandStill) {
    AbilityInfo a = MakeAbilityInfo("a", TargetType::Enemy, 1.0f);
    a.useRate = 2.0f;
    AddAbility(a, {});
    EntityController* unit = Spawn(MakeUnitInfo("u", UnitType::Passive, 100, {"a"}), 0, {0, 0, 0});
    unit->abilities[0]->timer = 1.0f;
    RunFor(0.25f);
    EXPECT_NEAR(unit->abilities[0]->timer, 0.5f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_NEAR(unit->abilities[0]->timer, 0.5f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
