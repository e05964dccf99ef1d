#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"

using engine::LogCapture;
using engine::PlayerPrefs;

namespace {

// Four stages and four stage boosts A, B, C, D.
GameData FourStageData(int stageCount = 4) {
    GameData data;
    for (int i = 0; i < stageCount; ++i) {
        StageInfo stage;
        stage.id = "stage_" + std::to_string(i + 1);
        data.stageData.push_back(stage);
    }
    for (const char* id : {"A", "B", "C", "D"}) {
        data.stageBuffs.push_back(StageBuff{id, 1.5f, 0.05f});
        BuffInfo buff;
        buff.id = id;
        data.buffData.Set(id, buff);
    }
    return data;
}

const std::string kFreshStage =
    R"({"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":0},{"id":"C","levelIndex":0}],)"
    R"("currentCoin":0.0})";

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        // Leftovers of another test must not leak into this one.
        UserData::currentStageIndex = -7;
        UserData::currentStageUnlocked = -7;
        UserData::equippededUnits = {std::string("stale")};
        UserData::stages.clear();
    }
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(UserDataTest, FreshStoreGivesStageZeroEmptySlotsAndFreshStagesWithoutWriting) {
    const GameData data = FourStageData();
    const int writes = PlayerPrefs::WriteCount();
    UserData::Init(data);
    EXPECT_EQ(UserData::currentStageIndex, 0);
    EXPECT_EQ(UserData::currentStageUnlocked, 0);
    ASSERT_EQ(UserData::equippededUnits.size(), 6u);
    for (const auto& slot : UserData::equippededUnits)
        EXPECT_FALSE(slot.has_value()) << "empty slots are null";
    ASSERT_EQ(UserData::stages.size(), 4u);
    for (const auto& stage : UserData::stages) EXPECT_EQ(engine::ToJsonText(stage), kFreshStage);
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes) << "Init writes nothing";
    EXPECT_TRUE(PlayerPrefs::Keys().empty());

    // Every stage has its own slot list.
    UserData::stages[2].unlockedBuffs[1].levelIndex = 3;
    EXPECT_EQ(UserData::stages[1].unlockedBuffs[1].levelIndex, 0);
}

TEST_F(UserDataTest, CoinChangeStoresTheStagesTextByteExactAndASecondBootReadsItBack) {
    const GameData data = FourStageData();
    UserData::Init(data);
    UserData::stages[1].currentCoin = 250;
    UserData::stages[2].unlockedBuffs[1].levelIndex = 2; // a boost purchase, saved with its coin change
    UserData::stages[2].currentCoin = 1000000;           // fixed notation, never 1e+06
    UserData::stages[3].currentCoin = 12.5f;
    const int writes = PlayerPrefs::WriteCount();
    UserData::SaveStages();
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes + 1) << "one key";
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Stages"});
    const std::string expected =
        "[" + kFreshStage + "," +
        R"({"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":0},{"id":"C","levelIndex":0}],)"
        R"("currentCoin":250.0},)"
        R"({"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":2},{"id":"C","levelIndex":0}],)"
        R"("currentCoin":1000000.0},)"
        R"({"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":0},{"id":"C","levelIndex":0}],)"
        R"("currentCoin":12.5}])";
    EXPECT_EQ(PlayerPrefs::GetString("Stages"), expected);

    UserData::currentStageIndex = 2;
    UserData::currentStageUnlocked = 3;
    UserData::SaveCurrentStageIndex();
    UserData::SaveCurrentStageUnlocked();
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes + 3);

    UserData::stages.clear();
    UserData::currentStageIndex = UserData::currentStageUnlocked = 0;
    const int writesBeforeBoot = PlayerPrefs::WriteCount();
    UserData::Init(data);
    EXPECT_EQ(PlayerPrefs::WriteCount(), writesBeforeBoot);
    EXPECT_EQ(engine::ToJsonText(UserData::stages), expected);
    EXPECT_EQ(UserData::stages[1].currentCoin, 250.0f);
    EXPECT_EQ(UserData::stages[2].unlockedBuffs[1].levelIndex, 2);
    EXPECT_EQ(UserData::currentStageIndex, 2);
    EXPECT_EQ(UserData::currentStageUnlocked, 3);
}

TEST_F(UserDataTest, ShortStoredListGetsFreshEntriesAndALongOneIsKept) {
    UserData::Init(FourStageData());
    UserData::stages[3].currentCoin = 40;
    UserData::SaveStages();
    const std::string stored = PlayerPrefs::GetString("Stages");

    LogCapture log;
    const int writes = PlayerPrefs::WriteCount();
    UserData::Init(FourStageData(5));
    ASSERT_EQ(UserData::stages.size(), 5u);
    EXPECT_EQ(UserData::stages[3].currentCoin, 40.0f);
    EXPECT_EQ(engine::ToJsonText(UserData::stages[4]), kFreshStage);
    EXPECT_TRUE(log.Contains("adding fresh entries"));
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes) << "mended in memory only";
    EXPECT_EQ(PlayerPrefs::GetString("Stages"), stored);

    UserData::Init(FourStageData(2));
    EXPECT_EQ(UserData::stages.size(), 4u) << "never cut";
}

