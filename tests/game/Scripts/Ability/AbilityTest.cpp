// Abilities and their instances through the real frame loop: release counts and poses, projectiles that end
// at their range and are reused, lingering areas, hit filtering and sticking, the arc.
#include <cmath>

#include "../Unit/BattleFixture.h"
#include "Scripts/Level/LevelMap.h"
#include "engine/log/Debug.h"
#include "engine/physics/SphereCollider.h"

using namespace gametest;

namespace {

// Adds what a release needs besides the units: a player base and a level map, which serve as
// parents for the spawned instances.
class AbilityTest : public BattleFixture {
protected:
    EntityController* playerBase = nullptr;
    LevelMap* map = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        UnitOptions o;
        // The base gets no body parts, so there is nothing on it for an ability to hit, and it
        // stands 50 units behind the origin where the tests take place.
        o.parts.clear();
        playerBase = Spawn(MakeUnitInfo("base", UnitType::Base, 1000), 0, {0, 0, -50}, o);
        gm->currentBase.Reset(playerBase);
        engine::GameObject* mapObject = engine::GameObject::Create("Map");
        map = mapObject->AddComponent<LevelMap>();
        gm->currentMap.Reset(map);
    }

    // An ended instance is switched off and kept for reuse, not destroyed, so the length of the
    // list says nothing about how many are still running.
    int ActiveInstances() const {
        int n = 0;
        for (const auto& ref : gm->currentAbilityInstances)
            if (ref && ref->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(AbilityTest, EffectRowsAreOwnCopiesMatchedExactly) {
    // Ids are compared with case: "a" takes the first and third rows and leaves "A" out. The
    // effect type plays no part in the match.
    data->effects = {MakeEffect("a", EffectType::PhysicalHit, 5), MakeEffect("A", EffectType::PhysicalHit, 7),
                     MakeEffect("a", EffectType::MagicalHit, 3)};
    Ability one(nullptr, MakeAbilityInfo("a", TargetType::Enemy, 1), gm);
    Ability two(nullptr, MakeAbilityInfo("a", TargetType::Enemy, 1), gm);
    ASSERT_EQ(one.currentEffects.size(), 2u);
    EXPECT_EQ(one.baseEffects.size(), 2u);
    // One write checks three separations: from the other ability, from this ability's own base
    // rows and from the shared table. All three must still read 5.
    one.currentEffects[0].mod.value = 99;
    EXPECT_EQ(two.currentEffects[0].mod.value, 5.0f);
    EXPECT_EQ(one.baseEffects[0].mod.value, 5.0f);
    EXPECT_EQ(data->effects[0].mod.value, 5.0f);
    EXPECT_EQ(one.timer, 0.0f);
}

TEST_F(AbilityTest, ReleaseCountsPosesAndParents) {
    struct Case {
        float instanceCount;
        bool multi;
        SpawnPosition position;
        int targets;
        int expected;
    };
    // A fractional count rounds up, as in a loop that runs while i < count: 2.5 gives 3. Zero and
    // negative counts give none. A multi-target release makes at most one instance per target, so
    // 3 with two targets gives 2, and a release at the target's position needs a target.
    const Case cases[] = {{0, false, SpawnPosition::Self, 3, 0},
                          {-1, false, SpawnPosition::Self, 3, 0},
                          {1, false, SpawnPosition::Self, 3, 1},
                          {2.5f, false, SpawnPosition::Self, 3, 3},
                          {2, false, SpawnPosition::TargetPosition, 0, 0},
                          {3, true, SpawnPosition::TargetPosition, 3, 3},
                          {3, true, SpawnPosition::Self, 2, 2},
                          {3, true, SpawnPosition::AttackPosition, 1, 1},
                          // Counts beyond an int stop at the spawn limit instead of looping for ever.
                          {2147483648.0f, true, SpawnPosition::Self, 2, 2},
                          {1e30f, true, SpawnPosition::Self, 1, 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case has its own ability id, so an instance ended in an earlier case is not picked
        // up again and the list grows by exactly the expected number.
        AbilityInfo info = MakeAbilityInfo("rel" + std::to_string(n++), TargetType::Enemy, 10);
        info.moveType = MoveType::None;
        info.hitbox = HitboxType::Collider;
        info.property = c.multi ? AbilityProperty::MultiTarget : AbilityProperty::None;
        info.spawnPosition = c.position;
        info.instanceCount = c.instanceCount;
        AddAbility(info, {});
        // The owner is on side 1, the enemy's, which decides the parent checked below.
        EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {info.id}), 1, {0, 0, 0});
        auto* attack = engine::GameObject::Create("Attack", owner->transform());
        // Raised and moved forward, so that a spawn at the attack point cannot be mistaken for one
        // at the owner's own position.
        attack->transform().SetLocalPosition({0, 1.5f, 0.5f});
        owner->attackTrans.Reset(attack);
        Ability& ability = *owner->abilities[0];
        std::vector<EntityController*> targets;
        for (int t = 0; t < c.targets; ++t)
            targets.push_back(
                Spawn(MakeUnitInfo("t", UnitType::Passive, 10), 0, {float(t + 1), 0, 5}, {}, false));
        ability.currentTargets = targets;
        // Earlier cases leave entries in the list, so the check counts the growth and the loop
        // below starts at this index.
        const size_t before = gm->currentAbilityInstances.size();
        ability.SpawnInstance();
        ASSERT_EQ(gm->currentAbilityInstances.size() - before, static_cast<size_t>(c.expected));
        for (int i = 0; i < c.expected; ++i) {
            AbilityBehaviour* instance = gm->currentAbilityInstances[before + i].get();
            // A multi-target release gives instance i the target i; otherwise they all share the
            // first target, or have none.
            EntityController* aimed = c.multi ? targets[i] : (targets.empty() ? nullptr : targets[0]);
            EXPECT_EQ(instance->originalTarget.get(), aimed);
            EXPECT_EQ(instance->owner.get(), owner);
            EXPECT_EQ(instance->ability.get(), &ability);
            glm::vec3 expectedPosition = owner->transform()->position();
            // The target cannot be null here: the one case at the target's position with no
            // targets expects no instance, so this loop does not run for it.
            if (c.position == SpawnPosition::TargetPosition)
                expectedPosition = aimed->transform()->position();
            if (c.position == SpawnPosition::AttackPosition)
                expectedPosition = attack->transform().position();
            EXPECT_EQ(instance->transform()->position(), expectedPosition);
            // Multi-target instances spawned at the owner hang under the map; the other
            // combinations go under the base.
            engine::Transform* parent = instance->transform()->parent();
            EXPECT_EQ(parent, c.multi && c.position == SpawnPosition::Self ? map->transform()
                                                                           : playerBase->transform())
                << "an enemy's instances go under the player's base";
        }
        for (const auto& ref : gm->currentAbilityInstances) ref->gameObject()->SetActive(false);
        // An ended instance is detached from its parent a frame later, so this frame lets that
        // happen before the next case.
        Step(1);
    }
}

TEST_F(AbilityTest, ProjectileEndsAtItsRangeAndIsReusedByTheNextRelease) {
    AbilityInfo bolt = MakeAbilityInfo("bolt", TargetType::Enemy, 5.0f);
    bolt.moveType = MoveType::Forward;
    bolt.hitbox = HitboxType::Collider;
    bolt.spawnPosition = SpawnPosition::Self;
    // Contact would end it too, but nobody stands in its way, so the range is what stops it.
    bolt.property = AbilityProperty::DestroyOnMaxRange | AbilityProperty::DestroyOnContact;
    bolt.speed = 10.0f;
    AddAbility(bolt, {MakeEffect("bolt", EffectType::PhysicalHit, 1)});
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"bolt"}), 0, {0, 0, 0});
    owner->abilities[0]->SpawnInstance();
    ASSERT_EQ(gm->currentAbilityInstances.size(), 1u);
    AbilityBehaviour* instance = gm->currentAbilityInstances[0].get();
    glm::vec3 last = instance->transform()->position();
    int frames = 0;
    // At speed 10 the range of 5 takes half a second; the frame limit keeps a projectile that does
    // not end from hanging the test.
    while (instance->gameObject()->activeSelf() && frames++ < 120) {
        // Taken before each step, so after the loop it holds the position one frame before the
        // end.
        last = instance->transform()->position();
        Step(1);
    }
    EXPECT_FALSE(instance->gameObject()->activeSelf());
    const float travelled = glm::length(instance->transform()->position() - glm::vec3(0.0f));
    // The two checks together pin the moment: the end comes in the first frame that reaches the
    // range, with the position at or just past 5 and the one before it still short.
    EXPECT_GE(travelled, 5.0f);
    EXPECT_LT(glm::length(last), 5.0f);
    EXPECT_NEAR(instance->transform()->position().z, travelled, 1e-4f)
        << "straight along the owner's forward";
    Step(1);
    EXPECT_EQ(instance->transform()->parent(), nullptr) << "detached a frame after it ended";
    owner->abilities[0]->SpawnInstance();
    // The count is still 1 and the old pointer is active again, so the second release took the
    // same object, moved it back to the owner and cleared its state.
    ASSERT_EQ(gm->currentAbilityInstances.size(), 1u);
    EXPECT_TRUE(instance->gameObject()->activeSelf());
    EXPECT_EQ(instance->transform()->position(), owner->transform()->position());
    EXPECT_FALSE(instance->isStucking);
}

