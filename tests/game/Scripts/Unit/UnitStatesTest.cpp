// The four unit states through the real frame loop: the worker economy, the lane march, manual abilities.
#include <cmath>

#include "BattleFixture.h"
#include "engine/log/Debug.h"

using namespace gametest;

namespace {

class UnitStatesTest : public BattleFixture {
protected:
    // Adds the "mine" clip to the default options; it is the name the gather ability lists in the
    // delivery test.
    UnitOptions WorkerOptions() {
        UnitOptions o;
        o.clips.push_back({"mine", 0.3f, 0.1f});
        return o;
    }
};

TEST_F(UnitStatesTest, WorkerLoadsClampsDeliversExactlyAndMarchesBack) {
    AbilityInfo gather = MakeAbilityInfo("gather", TargetType::Resource, 2.0f);
    gather.useRate = 2.0f;
    gather.animations = {"mine"};
    AddAbility(gather, {MakeEffect("gather", EffectType::PhysicalHit, 4)});

    UnitOptions baseOptions;
    // The base has a single part, at ground height and offset 1.5 along z towards the side where
    // the worker and the node stand.
    baseOptions.parts = {{0, 0, 1.5f}};
    UnitInfo baseInfo = MakeUnitInfo("base", UnitType::Base, 500);
    baseInfo.capacity = 25;
    EntityController* base = Spawn(baseInfo, 0, {0, 0, -10}, baseOptions);
    // The base is registered before the worker is spawned, because the worker is expected to know
    // it as soon as it exists.
    gm->currentBase.Reset(base);
    UnitOptions nodeOptions;
    nodeOptions.isResource = true;
    // The node is assembled by hand: build the object, set its team, register it with the manager,
    // then call Init. It must be in currentUnits before the worker spawns, since the worker picks
    // its node then.
    EntityController* node = MakeUnitObject("node", {0, 0, 10}, nodeOptions);
    node->teamIndex = 0;
    gm->currentUnits.emplace_back(node);
    node->Init(MakeUnitInfo("crystal", UnitType::Passive, 1), 0, *gm, true);

    UnitInfo workerInfo = MakeUnitInfo("worker", UnitType::Worker, 60, {"gather"});
    workerInfo.capacity = 10;
    // The worker at z -7 is 17 away from the node at z 10, so a range of 30 covers it from the
    // start.
    workerInfo.detectRange = 30;
    EntityController* worker = Spawn(workerInfo, 0, {0, 0, -7}, WorkerOptions());
    // Checked before the test steps a frame: both links must already be set when the worker has
    // been spawned. The loop below relies on them.
    ASSERT_EQ(worker->originalTarget.get(), node);
    ASSERT_EQ(worker->unitBase.get(), base);

    // Delivery k brings 10 (three gathers of 4, cut to the capacity of 10); the base stores up to 25.
    const float expectedStore[] = {10.0f, 20.0f, 25.0f};
    for (float expected : expectedStore) {
        SCOPED_TRACE(expected);
        bool returned = false;
        int frames = 0;
        // A delivery is recognised by the store changing, so the loop ends on the frame the load
        // arrives. This works three times because every expected value differs from the one before
        // it.
        const float before = base->resourceCarried;
        // The limit of 2400 frames turns a worker that never delivers into a failed check instead
        // of an endless loop.
        while (base->resourceCarried == before && frames < 60 * 40) {
            Step(1);
            ++frames;
            // Looked at on every frame of the way home, so the load must already be 10 when the
            // state begins and stay 10 until it is handed over.
            if (worker->currentState == EntityState::ReturnToBase) {
                EXPECT_EQ(worker->resourceCarried, 10.0f) << "the load is cut to capacity on the way home";
                returned = true;
            }
        }
        EXPECT_TRUE(returned);
        // The third delivery would make 20 + 10 = 30 and is held at 25. The worker still ends up
        // empty, so the surplus of 5 is lost and not carried back.
        EXPECT_EQ(base->resourceCarried, expected);
        EXPECT_EQ(worker->resourceCarried, 0.0f);
        EXPECT_EQ(worker->currentState, EntityState::MoveToTarget);
        EXPECT_EQ(worker->originalTarget.get(), node);
    }
}

// Neither a resource node nor a base is registered here, so both of the worker's links stay empty.
TEST_F(UnitStatesTest, WorkerWithoutNodeAndReturnWithoutBaseNeverCrash) {
    AbilityInfo gather = MakeAbilityInfo("gather", TargetType::Resource, 2.0f);
    AddAbility(gather, {MakeEffect("gather", EffectType::PhysicalHit, 4)});
    UnitInfo workerInfo = MakeUnitInfo("worker", UnitType::Worker, 60, {"gather"});
    workerInfo.capacity = 10;
    EntityController* worker = Spawn(workerInfo, 0, {0, 0, 0}, WorkerOptions());
    EXPECT_FALSE(worker->originalTarget);
    EXPECT_FALSE(worker->unitBase);
    Step(30);
    worker->resourceCarried = 10;
    // Forces the return with a load but nowhere to take it. The worker has to stay in this state
    // and keep its 10 instead of dropping them or switching away.
    worker->SwitchState(EntityState::ReturnToBase);
    Step(30);
    EXPECT_EQ(worker->currentState, EntityState::ReturnToBase);
    EXPECT_EQ(worker->resourceCarried, 10.0f);
}

TEST_F(UnitStatesTest, LaneMarchKeepsXHeadsForTheEnemyBaseThenTurnsToFight) {
    AbilityInfo melee = MakeAbilityInfo("melee", TargetType::Enemy, 2.5f);
    melee.animations = {"attack"};
    AddAbility(melee, {MakeEffect("melee", EffectType::PhysicalHit, 5)});
    EntityController* enemyBase = Spawn(MakeUnitInfo("base", UnitType::Base, 500), 1, {0, 0, 50});
    UnitInfo info = MakeUnitInfo("u", UnitType::Aggressive, 100, {"melee"});
    // The enemy base is about 70 away, far beyond this range of 8, so the base must be chosen as
    // the target without being detected.
    info.detectRange = 8;
    EntityController* unit = Spawn(info, 0, {5, 0, -20});
    ASSERT_EQ(unit->originalTarget.get(), enemyBase);
    Step(60);
    EXPECT_EQ(unit->currentState, EntityState::MoveToTarget);
    // The destination mixes two sources: x 5 is the unit's own lane, while z 50 comes from the
    // base. Heading straight for the base would give x 0.
    EXPECT_NEAR(unit->agent->destination().x, 5.0f, 0.05f);
    EXPECT_NEAR(unit->agent->destination().z, 50.0f, 0.05f);
    EXPECT_NEAR(unit->transform()->position().x, 5.0f, 0.1f);
    EXPECT_GT(unit->transform()->position().z, -18.0f);

    // An enemy off to the side comes into detection: the unit goes for it and fights.
    EntityController* enemy = Spawn(MakeUnitInfo("e", UnitType::Passive, 100), 1, {1, 0, 0});
    // The wait is capped at 600 frames; if the unit never attacks, the state check after the loop
    // fails.
    int frames = 0;
    while (unit->currentState != EntityState::UseAbility && frames++ < 60 * 10) Step(1);
    EXPECT_EQ(unit->currentState, EntityState::UseAbility);
    EXPECT_LT(glm::length(unit->transform()->position() - enemy->transform()->position()), 2.5f);
    RunFor(2.0f);
    EXPECT_LT(enemy->currentInfo.hp, 100.0f);
}

// With no enemy and no enemy base the unit stays in the marching state but must not drift. It
// spawned at the origin, so the length of its position is the distance it has moved.
TEST_F(UnitStatesTest, MarchWithoutTargetOrEnemyBaseWaits) {
    UnitInfo info = MakeUnitInfo("u", UnitType::Aggressive, 100);
    EntityController* unit = Spawn(info, 0, {0, 0, 0});
    EXPECT_FALSE(unit->originalTarget);
    Step(30);
    EXPECT_EQ(unit->currentState, EntityState::MoveToTarget);
    EXPECT_NEAR(glm::length(unit->transform()->position()), 0.0f, 0.05f);
}

TEST_F(UnitStatesTest, ManualAbilitiesWaitForTheButtonOnTeamZeroAndFireByThemselvesElsewhere) {
    AbilityInfo spell = MakeAbilityInfo("spell", TargetType::Enemy, 3.0f);
    // Both units share this ability and the same record, so the team index is what separates the
    // one that waits from the one that fires.
    spell.isAuto = false;
    spell.useRate = 2.0f;
    spell.animations = {"attack"};
    AddAbility(spell, {MakeEffect("spell", EffectType::MagicalHit, 10)});
    UnitInfo info = MakeUnitInfo("u", UnitType::Aggressive, 100, {"spell"});
    EntityController* player = Spawn(info, 0, {0, 0, 0});
    EntityController* enemy = Spawn(info, 1, {2, 0, 0});
    RunFor(1.5f);
    EXPECT_EQ(player->currentState, EntityState::UseAbility);
    EXPECT_EQ(enemy->currentState, EntityState::UseAbility);
    // The timer keeps counting down below zero while the ability is unused, so after 1.5 seconds
    // it is under -1. A use would have set it back up.
    EXPECT_LT(player->abilities[0]->timer, -1.0f) << "ready, never used";
    EXPECT_FLOAT_EQ(enemy->currentInfo.hp, 100.0f);
    EXPECT_LT(player->currentInfo.hp, 100.0f) << "the enemy fires its manual ability by itself";

    player->UseAbility(*player->abilities[0]); // the ability button
    // The use resets the timer at once, before another frame runs.
    EXPECT_EQ(player->abilities[0]->timer, 1.0f);
    RunFor(0.5f);
    // Exactly one hit of 10 may land in this half second; a second use would leave 80.
    EXPECT_FLOAT_EQ(enemy->currentInfo.hp, 90.0f);
}

TEST_F(UnitStatesTest, UseAbilityPlaysClipsRoundRobinAcrossAbilities) {
    AbilityInfo a = MakeAbilityInfo("a", TargetType::Enemy, 3.0f);
    a.animations = {"c1", "c2", "c3"};
    AbilityInfo b = MakeAbilityInfo("b", TargetType::Enemy, 3.0f);
    b.animations = {"d1", "", "d3"};
    // The abilities have no effects, because only the choice of clip is tested here.
    AddAbility(a, {});
    AddAbility(b, {});
    UnitOptions o;
    for (const char* name : {"c1", "c2", "c3", "d1", "d3"}) o.clips.push_back({name, 1.0f, -1.0f});
    EntityController* unit = Spawn(MakeUnitInfo("u", UnitType::Passive, 100, {"a", "b"}), 0, {0, 0, 0}, o);
    auto& A = *unit->abilities[0];
    auto& B = *unit->abilities[1];
    // One use and what it must leave behind. The rows build on each other through the shared
    // counter, so inserting or moving a row changes what the later ones expect.
    struct Use {
        Ability* ability;
        const char* clip;
        int indexAfter;
    };
    // The counter is shared; an empty name plays the state's default clip (idle here) and leaves it; past
    // an ability's list it wraps.
    const Use uses[] = {{&A, "c1", 1}, {&B, "idle", 1}, {&A, "c2", 2}, {&A, "c3", 0},
                        {&B, "d1", 1}, {&A, "c2", 2},   {&B, "d3", 0}};
    for (const Use& u : uses) {
        unit->UseAbility(*u.ability);
        EXPECT_EQ(unit->anim->currentStateName(), u.clip);
        EXPECT_EQ(unit->currentAnimIndex, u.indexAfter);
        EXPECT_EQ(unit->currentAbility.get(), u.ability);
    }
    unit->currentAnimIndex = 9; // past both lists: 9 mod 3 is 0
    unit->UseAbility(B);
    EXPECT_EQ(unit->anim->currentStateName(), "d1");
}

// The unit has no current ability, so only the hiding of held objects is visible. With one entry
// in the list, 0 is the only valid index: -1 and 5 must leave the object shown, 0 hides it, and
// the next state change shows it again.
TEST_F(UnitStatesTest, ReleaseEventsWithoutAbilityOrWithBadIndexAreHarmless) {
    EntityController* unit = Spawn(MakeUnitInfo("u", UnitType::Passive, 100), 0, {0, 0, 0});
    auto* held = engine::GameObject::Create("Held", unit->transform());
    unit->hideSpawnAbilities.emplace_back(held);
    unit->OnAbilitySpawn(-1);
    unit->OnAbilitySpawn(5);
    EXPECT_TRUE(held->activeSelf());
    unit->OnAbilitySpawn(0);
    EXPECT_FALSE(held->activeSelf());
    unit->SwitchState(EntityState::Idle);
    EXPECT_TRUE(held->activeSelf());
}

// The value 9 is not a declared unit type. No frame is stepped, so the single error must come from
// the spawn itself, and the capture has to exist before it.
TEST_F(UnitStatesTest, InvalidUnitTypeLogsAndKeepsState) {
    engine::LogCapture log;
    UnitInfo info = MakeUnitInfo("u", static_cast<UnitType>(9), 100);
    EntityController* unit = Spawn(info, 0, {0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid case!"), 1);
    EXPECT_EQ(unit->currentState, EntityState::Idle);
}

} // namespace
