/*
 * Pins down how single data records behave outside the full data file: negating a modifier,
 * turning enums into names and back, and writing records to JSON and reading them again. The
 * expected JSON is spelled out character by character for some records, so reordering, renaming or
 * retyping a field breaks these tests. The others compare a record's text before and after a round
 * trip.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/BuffInfo.h"
#include "Scripts/Data/Effect.h"
#include "Scripts/Data/StageInfo.h"
#include "Scripts/Data/UnitInfo.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/reflect/FieldIO.h"

namespace {

TEST(ModifierTest, NegationFlipsTheValueAndKeepsTheType) {
    const Modifier a = -Modifier{5, ModifierType::Percentage};
    EXPECT_EQ(a.value, -5.0f);
    EXPECT_EQ(a.type, ModifierType::Percentage);
    const Modifier b = -Modifier{-3, ModifierType::Override};
    EXPECT_EQ(b.value, 3.0f);
    EXPECT_EQ(b.type, ModifierType::Override);
    // Negative zero compares equal to 0, so an ordinary comparison couldn't see the sign; signbit
    // can.
    const Modifier zero = -Modifier{0, ModifierType::Flat};
    EXPECT_TRUE(std::signbit(zero.value)) << "0 becomes negative zero";
}

TEST(EnumNamesTest, MemberNamesInValueOrderAndNumbersForTheRest) {
    EXPECT_EQ(engine::EnumNames<UnitType>(),
              (std::vector<std::string>{"Passive", "Aggressive", "Worker", "Base"}));
    // No tag bit has a name of its own, which is why the tags in these tests are written as casts
    // from numbers.
    EXPECT_EQ(engine::EnumNames<UnitTag>(), (std::vector<std::string>{"None"}));
    EXPECT_EQ(engine::EnumNames<Rarity>(), (std::vector<std::string>{"Common", "Rare", "Epic", "Legendary"}));
    EXPECT_EQ(engine::EnumNames<AbilityProperty>(),
              (std::vector<std::string>{"None", "NeedTarget", "MultiTarget", "AOE", "StuckToEnviroment",
                                        "DestroyOnContact", "DestroyOnMaxRange"}));
    EXPECT_EQ(engine::EnumNames<EffectType>().size(), 8u);
    EXPECT_EQ(engine::EnumNames<GameScene>(),
              (std::vector<std::string>{"Splash", "Home", "Game", "GameEdit"}));
    EXPECT_EQ(engine::EnumToString(EffectType::AbilityMagicalDamage), "AbilityMagicalDamage");
    // A value without a member is written as its number instead of failing.
    EXPECT_EQ(engine::EnumToString(static_cast<EffectType>(9)), "9");
    EXPECT_EQ(engine::EnumToString(TargetType::Enemy | TargetType::Resource), "9")
        << "a combination has no name";
    TargetPriority priority{};
    // Parsing ignores case, as the lower-case spelling finds Random. An unknown name returns
    // false, as with "Teleport" below.
    EXPECT_TRUE(engine::TryParseEnum("random", priority));
    EXPECT_EQ(priority, TargetPriority::Random);
    MoveType move{};
    EXPECT_FALSE(engine::TryParseEnum("Teleport", move));
}

UnitInfo SampleUnit() {
    UnitInfo u;
    u.id = "unit1";
    u.descId = "d";
    u.rarity = Rarity::Epic;
    u.type = UnitType::Worker;
    u.tag = static_cast<UnitTag>(9);
    u.cost = 15;
    u.spawnCap = 0;
    u.spawnCount = 2;
    u.spawnCooldown = 1.5f;
    u.spawnSFX = "sfx";
    u.capacity = 10;
    u.hp = 90;
    u.maxHp = 90;
    u.moveSpeed = 3.5f;
    u.detectRange = 8;
    u.sizeMulti = 1;
    u.abilityEffectMulti = 1;
    u.armor = 2;
    u.resistance = 0.25f;
    u.drop = 2;
    u.abilities = {"a", "b"};
    return u;
}

// Compares the exact text. Floats keep a decimal part even when whole (15 becomes 15.0), and enums
// are written as numbers, so Epic appears as 2.
TEST(RecordJsonTest, UnitRecordIsWrittenInDeclarationOrderWithEnumsAsIntegers) {
    EXPECT_EQ(
        engine::ToJsonText(SampleUnit()),
        R"({"id":"unit1","descId":"d","rarity":2,"type":2,"tag":9,"cost":15.0,"spawnCap":0.0,)"
        R"("spawnCount":2.0,"spawnCooldown":1.5,"spawnSFX":"sfx","capacity":10.0,"hp":90.0,"maxHp":90.0,)"
        R"("moveSpeed":3.5,"detectRange":8.0,"sizeMulti":1.0,"abilityEffectMulti":1.0,"armor":2.0,)"
        R"("resistance":0.25,"drop":2.0,"abilities":["a","b"]})");
}

// Compares the written text of both records, which covers all written fields without needing an
// equality operator.
TEST(RecordJsonTest, RecordsReadBackWhatTheyWrite) {
    std::string error;
    UnitInfo unit;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(SampleUnit()), unit, "unit", error)) << error;
    EXPECT_EQ(engine::ToJsonText(unit), engine::ToJsonText(SampleUnit()));

    AbilityInfo ability;
    ability.id = "arrow";
    // Combined flags match no single member, so this checks that they survive the round trip as a
    // number.
    ability.targetType = TargetType::Enemy | TargetType::Resource;
    ability.property = AbilityProperty::NeedTarget | AbilityProperty::StuckToEnviroment;
    ability.moveType = MoveType::Arc;
    ability.useRate = 0.8f;
    ability.animations = {"shoot", ""};
    ability.isAuto = true;
    AbilityInfo abilityBack;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(ability), abilityBack, "ability", error)) << error;
    EXPECT_EQ(engine::ToJsonText(abilityBack), engine::ToJsonText(ability));
    EXPECT_EQ(abilityBack.property, static_cast<AbilityProperty>(9));

    BuffInfo buff;
    buff.id = "A";
    buff.targetTag = static_cast<UnitTag>(3);
    buff.additionalTargets = {"unit6"};
    buff.upgradeCost = 100;
    // One level holding one effect. In the text below, Capacity appears as type 4 and Flat as type
    // 0, with the list of levels wrapping an object that has its own "effects" list.
    buff.effectsOfLevel = {EffectList{{Effect{"A", EffectType::Capacity, Modifier{2, ModifierType::Flat}}}}};
    EXPECT_EQ(engine::ToJsonText(buff),
              R"({"id":"A","targetTag":3,"additionalTargets":["unit6"],"upgradeCost":100.0,)"
              R"("effectsOfLevel":[{"effects":[{"id":"A","type":4,"mod":{"value":2.0,"type":0}}]}]})");
    BuffInfo buffBack;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(buff), buffBack, "buff", error)) << error;
    EXPECT_EQ(engine::ToJsonText(buffBack), engine::ToJsonText(buff));

    // The values follow the order of the fields, so 2 is hpMulti and the second 3 is
    // abilityEffectMulti. The integer amount is written as 3, while the float beside it becomes
    // 3.0.
    SpawnInfo wave{10, "unit1", 3, 2, 3, true};
    EXPECT_EQ(
        engine::ToJsonText(wave),
        R"({"time":10.0,"unitId":"unit1","amount":3,"hpMulti":2.0,"abilityEffectMulti":3.0,"batch":true})");
}

// The outer type is given by name and the inner one by number, where 1 means Percentage, so both
// forms are read in one document. Fields that are left out keep their defaults.
TEST(RecordJsonTest, AbsentMembersKeepDefaultsAndNamesReadAsWellAsNumbers) {
    std::string error;
    Effect effect;
    ASSERT_TRUE(
        engine::FromJsonText(R"({"type":"AbilityPhysicalDamage","mod":{"type":1}})", effect, "e", error))
        << error;
    EXPECT_EQ(effect.id, "");
    EXPECT_EQ(effect.type, EffectType::AbilityPhysicalDamage);
    EXPECT_EQ(effect.mod.type, ModifierType::Percentage);
    EXPECT_EQ(effect.mod.value, 0.0f);
    UnitInfo unit;
    // An explicit null is accepted for a string and for a list, and the list ends up empty.
    ASSERT_TRUE(engine::FromJsonText(R"({"id":null,"abilities":null})", unit, "u", error)) << error;
    EXPECT_TRUE(unit.abilities.empty());
}

} // namespace
