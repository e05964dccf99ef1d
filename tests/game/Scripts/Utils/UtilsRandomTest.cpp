#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Utils/Utils.h"
#include "game/support/ScriptedRandom.h"

namespace {

TEST(RandomWeightsTest, StrictRunningSumWithScriptedDraws) {
    struct Case {
        std::vector<float> weights;
        float draw;
        int expected;
    } cases[] = {
        {{1, 0, 3}, 0.0f, 0},   {{1, 0, 3}, 0.999f, 0},
        {{1, 0, 3}, 1.0f, 2}, // equal to the sum after index 0: not 0, and the zero weight is skipped
        {{1, 0, 3}, 3.999f, 2}, {{1, 0, 3}, 4.0f, -1}, // equal to the total
        {{0, 2}, 0.0f, 1}, // a leading zero weight is never chosen, even by a draw of 0
        {{0, 0, 0}, 0.0f, -1},  {{}, 0.0f, -1},
    };
    for (const auto& c : cases) {
        gametest::ScriptedRandom random;
        random.floats = {c.draw};
        EXPECT_EQ(Utils::RandomWeights(c.weights), c.expected) << "draw " << c.draw;
        ASSERT_EQ(random.floatDraws.size(), 1u) << "one draw per call";
        float total = 0;
        for (float w : c.weights) total += w;
        EXPECT_EQ(random.floatDraws[0], std::make_pair(0.0f, total)) << "drawn in [0, total]";
        EXPECT_TRUE(random.intDraws.empty());
    }
}

TEST(RandomWeightsTest, TotalIsSummedInDoubleButTheRunningSumInFloat) {
    // In float, 2^24 + 1 rounds back to 2^24; the double sum keeps both ones.
    const std::vector<float> weights = {16777216.0f, 1.0f, 1.0f};
    gametest::ScriptedRandom random;
    random.floats = {16777216.0f};
    EXPECT_EQ(Utils::RandomWeights(weights), -1) << "the float running sum never passes 2^24";
    ASSERT_EQ(random.floatDraws.size(), 1u);
    EXPECT_EQ(random.floatDraws[0].second, 16777218.0f);
}

TEST(ShuffleTest, FisherYatesFromTheEndDrawsOncePerElementButOne) {
    struct Case {
        std::vector<std::string> list;
        std::vector<int> draws;
        std::vector<std::string> expected;
        std::vector<std::pair<int, int>> ranges;
    } cases[] = {
        {{}, {}, {}, {}},
        {{"a"}, {}, {"a"}, {}},
        {{"a", "b"}, {0}, {"b", "a"}, {{0, 2}}},
        {{"a", "b"}, {1}, {"a", "b"}, {{0, 2}}},
        {{"a", "b", "c", "d", "e"},
         {4, 0, 0, 1},
         {"c", "b", "d", "a", "e"},
         {{0, 5}, {0, 4}, {0, 3}, {0, 2}}},
    };
    for (auto& c : cases) {
        gametest::ScriptedRandom random;
        random.ints.assign(c.draws.begin(), c.draws.end());
        Utils::Shuffle(c.list);
        EXPECT_EQ(c.list, c.expected);
        EXPECT_EQ(random.intDraws, c.ranges);
        EXPECT_TRUE(random.ints.empty()) << "every scripted draw used";
    }
}

TEST(ShuffleTest, SeededShufflesArePermutationsThatMoveEveryElementEverywhere) {
    // Over many seeds every element must land in every place: a shuffle that does nothing, reverses, or
    // rotates by a fixed step fails this.
    constexpr int kSize = 6;
    int seen[kSize][kSize] = {};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> list = {0, 1, 2, 3, 4, 5};
        Utils::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "seed " << seed;
        for (int place = 0; place < kSize; ++place) ++seen[list[place]][place];
    }
    for (int element = 0; element < kSize; ++element)
        for (int place = 0; place < kSize; ++place)
            EXPECT_GT(seen[element][place], 0) << element << " never landed at " << place;
}

TEST(GetRealCostTest, FloorOfTheFloatPowerTimesTheBase) {
    struct Case {
        float base, multi, level, expected;
    } cases[] = {
        {100, 1.5f, 2, 225},
        {100, 1.5f, 0, 100},
        {100, 1.5f, 1, 150},
        {100, 1.5f, 3, 337},
        {99.9f, 1, 0, 99},
        {-0.5f, 1, 0, -1},
        {0, 2, 5, 0},
        // 0.7f * 10 is 6.99999988 exactly, which rounds to 7.0f: the float product floors to 7.
        {10, 0.7f, 1, 7},
    };
    ASSERT_EQ(std::floor(static_cast<double>(0.7f) * 10.0), 6.0)
        << "the 0.7 case tells float from double intermediates only if double ones floor to 6";
    for (const auto& c : cases)
        EXPECT_EQ(Utils::GetRealCost(c.base, c.multi, c.level), c.expected)
            << c.base << " x " << c.multi << "^" << c.level;
}

} // namespace
