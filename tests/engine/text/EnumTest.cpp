/*
 * Checks the conversions between enum values and their names. Each enum gets a member list, from
 * the macro or from a hand-written EnumMembers, and EnumNames, EnumToString and TryParseEnum are
 * tested against it. The enums differ on purpose: gaps, aliases, a negative member, an unsigned
 * 8-bit type and lists out of value order. The tests cover name order, numeric fallback, lenient
 * parsing, range limits and a round trip.
 */
#include "engine/text/Enum.h"

#include <gtest/gtest.h>

#include <cstdint>

// Declared in the global namespace.
enum class Rarity { Common, Rare, Epic = 5 };
ENGINE_ENUM_NAMES(Rarity, {Rarity::Common, "Common"}, {Rarity::Rare, "Rare"}, {Rarity::Epic, "Epic"})

namespace gamedata {
// Flags named out of value order, one alias, and a negative member.
enum class Tag : int { None = 0, Air = 4, Ground = 1, Building = 2, Flying = 4, Hero = 8, Invalid = -1 };
// Air and Flying share the value 4, and their order here matters: the earlier one is the name that
// gets printed.
ENGINE_ENUM_NAMES(Tag, {Tag::None, "None"}, {Tag::Air, "Air"}, {Tag::Ground, "Ground"},
                  {Tag::Building, "Building"}, {Tag::Flying, "Flying"}, {Tag::Hero, "Hero"},
                  {Tag::Invalid, "Invalid"})

struct Holder {
    // 200 does not fit a signed 8-bit integer, so treating the underlying type as signed would
    // show up in the tests.
    enum Mode : uint8_t { Off = 0, On = 200 };
};
// The macro stands outside Holder, in the enclosing namespace, and reaches the nested enum by its
// qualified name.
ENGINE_ENUM_NAMES(Holder::Mode, {Holder::Off, "Off"}, {Holder::On, "On"})
} // namespace gamedata

// A hand-written specialisation, for code that prefers it to the macro.
enum class Lane { Top = 1, Bottom = 2 };
// Bottom is listed before Top although its value is higher, so the expected order Top, Bottom
// comes from sorting and not from the list.
template <>
struct engine::EnumMembers<Lane> {
    static constexpr std::array<std::pair<Lane, const char*>, 2> list{
        {{Lane::Bottom, "Bottom"}, {Lane::Top, "Top"}}};
};

namespace {

using engine::EnumNames;
using engine::EnumToString;
using engine::TryParseEnum;
using gamedata::Holder;
using gamedata::Tag;

TEST(EnumNames, AreInAscendingValueOrderStableForEqualValues) {
    EXPECT_EQ(EnumNames<Rarity>(), (std::vector<std::string>{"Common", "Rare", "Epic"}));
    // The values in this order are -1, 0, 1, 2, 4, 4, 8. Air stays ahead of Flying because equal
    // values keep their declared order.
    EXPECT_EQ(EnumNames<Tag>(),
              (std::vector<std::string>{"Invalid", "None", "Ground", "Building", "Air", "Flying", "Hero"}));
    EXPECT_EQ(EnumNames<Lane>(), (std::vector<std::string>{"Top", "Bottom"}));
    EXPECT_EQ(EnumNames<Holder::Mode>(), (std::vector<std::string>{"Off", "On"}));
}

TEST(EnumToString, NamesMembersAndPrintsOtherValuesAsNumbers) {
    EXPECT_EQ(EnumToString(Rarity::Rare), "Rare");
    EXPECT_EQ(EnumToString(Rarity::Epic), "Epic");
    // The cast is well defined because a scoped enum without a stated type is based on int.
    EXPECT_EQ(EnumToString(static_cast<Rarity>(-1)), "-1");
    EXPECT_EQ(EnumToString(static_cast<Rarity>(9)), "9");
    EXPECT_EQ(EnumToString(Tag::Invalid), "Invalid");
    EXPECT_EQ(EnumToString(Tag::Flying), "Air"); // an alias prints as the first declared name of its value
    EXPECT_EQ(EnumToString(static_cast<Tag>(1 | 8)), "9"); // a combination of flags
    EXPECT_EQ(EnumToString(Holder::On), "On");
    EXPECT_EQ(EnumToString(static_cast<Holder::Mode>(255)), "255"); // unsigned, not "-1"
}

TEST(TryParseEnum, ReadsNamesIgnoringCase) {
    // Case is ignored and blanks around the name are skipped; inner blanks are refused in the junk
    // test below.
    const struct {
        const char* text;
        Rarity value;
    } cases[] = {{"Common", Rarity::Common},
                 {"common", Rarity::Common},
                 {"RARE", Rarity::Rare},
                 {"ePiC", Rarity::Epic},
                 {"  Rare ", Rarity::Rare}};
    for (const auto& c : cases) {
        // The output starts at a value other than the expected one, so a parse that returns true
        // without writing is caught.
        Rarity out = Rarity::Epic;
        if (c.value == Rarity::Epic) out = Rarity::Common;
        ASSERT_TRUE(TryParseEnum(c.text, out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    Tag tag = Tag::None;
    // An alias can be read by name even though printing its value gives "Air".
    ASSERT_TRUE(TryParseEnum("flying", tag));
    EXPECT_EQ(tag, Tag::Flying);
}

TEST(TryParseEnum, ReadsDecimalNumbersIncludingUnnamedValues) {
    Rarity rarity = Rarity::Common;
    ASSERT_TRUE(TryParseEnum("5", rarity));
    EXPECT_EQ(rarity, Rarity::Epic);
    ASSERT_TRUE(TryParseEnum("-1", rarity));
    EXPECT_EQ(static_cast<int>(rarity), -1);
    Tag tag = Tag::None;
    // A leading plus is allowed, and 9 is accepted although no Tag member has that value.
    ASSERT_TRUE(TryParseEnum("+9", tag));
    EXPECT_EQ(static_cast<int>(tag), 9);
    Holder::Mode mode = Holder::Off;
    ASSERT_TRUE(TryParseEnum("200", mode));
    EXPECT_EQ(mode, Holder::On);
}

TEST(TryParseEnum, RejectsJunkAndLeavesTheOutputAlone) {
    // Besides blanks and unknown names, this covers a number followed by other text, a fraction,
    // signs without digits and a number too large for the type.
    const char* cases[] = {"",  "   ", "Legendary",           "Com mon", "Rare1", "1x", "1.5", "+",
                           "-", "+-1", "99999999999999999999"};
    for (const char* text : cases) {
        Rarity out = Rarity::Rare;
        EXPECT_FALSE(TryParseEnum(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Rarity::Rare) << text;
    }
    Holder::Mode mode = Holder::On;
    // Wrapped to 8 bits, 256 would become 0 (Off) and -1 would become 255; mode staying On rules
    // out both.
    EXPECT_FALSE(TryParseEnum("256", mode)); // beyond the underlying uint8_t
    EXPECT_FALSE(TryParseEnum("-1", mode));
    EXPECT_EQ(mode, Holder::On);
}

TEST(EnumText, NameRoundTripsThroughParse) {
    for (const std::string& name : EnumNames<Tag>()) {
        Tag value = Tag::Hero;
        ASSERT_TRUE(TryParseEnum(name, value)) << name;
        Tag again = Tag::None;
        // Values are compared, not names: "Flying" parses to 4, prints as "Air" and parses to 4
        // again.
        ASSERT_TRUE(TryParseEnum(EnumToString(value), again)) << name;
        EXPECT_EQ(value, again) << name;
    }
}

} // namespace