TEST_F(AbilityTest, LingeringAreaHitsEveryFrame) {
    AbilityInfo area = MakeAbilityInfo("area", TargetType::Enemy, 10.0f);
    area.moveType = MoveType::None;
    area.hitbox = HitboxType::Collider;
    // Without an end on contact the area stays and hits again each frame for as long as the enemy
    // is inside.
    area.property = AbilityProperty::None;
    AddAbility(
        area, {MakeEffect("area", EffectType::PhysicalHit, 1)},
        R"({"name": "area", "layer": 10, "components": [{"type": "AbilityBehaviour", "hitboxShape": "Sphere", "halfExtent": [1.5, 1.5, 1.5]}]})");
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"area"}), 0, {0, 0, 0});
    // The ally stands half a unit from the enemy, well within the sphere's reach of 1.5, so its
    // full hp comes from the check of sides and not from distance.
    EntityController* ally = Spawn(MakeUnitInfo("ally", UnitType::Passive, 100), 0, {3.5f, 0, 0});
    EntityController* enemy = Spawn(MakeUnitInfo("e", UnitType::Passive, 100), 1, {3, 0, 0});
    owner->abilities[0]->currentTargets = {enemy};
    owner->abilities[0]->SpawnInstance();
    // The first frames let the area get going; the count of hits starts from the hp read after
    // them.
    Step(2);
    float hp = enemy->currentInfo.hp;
    for (int f = 0; f < 5; ++f) {
        Step(1);
        // Exactly one hit of 1 per frame: neither a skipped frame nor a double hit would pass.
        EXPECT_FLOAT_EQ(enemy->currentInfo.hp, hp - 1.0f);
        hp = enemy->currentInfo.hp;
    }
    EXPECT_FLOAT_EQ(ally->currentInfo.hp, 100.0f) << "allies are passed over";
    EXPECT_EQ(ActiveInstances(), 1);
}

