/*
 * Tests the rules by which effects change numbers, from the inside out: one modifier on one float,
 * then an effect on a unit record, on the rows of an ability, and on a record together with its
 * list of abilities. Most tests run a table of cases and build fresh data for each, so cases do
 * not influence one another. A log capture per case checks the error messages as well, since an
 * invalid type must leave the values alone and report a fixed number of errors. The last tests
 * cover which targets an ability may hit and how flag sets and layer masks overlap.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The id matters only where a test compares whole rows, so the default serves for the rest.
Effect MakeEffect(EffectType type, float value, ModifierType modType, std::string id = "e") {
    return Effect{std::move(id), type, Modifier{value, modType}};
}

// The base value matters to percentages alone: 150 + 0.25 * 200 = 200. The flat rows pass 999 so
// that any use of the base would stand out. An invalid type keeps the current value and logs one
// error.
TEST(ApplyModTest, EachModifierTypeAndTheInvalidOnes) {
    struct Case {
        const char* name;
        float current;
        Modifier mod;
        float base;
        float expected;
        int invalidLogs;
    } cases[] = {
        {"flat adds", 50, {10, ModifierType::Flat}, 999, 60, 0},
        {"flat negative subtracts", 50, {-10, ModifierType::Flat}, 999, 40, 0},
        {"percentage is a fraction of the base", 150, {0.25f, ModifierType::Percentage}, 200, 200, 0},
        {"override replaces", 150, {30, ModifierType::Override}, 200, 30, 0},
        {"type 3 is invalid", 150, {30, static_cast<ModifierType>(3)}, 200, 150, 1},
        {"type -1 is invalid", 150, {30, static_cast<ModifierType>(-1)}, 200, 150, 1},
    };
    for (const auto& c : cases) {
        LogCapture log;
        float value = c.current;
        Utils::ApplyMod(value, c.mod, c.base);
        EXPECT_EQ(value, c.expected) << c.name;
        // The first count checks the wording and the second the total, so an extra error with a
        // different text is noticed too.
        EXPECT_EQ(log.Count(LogLevel::Error, "Invalid!"), c.invalidLogs) << c.name;
        EXPECT_EQ(log.CountErrors(), c.invalidLogs) << c.name;
    }
}

// 0.1f is slightly more than 0.1, so the exact product is slightly more than 20. Rounded to float
// it becomes 20 and the sum lands just below 21.3; in double the excess survives and tips the
// result to the next float up.
TEST(ApplyModTest, PercentageRoundsTheProductToFloatBeforeTheSum) {
    const float value = 0.1f, base = 200.0f, current = 1.3f;
    const float product = value * base;
    const float floatPath = product + current;
    const float doublePath = static_cast<float>(static_cast<double>(value) * base + current);
    // Guards the test itself: if both orders gave the same float, the final check would prove
    // nothing.
    ASSERT_NE(floatPath, doublePath) << "the case must tell the two orders apart";
    float result = current;
    Utils::ApplyMod(result, Modifier{value, ModifierType::Percentage}, base);
    EXPECT_EQ(result, floatPath);
}

// Names the one field of a record that a case expects to change; None stands for no change.
enum class Field { Hp, SpawnCap, Capacity, None };

// Returns a reference so the caller can write the expected value straight into a record.
float& FieldOf(UnitInfo& info, Field field) {
    switch (field) {
    case Field::Hp:
        return info.hp;
    case Field::SpawnCap:
        return info.spawnCap;
    case Field::Capacity:
        return info.capacity;
    case Field::None:
        break;
    }
    // Static because the reference has to outlive the call. For None the write lands here and the
    // record stays as it was; nothing reads the value back.
    static float unused;
    return unused;
}

// Every number that a percentage can draw on differs from the base record, so taking it from the
// wrong one shows. A 25% hit is 50 from maxHp 200 here but would be 250 from the 1000 of the base
// record.
UnitInfo CurrentRecord() {
    UnitInfo info;
    info.id = "unit1";
    info.hp = 150;
    info.maxHp = 200;
    info.spawnCap = 6;
    info.capacity = 12;
    info.moveSpeed = 3;
    info.armor = 4;
    info.abilities = {"a"};
    return info;
}
UnitInfo BaseRecord() {
    UnitInfo info = CurrentRecord();
    info.hp = 999;
    info.maxHp = 1000;
    info.spawnCap = 4;
    info.capacity = 10;
    return info;
}

// Hits apply the negated value, so 25% gives 150 - 50 = 100 and an override of 30 sets -30. Hits
// and heals take percentages of the current maxHp, while spawn cap and capacity take them of the
// base record: 6 + 0.5 * 4 = 8 and 12 + 0.5 * 10 = 17.
TEST(RecordRuleTest, EveryEffectTypeWithEveryModifierTypeOnTheFieldItTouches) {
    using ET = EffectType;
    using MT = ModifierType;
    struct Case {
        const char* name;
        Effect effect;
        Field field;
        // The value the named field must have afterwards; it has no effect when the field is None.
        float expected;
        const char* error; // the one error logged, or null
    } cases[] = {
        {"physical flat hit subtracts", MakeEffect(ET::PhysicalHit, 10, MT::Flat), Field::Hp, 140, nullptr},
        {"physical percentage hit of current maxHp", MakeEffect(ET::PhysicalHit, 0.25f, MT::Percentage),
         Field::Hp, 100, nullptr},
        {"physical override hit sets -v", MakeEffect(ET::PhysicalHit, 30, MT::Override), Field::Hp, -30,
         nullptr},
        {"magical flat hit", MakeEffect(ET::MagicalHit, 10, MT::Flat), Field::Hp, 140, nullptr},
        {"magical percentage hit", MakeEffect(ET::MagicalHit, 0.25f, MT::Percentage), Field::Hp, 100,
         nullptr},
        {"magical override hit", MakeEffect(ET::MagicalHit, 30, MT::Override), Field::Hp, -30, nullptr},
        {"override hit of 0 gives -0", MakeEffect(ET::MagicalHit, 0, MT::Override), Field::Hp, -0.0f,
         nullptr},
        {"flat heal", MakeEffect(ET::Heal, 30, MT::Flat), Field::Hp, 180, nullptr},
        {"percentage heal is not clamped", MakeEffect(ET::Heal, 0.5f, MT::Percentage), Field::Hp, 250,
         nullptr},
        {"override heal sets v", MakeEffect(ET::Heal, 30, MT::Override), Field::Hp, 30, nullptr},
        {"flat spawn cap", MakeEffect(ET::SpawnCap, 2, MT::Flat), Field::SpawnCap, 8, nullptr},
        {"percentage spawn cap of the base record", MakeEffect(ET::SpawnCap, 0.5f, MT::Percentage),
         Field::SpawnCap, 8, nullptr},
        {"override spawn cap", MakeEffect(ET::SpawnCap, 3, MT::Override), Field::SpawnCap, 3, nullptr},
        {"flat capacity", MakeEffect(ET::Capacity, 5, MT::Flat), Field::Capacity, 17, nullptr},
        {"percentage capacity of the base record", MakeEffect(ET::Capacity, 0.5f, MT::Percentage),
         Field::Capacity, 17, nullptr},
        {"override capacity", MakeEffect(ET::Capacity, 20, MT::Override), Field::Capacity, 20, nullptr},
        {"capacity with modifier type 3", MakeEffect(ET::Capacity, 5, static_cast<MT>(3)), Field::Capacity,
         12, "Invalid!"},
        {"heal with modifier type 7", MakeEffect(ET::Heal, 5, static_cast<MT>(7)), Field::Hp, 150,
         "Invalid!"},
        {"terminator is silent", MakeEffect(ET::UnitInfoTerminator, 5, MT::Flat), Field::None, 0, nullptr},
        {"ability physical damage leaves the record", MakeEffect(ET::AbilityPhysicalDamage, 5, MT::Flat),
         Field::None, 0, nullptr},
        {"ability magical damage leaves the record", MakeEffect(ET::AbilityMagicalDamage, 5, MT::Override),
         Field::None, 0, nullptr},
        {"type 9 is silent", MakeEffect(static_cast<ET>(9), 5, MT::Flat), Field::None, 0, nullptr},
        {"type -1 is logged with its number", MakeEffect(static_cast<ET>(-1), 5, MT::Flat), Field::None, 0,
         "Invalid case! -1"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        UnitInfo current = CurrentRecord();
        // The expected record starts as an equal copy and differs in one field, so the comparison
        // below also catches a change to a field the effect should not touch.
        UnitInfo expected = CurrentRecord();
        FieldOf(expected, c.field) = c.expected;
        Utils::ApplyEffect(current, c.effect, BaseRecord());
        // The whole record as text: every other field unchanged, and -0 told from 0.
        EXPECT_EQ(engine::ToJsonText(current), engine::ToJsonText(expected)) << c.name;
        // An error that a case does not announce fails it, even when the record is right.
        EXPECT_EQ(log.CountErrors(), c.error ? 1 : 0) << c.name;
        if (c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.name;
        }
    }
}

TEST(RecordRuleTest, SpawnCapPercentagesDoNotCompoundButHitPercentagesFollowCurrentMaxHp) {
    UnitInfo current = CurrentRecord();
    const Effect cap = MakeEffect(EffectType::SpawnCap, 0.5f, ModifierType::Percentage);
    // Each call adds half of the base record's 4. Taking half of the current value instead would
    // give 9 and then 13.5.
    Utils::ApplyEffect(current, cap, BaseRecord());
    Utils::ApplyEffect(current, cap, BaseRecord());
    EXPECT_EQ(current.spawnCap, 10.0f) << "6 + 2 + 2: the base record's 4 both times";

    // The record may be its own base: the base value is taken before the change.
    UnitInfo self = CurrentRecord();
    Utils::ApplyEffect(self, cap, self);
    // 6 + 0.5 * 6 = 9, with the 6 read before it is overwritten.
    EXPECT_EQ(self.spawnCap, 9.0f);

    UnitInfo hit = CurrentRecord();
    hit.maxHp = 100;
    hit.hp = 90;
    // 90 + 0.5 * 100 = 140, which may exceed maxHp. With the base record's 1000 it would be 590.
    Utils::ApplyEffect(hit, MakeEffect(EffectType::Heal, 0.5f, ModifierType::Percentage), BaseRecord());
    EXPECT_EQ(hit.hp, 140.0f) << "current maxHp 100, not the base record's 1000";
}

// Without separate base rows the base starts as a copy of the current rows. That copy has to be
// made before rows is moved from on the next line.
std::shared_ptr<Ability> MakeAbility(std::vector<Effect> rows, std::vector<Effect> baseRows = {}) {
    auto ability = std::make_shared<Ability>();
    ability->currentInfo.id = ability->baseInfo.id = "a";
    ability->baseEffects = baseRows.empty() ? rows : std::move(baseRows);
    ability->currentEffects = std::move(rows);
    return ability;
}

// Collects just the modifier values in row order, so a whole ability can be compared in one check.
std::vector<float> Values(const Ability& ability) {
    std::vector<float> values;
    for (const auto& row : ability.currentEffects) values.push_back(row.mod.value);
    return values;
}

TEST(AbilityRuleTest, DamageEffectsChangeOnlyTheirHitRowsOnMixedRows) {
    using ET = EffectType;
    using MT = ModifierType;
    // Holds every kind of row the rule must tell apart: two physical hits, one magical hit and a
    // heal that neither damage type may touch. The last hit is itself a percentage row, to show
    // that its value is changed like that of a flat one.
    const std::vector<Effect> mixed = {
        MakeEffect(ET::PhysicalHit, 10, MT::Flat, "a"), MakeEffect(ET::MagicalHit, 5, MT::Flat, "a"),
        MakeEffect(ET::Heal, 3, MT::Flat, "a"), MakeEffect(ET::PhysicalHit, 20, MT::Percentage, "a")};
    struct Case {
        const char* name;
        Effect effect;
        std::vector<float> expected;
        // Type 8 reaches every row before it is rejected, so four rows give four messages.
        // Negative types are passed over silently here.
        int invalidLogs;
    } cases[] = {
        {"physical percentage of each row's base",
         MakeEffect(ET::AbilityPhysicalDamage, 0.2f, MT::Percentage),
         {12, 5, 3, 24},
         0},
        {"physical flat", MakeEffect(ET::AbilityPhysicalDamage, -4, MT::Flat), {6, 5, 3, 16}, 0},
        {"magical override", MakeEffect(ET::AbilityMagicalDamage, 7, MT::Override), {10, 7, 3, 20}, 0},
        {"magical flat", MakeEffect(ET::AbilityMagicalDamage, 2, MT::Flat), {10, 7, 3, 20}, 0},
        {"record types are ignored", MakeEffect(ET::PhysicalHit, 9, MT::Flat), {10, 5, 3, 20}, 0},
        {"heal is ignored", MakeEffect(ET::Heal, 9, MT::Override), {10, 5, 3, 20}, 0},
        {"terminator is ignored", MakeEffect(ET::UnitInfoTerminator, 9, MT::Flat), {10, 5, 3, 20}, 0},
        {"negative types are ignored", MakeEffect(static_cast<ET>(-3), 9, MT::Flat), {10, 5, 3, 20}, 0},
        {"type 8 logs once per row", MakeEffect(static_cast<ET>(8), 9, MT::Flat), {10, 5, 3, 20}, 4},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // A new ability for each case, with base rows equal to the mixed rows. The 20% case
        // therefore gives 10 + 2 = 12 and 20 + 4 = 24, each from its own row.
        auto ability = MakeAbility(mixed);
        Utils::ApplyEffect(*ability, c.effect);
        EXPECT_EQ(Values(*ability), c.expected) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error, "Invalid case! 8"), c.invalidLogs) << c.name;
        EXPECT_EQ(log.CountErrors(), c.invalidLogs) << c.name;
        for (size_t i = 0; i < mixed.size(); ++i) {
            EXPECT_EQ(ability->currentEffects[i].id, mixed[i].id);
            EXPECT_EQ(ability->currentEffects[i].type, mixed[i].type);
            EXPECT_EQ(ability->currentEffects[i].mod.type, mixed[i].mod.type) << "only the value changes";
        }
        // Percentages are taken from these rows, so a change here would make repeated effects
        // compound.
        EXPECT_EQ(engine::ToJsonText(ability->baseEffects), engine::ToJsonText(mixed))
            << "base rows never change";
    }
}

// The current value starts at 12 and the base at 10 to separate the two. Each boost adds 0.2 * 10
// = 2, giving 14 and then 16; working from the current value would already give 14.4 after the
// first.
TEST(AbilityRuleTest, RepeatedPercentagesAddTheSameAmountFromTheBaseRow) {
    auto ability = MakeAbility({MakeEffect(EffectType::PhysicalHit, 12, ModifierType::Flat)},
                               {MakeEffect(EffectType::PhysicalHit, 10, ModifierType::Flat)});
    const Effect boost = MakeEffect(EffectType::AbilityPhysicalDamage, 0.2f, ModifierType::Percentage);
    Utils::ApplyEffect(*ability, boost);
    EXPECT_EQ(Values(*ability), std::vector<float>{14});
    Utils::ApplyEffect(*ability, boost);
    EXPECT_EQ(Values(*ability), std::vector<float>{16});
}

// The modifier is only looked at on rows the effect matches. The physical row in the middle is
// skipped before that point, so it adds no message of its own.
TEST(AbilityRuleTest, InvalidModifierOnAMatchingRowLogsAndKeepsIt) {
    LogCapture log;
    auto ability = MakeAbility({MakeEffect(EffectType::MagicalHit, 5, ModifierType::Flat),
                                MakeEffect(EffectType::PhysicalHit, 5, ModifierType::Flat),
                                MakeEffect(EffectType::MagicalHit, 6, ModifierType::Flat)});
    Utils::ApplyEffect(*ability,
                       MakeEffect(EffectType::AbilityMagicalDamage, 1, static_cast<ModifierType>(5)));
    EXPECT_EQ(Values(*ability), (std::vector<float>{5, 5, 6}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid!"), 2) << "once per magical row";
}

TEST(ListRuleTest, RecordThenEveryAbilityWithTheLoggingCountsOfEachType) {
    using ET = EffectType;
    using MT = ModifierType;
    // The list holds shared pointers, so copying one list for all cases would carry changes from
    // case to case. Each call builds new abilities instead: two of them with three rows each.
    auto makeAbilities = [] {
        std::vector<std::shared_ptr<Ability>> list;
        for (int i = 0; i < 2; ++i)
            list.push_back(
                MakeAbility({MakeEffect(ET::PhysicalHit, 10, MT::Flat),
                             MakeEffect(ET::MagicalHit, 5, MT::Flat), MakeEffect(ET::Heal, 3, MT::Flat)}));
        return list;
    };
    struct Case {
        const char* name;
        Effect effect;
        float hp;
        std::vector<float> abilityValues;
        // Null means that no error is expected, and errorCount must then be 0.
        const char* error;
        int errorCount;
    } cases[] = {
        {"a hit changes only the record",
         MakeEffect(ET::PhysicalHit, 10, MT::Flat),
         140,
         {10, 5, 3},
         nullptr,
         0},
        {"ability damage changes only the abilities",
         MakeEffect(ET::AbilityPhysicalDamage, 0.5f, MT::Percentage),
         150,
         {15, 5, 3},
         nullptr,
         0},
        {"the terminator changes nothing",
         MakeEffect(ET::UnitInfoTerminator, 1, MT::Flat),
         150,
         {10, 5, 3},
         nullptr,
         0},
        {"type 9: once per row of each ability",
         MakeEffect(static_cast<ET>(9), 1, MT::Flat),
         150,
         {10, 5, 3},
         "Invalid case! 9",
         6},
        {"type -1: once, from the record rule",
         MakeEffect(static_cast<ET>(-1), 1, MT::Flat),
         150,
         {10, 5, 3},
         "Invalid case! -1",
         1},
    };
    for (const auto& c : cases) {
        LogCapture log;
        UnitInfo info = CurrentRecord();
        auto abilities = makeAbilities();
        // The two rules log different types. The record rule ignores 9 and the ability rule
        // reports it for each row, 2 * 3 = 6 messages; for -1 the record rule reports once and the
        // ability rule stays silent.
        Utils::ApplyEffect(info, &abilities, c.effect, BaseRecord());
        EXPECT_EQ(info.hp, c.hp) << c.name;
        // Both abilities must change alike, which shows that the effect is not stopped after the
        // first.
        for (const auto& ability : abilities) EXPECT_EQ(Values(*ability), c.abilityValues) << c.name;
        EXPECT_EQ(log.CountErrors(), c.errorCount) << c.name;
        if (c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), c.errorCount) << c.name;
        }
    }

    LogCapture log;
    UnitInfo info = CurrentRecord();
    // A null list is allowed and leaves the abilities out: 150 - 20 = 130.
    Utils::ApplyEffect(info, nullptr, MakeEffect(ET::MagicalHit, 20, MT::Flat), BaseRecord());
    EXPECT_EQ(info.hp, 130.0f) << "no ability list: the record rule alone";
    std::vector<std::shared_ptr<Ability>> none;
    // Type 9 is reported per row only, so an empty list gives no message. The capture has been
    // running since before the previous call, so this also covers that one.
    Utils::ApplyEffect(info, &none, MakeEffect(static_cast<ET>(9), 1, MT::Flat), BaseRecord());
    EXPECT_EQ(log.CountErrors(), 0) << "no rows, no message";
}

// A resource counts as a resource before its team is looked at: the Enemy flag alone does not hit
// the enemy node, and the Resource flag hits the nodes of both teams. Allies leaves out the owner,
// who needs Self.
TEST(CanHitTest, EachTargetFlagAgainstEachKindOfTarget) {
    EntityController owner, ally, enemy, ownNode, enemyNode;
    owner.teamIndex = ally.teamIndex = ownNode.teamIndex = 0;
    enemy.teamIndex = enemyNode.teamIndex = 1;
    ownNode.isResource = enemyNode.isResource = true;
    // The order must match the columns of expected in the table below.
    const EntityController* targets[] = {&owner, &ally, &enemy, &ownNode, &enemyNode};
    using TT = TargetType;
    struct Case {
        const char* name;
        TargetType flags;
        bool expected[5]; // owner, ally, enemy, own node, enemy node
    } cases[] = {
        {"None", TT::None, {false, false, false, false, false}},
        {"Enemy", TT::Enemy, {false, false, true, false, false}},
        {"Allies", TT::Allies, {false, true, false, false, false}},
        {"Self", TT::Self, {true, false, false, false, false}},
        {"Resource", TT::Resource, {false, false, false, true, true}},
        {"Enemy|Resource", TT::Enemy | TT::Resource, {false, false, true, true, true}},
        {"Allies|Self", TT::Allies | TT::Self, {true, true, false, false, false}},
        {"all four", TT::Enemy | TT::Allies | TT::Self | TT::Resource, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        AbilityInfo info;
        info.targetType = c.flags;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Utils::CanHit(owner, *targets[i], info), c.expected[i]) << c.name << ", target " << i;
    }
    AbilityInfo enemyOnly;
    enemyOnly.targetType = TT::Enemy;
    // Set only after the table has run, so the cases above see a living enemy.
    enemy.isDead = true;
    EXPECT_TRUE(Utils::CanHit(owner, enemy, enemyOnly)) << "the dead flag is the caller's test";
    // The owner is recognised by being the same object, not by equal fields.
    EntityController twin; // same team and fields as the owner, but another unit
    AbilityInfo selfOnly;
    selfOnly.targetType = TT::Self;
    EXPECT_FALSE(Utils::CanHit(owner, twin, selfOnly)) << "Self means the same unit";
}

TEST(OverlapTest, FlagSetsShareABit) {
    // 5 is binary 101. It shares a bit with Self but none with Allies, so the result depends on
    // the single bits and not on the size of the number.
    EXPECT_FALSE(Utils::Overlap(static_cast<TargetType>(5), TargetType::Allies));
    EXPECT_TRUE(Utils::Overlap(static_cast<TargetType>(5), TargetType::Self));
    // None has no bits, so it overlaps nothing: not itself, and not the full set of 15 on the next
    // line.
    EXPECT_FALSE(Utils::Overlap(TargetType::None, TargetType::None));
    EXPECT_FALSE(Utils::Overlap(static_cast<TargetType>(15), TargetType::None));
    // 17 is 16 + 1, a set with a gap between its two bits.
    EXPECT_TRUE(Utils::Overlap(static_cast<AbilityProperty>(17), AbilityProperty::DestroyOnContact));
    EXPECT_FALSE(Utils::Overlap(static_cast<AbilityProperty>(17), AbilityProperty::MultiTarget));
    // 3 is 0011 and 8 is 1000, with nothing in common; 6 is 0110 and shares the second bit with 3.
    EXPECT_FALSE(Utils::Overlap(static_cast<UnitTag>(3), static_cast<UnitTag>(8)));
    EXPECT_TRUE(Utils::Overlap(static_cast<UnitTag>(3), static_cast<UnitTag>(6)));
    // Negative values are masked as their bits rather than rejected.
    EXPECT_TRUE(Utils::Overlap(static_cast<AbilityProperty>(-1), AbilityProperty::DestroyOnMaxRange));
    // Only the top bit is set, so the masked value is negative. The test must ask for not equal to
    // zero; asking for greater than zero would miss this overlap.
    EXPECT_TRUE(Utils::Overlap(static_cast<UnitTag>(INT32_MIN), static_cast<UnitTag>(INT32_MIN)));
    EXPECT_FALSE(Utils::Overlap(static_cast<UnitTag>(INT32_MIN), static_cast<UnitTag>(1)));
}

// The layer is reduced to 0 to 31 before it selects a bit, because shifting a 32-bit value by 32
// or more is undefined in C++. Layer 35 becomes 3, 64 becomes 0, and -1 becomes 31, the top bit.
TEST(OverlapTest, LayerMaskUsesTheLayerModulo32) {
    struct Case {
        uint32_t mask;
        int layer;
        bool expected;
    } cases[] = {
        {1u << 3, 3, true},   {1u << 3, 35, true},   {1u << 3, 4, false}, {0, 0, false},
        {1, 32, true},        {1, 64, true},         {2, 33, true},       {1u << 31, 31, true},
        {1u << 31, -1, true}, {1u << 31, 30, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::Overlap(c.mask, c.layer), c.expected) << "mask " << c.mask << " layer " << c.layer;
}

} // namespace