TEST_F(UserDataTest, CorruptStoredValuesBootWithDefaultsAndALoggedError) {
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"Stages", "[{\"unlockedBuffs\":["},        // cut short
        {"Stages", "not json"},                     //
        {"Stages", "{\"unlockedBuffs\":[]}"},       // an object, not a list
        {"Stages", "[{\"currentCoin\":\"lots\"}]"}, // wrong member type
        {"Stages", "[{\"unlockedBuffs\":[{\"levelIndex\":1.5}]}]"},
        {"EquippedUnits", "[\"unit1\","},
        {"EquippedUnits", "[1,2,3]"},
        {"EquippedUnits", "\"unit1\""},
    };
    const GameData data = FourStageData();
    for (const auto& c : cases) {
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetString(c.key, c.text);
        const int writes = PlayerPrefs::WriteCount();
        LogCapture log;
        UserData::Init(data);
        EXPECT_EQ(log.CountErrors(), 1) << c.key << " = " << c.text;
        EXPECT_TRUE(log.Contains(std::string(": ") + c.key + ": ")) << "names the key: " << c.text;
        ASSERT_EQ(UserData::stages.size(), 4u) << c.text;
        for (const auto& stage : UserData::stages)
            EXPECT_EQ(engine::ToJsonText(stage), kFreshStage) << c.text;
        ASSERT_EQ(UserData::equippededUnits.size(), 6u) << c.text;
        for (const auto& slot : UserData::equippededUnits) EXPECT_FALSE(slot.has_value()) << c.text;
        EXPECT_EQ(PlayerPrefs::WriteCount(), writes) << "nothing written back";
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.text) << "the stored value stays until the next save";
    }
}

TEST_F(UserDataTest, StageIndicesOutsideTheTableAreClamped) {
    struct Case {
        int stored, expected;
        bool logged;
    } cases[] = {{0, 0, false}, {3, 3, false}, {4, 3, true}, {99, 3, true}, {-2, 0, true}};
    const GameData data = FourStageData();
    for (const auto& c : cases) {
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("CurrentStageIndex", c.stored);
        PlayerPrefs::SetInt("CurrentStageUnlocked", c.stored);
        LogCapture log;
        UserData::Init(data);
        EXPECT_EQ(UserData::currentStageIndex, c.expected) << c.stored;
        EXPECT_EQ(UserData::currentStageUnlocked, c.expected) << c.stored;
        EXPECT_EQ(log.CountErrors(), c.logged ? 2 : 0) << c.stored;
        if (c.logged) {
            EXPECT_TRUE(log.Contains("CurrentStageIndex: stage index " + std::to_string(c.stored)));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageIndex"), c.stored) << "not written back";
    }
}

TEST_F(UserDataTest, StoredSlotsNamingUnknownBoostsAreMended) {
    const GameData data = FourStageData();
    PlayerPrefs::SetString(
        "Stages", R"([{"unlockedBuffs":[{"id":"A","levelIndex":2},{"id":"gone","levelIndex":4}],)"
                  R"("currentCoin":5.0},{"unlockedBuffs":[{"id":"D","levelIndex":1}],"currentCoin":0.0}])");
    LogCapture log;
    UserData::Init(data);
    ASSERT_EQ(UserData::stages.size(), 4u);
    EXPECT_EQ(engine::ToJsonText(UserData::stages[0]),
              R"({"unlockedBuffs":[{"id":"A","levelIndex":2},{"id":"B","levelIndex":0}],"currentCoin":5.0})");
    EXPECT_EQ(engine::ToJsonText(UserData::stages[1]),
              R"({"unlockedBuffs":[{"id":"D","levelIndex":1}],"currentCoin":0.0})")
        << "a known boost keeps its slot, and a stage keeps its stored slot count";
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("Stages[0].unlockedBuffs[1].id: unknown boost \"gone\""));
}

TEST_F(UserDataTest, EquippedUnitsKeepNullApartFromEmptyAndRoundTrip) {
    const std::string stored = R"(["unit1",null,"","unit4",null,"unit_worker"])";
    PlayerPrefs::SetString("EquippedUnits", stored);
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::equippededUnits.size(), 6u);
    EXPECT_EQ(UserData::equippededUnits[0], std::optional<std::string>("unit1"));
    EXPECT_FALSE(UserData::equippededUnits[1].has_value());
    EXPECT_EQ(UserData::equippededUnits[2], std::optional<std::string>(""));
    PlayerPrefs::DeleteAll();
    UserData::SaveEquippedUnits();
    EXPECT_EQ(PlayerPrefs::GetString("EquippedUnits"), stored);

    PlayerPrefs::SetString("EquippedUnits", R"(["unit1"])");
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::equippededUnits.size(), 6u) << "a short list is padded with empty slots";
    EXPECT_EQ(UserData::equippededUnits[0], std::optional<std::string>("unit1"));
    EXPECT_FALSE(UserData::equippededUnits[5].has_value());
}

TEST_F(UserDataTest, NonFinitePursesAreStillWrittenAsValidJson) {
    UserData::Init(FourStageData());
    UserData::stages[0].currentCoin = std::numeric_limits<float>::quiet_NaN();
    UserData::stages[1].currentCoin = std::numeric_limits<float>::infinity();
    LogCapture log;
    UserData::SaveStages();
    EXPECT_GE(log.CountErrors(), 1) << "the bad purse is reported";
    const std::string text = PlayerPrefs::GetString("Stages");
    EXPECT_FALSE(engine::Json::parse(text, nullptr, false).is_discarded()) << text;
    UserData::Init(FourStageData());
    EXPECT_EQ(UserData::stages[0].currentCoin, 0.0f);
    EXPECT_EQ(UserData::stages[1].currentCoin, 0.0f);
}

} // namespace