TEST_F(AbilityTest, ContactHitsEveryUnitFoundThenEndsAndDeadUnitsArePassedOver) {
    AbilityInfo burst = MakeAbilityInfo("burst", TargetType::Enemy, 10.0f);
    burst.moveType = MoveType::None;
    burst.hitbox = HitboxType::Collider;
    burst.property = AbilityProperty::DestroyOnContact;
    AddAbility(
        burst, {MakeEffect("burst", EffectType::PhysicalHit, 10)},
        R"({"name": "burst", "components": [{"type": "AbilityBehaviour", "hitboxShape": "Box", "halfExtent": [3, 2, 1]}]})");
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"burst"}), 0, {0, 0, -20});
    UnitOptions twoParts;
    // Both parts are on the same spot of the ground at heights 0.5 and 1.5, inside the box, and
    // each part counts as a hit of its own.
    twoParts.parts = {{0, 0.5f, 0}, {0, 1.5f, 0}};
    EntityController* a = Spawn(MakeUnitInfo("a", UnitType::Passive, 100), 1, {-1.5f, 0, 0}, twoParts);
    EntityController* b = Spawn(MakeUnitInfo("b", UnitType::Passive, 15), 1, {1.5f, 0, 0}, twoParts);
    EntityController* dead = Spawn(MakeUnitInfo("d", UnitType::Passive, 100), 1, {0, 0, 0});
    // Marked dead by hand with its hp left at 100, so any hit that got through would show.
    dead->isDead = true;
    // The dead unit serves as the aim point: the box lands at the origin and reaches 3 units to
    // each side, over a at -1.5 and b at 1.5. The owner, 20 units away, is out of it.
    owner->abilities[0]->currentTargets = {dead};
    owner->abilities[0]->SpawnInstance();
    Step(2);
    EXPECT_FLOAT_EQ(a->currentInfo.hp, 80.0f) << "two parts inside: two hits";
    EXPECT_TRUE(b->isDead) << "the first part's hit kills; the second part is passed over";
    // Damage is taken off in full, so hp ends at -5 and is not held at zero.
    EXPECT_FLOAT_EQ(b->currentInfo.hp, 5.0f - 10.0f);
    EXPECT_FLOAT_EQ(dead->currentInfo.hp, 100.0f);
    // The burst ended on contact, yet both a and b were hit, so the end waits until the units
    // found in that check have been dealt with.
    EXPECT_EQ(ActiveInstances(), 0);
}

