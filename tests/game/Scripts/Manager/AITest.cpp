/*
 * Drives the computer opponent of a versus match through its once-a-second passes and checks what
 * it chooses and buys. StartVersus loads the unit list and weight tables and starts the match; a
 * test then edits the live workers, the purse of base1 or the pending choice, runs the clock past
 * a known number of passes and reads the result. A choice is held in currentSelectedAI between
 * passes: one pass fills it, and a later one pays for it from base1 and empties it. Run times end
 * slightly after a whole second so that the pass due at that second is included.
 */
#include "game/support/MatchFixture.h"

namespace {

// Versus with the AI's list and tables set per test; units stand still (no battle running) so only the AI
// changes the counts.
class AITest : public gametest::MatchFixture {
protected:
    // The list and tables must be in place before Init, because the first pass runs at battle
    // start and already chooses from them. `weights` applies below eight live workers and `high`
    // from eight on.
    void StartVersus(std::vector<std::string> units, std::vector<float> weights, std::vector<float> high) {
        gm->aiEquippedUnits = std::move(units);
        gm->aiWeights = std::move(weights);
        gm->aiWeightsHigh = std::move(high);
        gm->Init(false);
        // The passes go on with inGame off, so purchases still happen while nothing fights or
        // earns.
        gm->inGame = false;
        base1 = BaseOf(1);
        ASSERT_NE(base1, nullptr);
    }
    // Live team-1 workers: the map's two, plus `extra` more spawned beside the base.
    void AddWorkers(int extra) {
        gm->SpawnUnits("unit_worker", 1, extra, glm::vec3(10, 0, 20), glm::vec3(0.0f), 1, 1, true);
    }
    EntityController* base1 = nullptr;
};

TEST_F(AITest, BelowThreeWorkersItBuysAWorkerBesideItsBasePaidFromThatBase) {
    StartVersus({"unit1", "unit_worker"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    EXPECT_EQ(gm->currentSelectedAI, "unit_worker") << "the pass at battle start chooses";
    const float cost = gd().unitInfoData.Find("unit_worker")->cost;
    // Passes at 1, 2 and 3 seconds all find the purse half a coin short, and the choice stays
    // pending. A purse equal to the cost is enough at the next pass and ends at exactly 0.
    base1->resourceCarried = cost - 0.5f;
    RunFor(3.1f);
    EXPECT_EQ(CountUnits("unit_worker", 1), 2) << "half a coin short of the cost";
    base1->resourceCarried = cost;
    RunFor(1.0f);
    EXPECT_EQ(CountUnits("unit_worker", 1), 3);
    EXPECT_FLOAT_EQ(base1->resourceCarried, 0.0f);
    EXPECT_FLOAT_EQ(gm->currentBase->resourceCarried, 0.0f) << "the player's base is not touched";
    // One unit from base 1 toward the player's base, no scatter.
    const glm::vec3 b = base1->transform()->position();
    const glm::vec3 expected = b + glm::normalize(gm->currentBase->transform()->position() - b);
    // The newest unit is expected at the back of currentUnits; the id check below guards that
    // assumption.
    EntityController* bought = gm->currentUnits.back().get();
    EXPECT_EQ(bought->baseInfo.id, "unit_worker");
    EXPECT_NEAR(glm::length(bought->transform()->position() - expected), 0.0f, 1e-4f);
}

TEST_F(AITest, BuysAtMostEveryOtherPass) {
    StartVersus({"unit_worker", "unit1"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    AddWorkers(1); // three live workers: aggressive ids from now on
    base1->resourceCarried = 1000.0f;
    // The pass at battle start saw only two workers and chose a worker. Without clearing that
    // choice, the first purchase here would be a worker instead of unit1.
    gm->currentSelectedAI.clear();
    RunFor(6.05f); // passes at 1..6: choose, buy, choose, buy, choose, buy
    EXPECT_EQ(CountUnits("unit1", 1), 3 * 2) << "three purchases of unit1's two-unit group";
    EXPECT_FLOAT_EQ(base1->resourceCarried, 1000.0f - 3 * gd().unitInfoData.Find("unit1")->cost);
}

TEST_F(AITest, SevenWorkersUseTheFirstTableAndEightTheHighOne) {
    // The first table draws only Aggressive, the high one only Passive (no listed id: nothing chosen).
    StartVersus({"unit_worker", "unit2"}, {0, 1, 0, 0}, {1, 0, 0, 0});
    // The map's two workers plus five make seven, the last count that uses the first table; the
    // single worker added later makes eight.
    AddWorkers(5);
    gm->currentSelectedAI.clear();
    RunFor(1.05f);
    EXPECT_EQ(gm->currentSelectedAI, "unit2");
    AddWorkers(1);
    gm->currentSelectedAI.clear();
    RunFor(1.0f);
    EXPECT_EQ(gm->currentSelectedAI, "") << "eight workers: the high table has no drawable type";
}

TEST_F(AITest, DyingAndInactiveWorkersDoNotCount) {
    StartVersus({"unit_worker", "unit2"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    AddWorkers(1);
    // Three workers minus the dying one leaves two, so the worker rule applies again. If the dead
    // one counted, the pass would draw unit2 from the weights.
    for (const auto& u : gm->currentUnits)
        if (u && u->baseInfo.id == "unit_worker" && u->teamIndex == 1) {
            u->isDead = true; // one dying worker leaves two live ones
            break;
        }
    gm->currentSelectedAI.clear();
    RunFor(1.05f);
    EXPECT_EQ(gm->currentSelectedAI, "unit_worker");
}

// Three live workers keep the worker rule out of the way, so each case reaches the weighted draw
// with nothing to find. NaN compares false with everything, so a draw that repeats until a
// comparison holds would never return; reaching the checks shows that the pass ends.
TEST_F(AITest, NothingDrawableLeavesTheChoiceEmptyAndTheAINeverHangs) {
    struct Case {
        const char* name;
        std::vector<std::string> units;
        std::vector<float> weights;
    } cases[] = {
        {"all weights 0", {"unit_worker", "unit1"}, {0, 0, 0, 0}},
        {"empty list", {}, {0, 1, 0, 0}},
        {"no listed type drawable", {"unit_worker", "unit1"}, {1, 0, 0, 5}},
        {"NaN weights", {"unit_worker", "unit1"}, {NAN, NAN, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartVersus(c.units, c.weights, c.weights);
        AddWorkers(1);
        base1->resourceCarried = 1000.0f;
        gm->currentSelectedAI.clear();
        RunFor(3.05f);
        EXPECT_EQ(gm->currentSelectedAI, "");
        EXPECT_FLOAT_EQ(base1->resourceCarried, 1000.0f);
        // Puts the map back before the next case calls Init on the same manager.
        gm->ResetMap();
    }
}

TEST_F(AITest, APendingChoiceWithoutABaseWaits) {
    StartVersus({"unit_worker"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    EXPECT_EQ(gm->currentSelectedAI, "unit_worker");
    // With its base inactive the AI has neither a purse nor a place to spawn, yet the choice must
    // survive three passes.
    base1->gameObject()->SetActive(false);
    RunFor(3.05f);
    EXPECT_EQ(gm->currentSelectedAI, "unit_worker");
    EXPECT_EQ(CountUnits("unit_worker", 1), 2);
}

TEST_F(AITest, AWorkerBoughtWithNoPlayerBaseStandsAtTheAIBase) {
    StartVersus({"unit_worker"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    // Without a player base there is no direction for the usual one-unit offset, so the expected
    // spot is base1 itself.
    gm->currentBase.Reset();
    base1->resourceCarried = gd().unitInfoData.Find("unit_worker")->cost;
    RunFor(1.05f);
    EntityController* bought = gm->currentUnits.back().get();
    ASSERT_EQ(CountUnits("unit_worker", 1), 3);
    EXPECT_NEAR(glm::length(bought->transform()->position() - base1->transform()->position()), 0.0f, 1e-4f);
}

TEST_F(AITest, AnUnpaidChoiceWithNoLiveWorkerIsDroppedForTheWorkerRule) {
    StartVersus({"unit_worker", "unit4"}, {0, 1, 0, 0}, {0, 1, 0, 0});
    // Deactivates both of the map's workers, leaving the AI no live one. They also drop out of
    // CountUnits, so the single worker counted at the end is the one bought.
    for (const auto& u : gm->currentUnits)
        if (u && u->baseInfo.id == "unit_worker" && u->teamIndex == 1) u->gameObject()->SetActive(false);
    gm->currentSelectedAI = "unit4";
    // 35 is too little for unit4 but covers a worker. The three passes then drop the choice,
    // choose a worker and buy it.
    base1->resourceCarried = 35.0f; // short of the knight, and no worker left to earn the rest
    RunFor(1.05f);
    EXPECT_EQ(gm->currentSelectedAI, "") << "dropped in the pass that cannot pay";
    RunFor(1.0f);
    EXPECT_EQ(gm->currentSelectedAI, "unit_worker") << "the worker rule chooses";
    RunFor(1.0f);
    EXPECT_EQ(CountUnits("unit_worker", 1), 1);
    EXPECT_FLOAT_EQ(base1->resourceCarried, 35.0f - gd().unitInfoData.Find("unit_worker")->cost);
}

// These are the two exceptions to dropping an unpaid choice. A live worker can still bring in the
// missing coins, and dropping a worker choice would only make the next pass choose the same thing
// again.
TEST_F(AITest, AnUnpaidChoiceWaitsWhileAWorkerLivesOrWhenItIsAWorker) {
    struct Case {
        const char* name;
        const char* pending;
        bool killWorkers;
    } cases[] = {
        {"a live worker still earns", "unit4", false},
        {"a worker choice is what the worker rule would choose", "unit_worker", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartVersus({"unit_worker", "unit4"}, {0, 1, 0, 0}, {0, 1, 0, 0});
        if (c.killWorkers)
            for (const auto& u : gm->currentUnits)
                if (u && u->baseInfo.id == "unit_worker" && u->teamIndex == 1)
                    u->gameObject()->SetActive(false);
        gm->currentSelectedAI = c.pending;
        base1->resourceCarried = 0.0f;
        RunFor(3.05f);
        EXPECT_EQ(gm->currentSelectedAI, c.pending);
        gm->ResetMap();
    }
}

} // namespace
