/*
 * Checks how timed waves become units of team 1 and how counts from data are converted.
 * StartCampaign takes the wave list, RunFor lets time pass and CountUnits reads the outcome. Waves
 * wait in scaled game time, so a pause holds them and a speed-up brings them forward, while
 * ResetMap drops those still waiting.
 */
#include "engine/log/Debug.h"
#include "game/support/MatchFixture.h"

namespace {

class WavesTest : public gametest::MatchFixture {
protected:
    static SpawnInfo Wave(float time, const std::string& id, int amount, bool batch) {
        SpawnInfo w;
        w.time = time;
        w.unitId = id;
        w.amount = amount;
        w.batch = batch;
        w.hpMulti = 2.0f; // not read
        return w;
    }
};

TEST_F(WavesTest, WavesComeAtTheirTimeAndABatchIsSpawnCountPerGroup) {
    // unit1's record has spawnCount 2.
    StartCampaign(0, {Wave(10, "unit1", 3, false), Wave(10, "unit1", 2, true), Wave(4, "unit2", 0, false)});
    gm->inGame = false; // keep the spawned units where they land
    RunFor(9.9f);
    EXPECT_EQ(CountUnits("unit1", 1), 0);
    RunFor(0.2f);
    // Both waves are due at 10 s. The plain one gives 3 units, the batch 2 groups of 2, so 7 in
    // all.
    EXPECT_EQ(CountUnits("unit1", 1), 3 + 2 * 2);
    EXPECT_EQ(CountUnits("unit2", 1), 0) << "amount 0 spawns nothing";
    const UnitInfo& record = *gd().unitInfoData.Find("unit1");
    const glm::vec3 markerA = map().spawnAreas[1].spawnPoints[0]->transform().position();
    for (const auto& u : gm->currentUnits) {
        if (!u || u->baseInfo.id != "unit1") continue;
        EXPECT_FLOAT_EQ(u->currentInfo.maxHp, record.maxHp) << "hpMulti is not read";
        EXPECT_NEAR(u->transform()->position().z, markerA.z, 3.0f + 1e-3f) << "inside a marker of area 1";
    }
}

TEST_F(WavesTest, PauseHoldsTheWaitAndAMapResetCancelsIt) {
    StartCampaign(0, {Wave(10, "unit1", 1, false)});
    gm->inGame = false;
    RunFor(5.0f);
    gm->SetPause(true);
    RunFor(30.0f);
    EXPECT_EQ(CountUnits("unit1", 1), 0);
    gm->SetPause(false);
    // Only unpaused time counts: 5.0 s before the pause and 5.1 s after it make 10.1 s, just past
    // the due time.
    RunFor(5.1f);
    EXPECT_EQ(CountUnits("unit1", 1), 1);

    gm->stage.waves = {Wave(10, "unit1", 1, false)};
    gm->StartBattle(true);
    RunFor(5.0f);
    // Reset halfway through the wait. The 10 s that follow would carry the wave past its due time
    // if it were still pending.
    gm->ResetMap();
    RunFor(10.0f);
    EXPECT_EQ(CountUnits("unit1", 1), 0)
        << "the reset stood the first wave's unit down and cancelled the second";
}

TEST_F(WavesTest, SpeedUpShortensTheWaitInRealTime) {
    UserData::remainBoostTime = 100.0f; // budget left: the HUD's ticker keeps the speed-up on
    StartCampaign(0, {Wave(10, "unit1", 1, false)});
    gm->inGame = false;
    gm->boostTimeScale = 2.0f;
    gm->SetBoostTime(true);
    // At double speed 4.9 s is 9.8 s of game time, and the next 0.2 s brings it to 10.2 s.
    RunFor(4.9f);
    EXPECT_EQ(CountUnits("unit1", 1), 0);
    RunFor(0.2f);
    EXPECT_EQ(CountUnits("unit1", 1), 1);
}

TEST_F(WavesTest, SpawnCountFromDataIsTruncatedAndNeverUndefined) {
    struct Case {
        float value;
        int expected;
    } cases[] = {{2.9f, 2},
                 {0.5f, 0},
                 {-1.5f, -1},
                 {std::nanf(""), 0},
                 {1e30f, GameManager::maxSpawnCount},
                 {-1e30f, -GameManager::maxSpawnCount},
                 {INFINITY, GameManager::maxSpawnCount}};
    // Fractions are cut toward zero, so -1.5 gives -1. Converting NaN or an out-of-range float to
    // int is undefined in C++, so NaN has to become 0 and large values have to be limited to
    // maxSpawnCount, with their sign kept, before the cast.
    for (const Case& c : cases) EXPECT_EQ(GameManager::CountFromData(c.value), c.expected) << c.value;
}

TEST_F(WavesTest, AWaveWithoutAMarkerOrWithAnUnknownIdSpawnsNothing) {
    StartCampaign(0, {Wave(1, "no_such_unit", 2, false), Wave(1, "unit1", 2, false)});
    // Cleared after the start but before the waves fall due, since markers are looked up at spawn
    // time. The unit1 wave has a valid id, so the missing marker is what stops it.
    map().spawnAreas[1].spawnPoints.clear();
    engine::LogCapture log;
    RunFor(1.1f);
    EXPECT_EQ(CountUnits("unit1", 1), 0);
    EXPECT_TRUE(log.Contains("no_such_unit"));
    EXPECT_TRUE(log.Contains("spawn area 1"));
}

TEST_F(WavesTest, SpawnUnitsWithAnUnknownIdIsLoggedAndSpawnsNothing) {
    StartCampaign(0);
    const size_t before = gm->currentUnits.size();
    engine::LogCapture log;
    // An unknown id gives an empty list, so code that takes front() or [0] of the result relies on
    // the id being in the table.
    EXPECT_TRUE(gm->SpawnUnits("nobody", 1, 3, glm::vec3(0.0f), glm::vec3(1.0f), 1, 1, true).empty());
    EXPECT_EQ(gm->currentUnits.size(), before);
    EXPECT_TRUE(log.Contains("\"nobody\""));
}

} // namespace