TEST_F(AbilityTest, StuckToSceneryFreezesTheInstance) {
    AbilityInfo spear = MakeAbilityInfo("spear", TargetType::Enemy, 50.0f);
    spear.moveType = MoveType::Forward;
    spear.speed = 6.0f;
    spear.hitbox = HitboxType::Collider;
    spear.spawnPosition = SpawnPosition::Self;
    // The range of 50 cannot end it within the two seconds run here, as speed 6 covers 12 units at
    // most.
    spear.property = AbilityProperty::StuckToEnviroment | AbilityProperty::DestroyOnMaxRange;
    AddAbility(spear, {});
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"spear"}), 0, {0, 0, 0});
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The layer is what makes the wall count as scenery; it is a plain object with a collider and
    // no unit.
    wall->layer = kGroundLayer;
    wall->transform().SetPosition({0, 0, 3});
    // The near face is at 3 - 0.25 = 2.75, which speed 6 reaches in under half a second, well
    // inside the first RunFor.
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.5f};
    owner->abilities[0]->SpawnInstance();
    AbilityBehaviour* instance = gm->currentAbilityInstances[0].get();
    RunFor(1.0f);
    EXPECT_TRUE(instance->isStucking);
    // The instance becomes a child of what it hit, and would move along with it.
    EXPECT_EQ(instance->transform()->parent(), &wall->transform());
    const glm::vec3 at = instance->transform()->position();
    RunFor(1.0f);
    // The comparison is exact on purpose: a stuck instance must not move at all, not even
    // slightly.
    EXPECT_EQ(instance->transform()->position(), at);
    EXPECT_TRUE(instance->gameObject()->activeSelf());
}

TEST_F(AbilityTest, MissingTargetsAndDegenerateArcsNeverCrash) {
    // Each instance must keep a sane course: a homing shot without a target ends at once; an arc with no
    // horizontal run climbs straight up at three times its speed; an arc released with no target aims one
    // unit ahead and travels forward. Every one of them ends at its range.
    constexpr float kSpeed = 5.0f, kRange = 6.0f;
    struct Case {
        MoveType move;
        glm::vec3 targetOffset;
        // Tells a target at offset zero from no target at all, since the two lead to different
        // courses.
        bool withTarget;
        glm::vec3
            velocity; // over the first frames; the forward arc's climb slows, so only its rise is checked
    };
    // The second and third cases put the target straight above the owner and right on top of it,
    // so the horizontal distance is zero in both. The last has no target, and its expected z speed
    // is the plain speed along forward.
    const Case cases[] = {{MoveType::ToTarget, {0, 0, 0}, false, {0, 0, 0}},
                          {MoveType::Arc, {0, 5, 0}, true, {0, 3 * kSpeed, 0}},
                          {MoveType::Arc, {0, 0, 0}, true, {0, 3 * kSpeed, 0}},
                          {MoveType::Arc, {0, 0, 0}, false, {0, 0, kSpeed}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        AbilityInfo info = MakeAbilityInfo("m" + std::to_string(n++), TargetType::Enemy, kRange);
        info.moveType = c.move;
        info.hitbox = HitboxType::SingleTarget;
        info.spawnPosition = SpawnPosition::Self;
        info.property = AbilityProperty::DestroyOnMaxRange;
        info.speed = kSpeed;
        AddAbility(info, {});
        EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {info.id}), 0, {0, 0, 0});
        EntityController* target = nullptr;
        if (c.withTarget) {
            target = Spawn(MakeUnitInfo("t", UnitType::Passive, 10), 1, c.targetOffset, {}, false);
            owner->abilities[0]->currentTargets = {target};
        }
        owner->abilities[0]->SpawnInstance();
        // Instances of the earlier cases may still be listed, and the newest one is at the end.
        AbilityBehaviour* instance = gm->currentAbilityInstances.back().get();
        const glm::vec3 start = instance->transform()->position();
        // Destroyed right after the release, so the instance has to fly without its target from
        // its first frame on.
        if (target) engine::GameObject::Destroy(target->gameObject()); // gone: treated as dead
        Step(10);
        if (c.move == MoveType::ToTarget) {
            EXPECT_FALSE(instance->gameObject()->activeSelf()) << "a homing shot without a target ends";
            // There is no flight left to check; the remaining cases must still be under way after
            // ten frames.
            continue;
        }
        ASSERT_TRUE(instance->gameObject()->activeSelf());
        const glm::vec3 p = instance->transform()->position();
        // The straight climb is steady at 3 * 5 = 15 units a second, so position after ten frames
        // is just speed times time.
        const glm::vec3 expected = start + c.velocity * (10 * kDt);
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
        if (c.withTarget)
            EXPECT_NEAR(p.y, expected.y, 1e-4f);
        else
            EXPECT_GT(p.y, start.y + 0.5f) << "an arc rises first";
        const glm::quat q = instance->transform()->rotation();
        // Turning toward a direction of zero length would give NaN, which then spreads into the
        // transform, so the rotation is checked component by component.
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        // Ample time for the range of 6: the climb at 15 units a second needs 0.4 seconds, and the
        // forward arc covers that distance along z alone in 1.2.
        RunFor(3.0f);
        EXPECT_FALSE(instance->gameObject()->activeSelf()) << "the instance ends at its range";
    }
}

