// Detection and targeting: the grid gives exactly what a full scan gives, and the tests' edge cases.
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