TEST_F(AbilityTest, ArcRisesThenFallsTowardItsTarget) {
    AbilityInfo lob = MakeAbilityInfo("lob", TargetType::Enemy, 100.0f);
    lob.moveType = MoveType::Arc;
    lob.hitbox = HitboxType::SingleTarget;
    lob.spawnPosition = SpawnPosition::Self;
    lob.speed = 4.0f;
    AddAbility(lob, {MakeEffect("lob", EffectType::PhysicalHit, 1)});
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"lob"}), 0, {0, 0, 0});
    // The target is 8 units ahead at the owner's own height, so the arc is symmetric, with its top
    // at z 4 and its end back near y 0.
    EntityController* target = Spawn(MakeUnitInfo("t", UnitType::Passive, 10), 1, {0, 0, 8}, {}, false);
    owner->abilities[0]->currentTargets = {target};
    owner->abilities[0]->SpawnInstance();
    AbilityBehaviour* instance = gm->currentAbilityInstances.back().get();
    float peak = 0.0f, zAtPeak = 0.0f;
    // Runs until the lob has passed the target's z, about two seconds at speed 4; the frame count
    // is a limit in case it does not get there.
    for (int f = 0; f < 60 * 3 && instance->transform()->position().z < 8.0f; ++f) {
        Step(1);
        const glm::vec3 p = instance->transform()->position();
        // Keeps the highest sample and its z. Positions are seen once a frame, so the true top may
        // lie between two samples, hence the tolerance of 0.2 below.
        if (p.y > peak) {
            peak = p.y;
            zAtPeak = p.z;
        }
    }
    EXPECT_NEAR(zAtPeak, 4.0f, 0.2f) << "the top is half way";
    EXPECT_GT(peak, 1.0f);
    // The loop stops in the first frame at or past the target, which may be slightly lower than
    // its exact height, so half a unit is allowed.
    EXPECT_NEAR(instance->transform()->position().y, 0.0f, 0.5f);
}

TEST_F(AbilityTest, InvalidEnumsLogTheirMessages) {
    AbilityInfo info = MakeAbilityInfo("bad", TargetType::Enemy, 10.0f);
    info.spawnPosition = static_cast<SpawnPosition>(7);
    // Two instances are asked for, and the position is chosen for each, so the error appears twice
    // and nothing is spawned.
    info.instanceCount = 2;
    AddAbility(info, {});
    EntityController* owner = Spawn(MakeUnitInfo("o", UnitType::Passive, 10, {"bad"}), 0, {0, 0, 0});
    engine::LogCapture log;
    owner->abilities[0]->SpawnInstance();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid default case"), 2);
    EXPECT_TRUE(gm->currentAbilityInstances.empty());

    AbilityInfo moving = MakeAbilityInfo("moving", TargetType::Enemy, 10.0f);
    // The spawn position is valid this time, so an instance exists and the bad values are met in
    // its per-frame update.
    moving.spawnPosition = SpawnPosition::Self;
    moving.moveType = static_cast<MoveType>(9);
    moving.hitbox = static_cast<HitboxType>(4);
    AddAbility(moving, {});
    EntityController* other = Spawn(MakeUnitInfo("o2", UnitType::Passive, 10, {"moving"}), 0, {5, 0, 0});
    other->abilities[0]->SpawnInstance();
    // Cleared after the release, so the count covers one frame: one error for the movement and one
    // for the hitbox.
    log.Clear();
    Step(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid default case!"), 2);
}

} // namespace
