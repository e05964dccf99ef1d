/*
 * Checks how UserData loads player progress from a PlayerPrefs store, mends it and writes it back.
 * A typical test puts text under a key such as "Stages" or "EquippedUnits", calls UserData::Init
 * with a small hand-built GameData, then compares the static UserData fields, the logged errors
 * and what the store now holds. UserData and PlayerPrefs are shared global state, so the fixture
 * resets both before each test, and Init has to run before the fields mean anything. Two kinds of
 * repair are told apart: text that cannot be read is copied aside and replaced in the store, while
 * readable but invalid values are mended in memory and the stored text stays as it was.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"

using engine::LogCapture;
using engine::PlayerPrefs;

namespace {

// Four stages and four stage boosts A, B, C, D.
GameData FourStageData(int stageCount = 4) {
    // The boosts A to D are the same for any stage count, so Init can be run again with a longer
    // or shorter stage table while stored boost ids stay known.
    GameData data;
    for (int i = 0; i < stageCount; ++i) {
        StageInfo stage;
        stage.id = "stage_" + std::to_string(i + 1);
        data.stageData.push_back(stage);
    }
    // Each id goes into both stageBuffs and buffData. The 1.5 is the cost growth per level that
    // the price test further down relies on.
    for (const char* id : {"A", "B", "C", "D"}) {
        data.stageBuffs.push_back(StageBuff{id, 1.5f, 0.05f});
        BuffInfo buff;
        buff.id = id;
        data.buffData.Set(id, buff);
    }
    return data;
}

// Exact JSON of a stage nobody has played: three slots at level 0 and an empty purse. D is in the
// boost table but not here, which lets a later test use it as a known boost outside the fresh set.
const std::string kFreshStage =
    R"({"unlockedBuffs":[{"id":"A","levelIndex":0},{"id":"B","levelIndex":0},{"id":"C","levelIndex":0}],)"
    R"("currentCoin":0.0})";

// The tests that need a real file, or a new store for each case, open another one over the
// in-memory store given here.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        // Leftovers of another test must not leak into this one.
        UserData::currentStageIndex = -7;
        // -7 and "stale" are values no test expects, so an Init that left a field untouched would
        // show up as a failed comparison instead of passing on a leftover.
        UserData::currentStageUnlocked = -7;
        UserData::equippededUnits = {std::string("stale")};
        UserData::stages.clear();
    }
    // Also closes a store that a test left open when an ASSERT made it return early.
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(UserDataTest, FreshStoreGivesStageZeroEmptySlotsAndFreshStagesWithoutWriting) {
    const GameData data = FourStageData();
    // Write counts are compared as differences from a baseline, so it does not matter what the
    // counter holds after the store is opened.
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
    // Stage 2 was changed just above. If the stages shared one slot list, stage 1 would now read 3
    // as well.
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
    // Stage 0 was not touched and keeps the fresh text. The others show the number format: 250 is
    // written as 250.0, 1000000 as 1000000.0 and 12.5 unchanged.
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
    // One write from SaveStages and one from each of the two index savers makes three.
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes + 3);

    // Wipes the memory so that the values checked after the second Init can only have come from
    // the store.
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

// Covers a stage table that grew or shrank after the save: four stored stages are read with a
// table of five, then with a table of two.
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
    // The added entry is logged, but not as an error, since a longer table is no damage to the
    // save.
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes) << "mended in memory only";
    EXPECT_EQ(PlayerPrefs::GetString("Stages"), stored);

    // The store still holds four stages because the earlier Init wrote nothing. With a table of
    // two, all four stay, so progress in the extra stages is not lost.
    UserData::Init(FourStageData(2));
    EXPECT_EQ(UserData::stages.size(), 4u) << "never cut";
}

TEST_F(UserDataTest, UnreadableStoredTextIsLoggedKeptAsideAndReplaced) {
    // The texts fail in two ways: some are not valid JSON at all, others parse but hold an object
    // or a string where a list is needed. Both must end the same way.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"Stages", "[{\"unlockedBuffs\":["},  // cut short
        {"Stages", "not json"},               //
        {"Stages", "{\"unlockedBuffs\":[]}"}, // an object, not a list
        {"Stages", "\"\""},                   //
        {"EquippedUnits", "[\"unit1\","},
        {"EquippedUnits", "\"unit1\""},
    };
    const GameData data = FourStageData();
    for (const auto& c : cases) {
        // A new store for each case, so the numbering of the copies starts at 1 again and the
        // other key is absent and takes its defaults.
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetString(c.key, c.text);
        LogCapture log;
        UserData::Init(data);
        EXPECT_EQ(log.CountErrors(), 2) << "what is wrong, and where the text went: " << c.text;
        EXPECT_TRUE(log.Contains(std::string(": ") + c.key + ": ")) << "names the key: " << c.text;
        ASSERT_EQ(UserData::stages.size(), 4u) << c.text;
        for (const auto& stage : UserData::stages)
            EXPECT_EQ(engine::ToJsonText(stage), kFreshStage) << c.text;
        ASSERT_EQ(UserData::equippededUnits.size(), 6u) << c.text;
        for (const auto& slot : UserData::equippededUnits) EXPECT_FALSE(slot.has_value()) << c.text;
        const std::string aside = std::string(c.key) + ".unreadable-1";
        EXPECT_EQ(PlayerPrefs::GetString(aside), c.text) << "the stored text is kept";
        // Init itself has to write the replacement, as no save is called here. It must match the
        // defaults now in memory, or the next boot would differ from this one.
        const std::string replacement = std::string(c.key) == "Stages"
                                            ? engine::ToJsonText(UserData::stages)
                                            : engine::ToJsonText(UserData::equippededUnits);
        EXPECT_EQ(PlayerPrefs::GetString(c.key), replacement) << c.text;

        // The next boot reads the replacement quietly; a second bad value never overwrites the first copy.
        log.Clear();
        UserData::Init(data);
        EXPECT_EQ(log.CountErrors(), 0) << c.text;
        // "again" is not JSON either. The name ending in 1 is taken by the first copy, so this
        // text must go to the one ending in 2.
        PlayerPrefs::SetString(c.key, "again");
        UserData::Init(data);
        EXPECT_EQ(PlayerPrefs::GetString(aside), c.text);
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + ".unreadable-2"), "again");
    }
}

// "[]" and "null" are valid JSON without a single entry. The defaults are used as for a missing
// key, but one error is expected, so that lost progress leaves a trace in the log.
TEST_F(UserDataTest, EmptyOrNullStoredListsAreLoggedNotTakenSilently) {
    const GameData data = FourStageData();
    for (const char* key : {"Stages", "EquippedUnits"}) {
        for (const char* text : {"[]", "null"}) {
            PlayerPrefs::OpenInMemory();
            PlayerPrefs::SetString(key, text);
            LogCapture log;
            UserData::Init(data);
            EXPECT_EQ(log.CountErrors(), 1) << key << " = " << text;
            EXPECT_TRUE(log.Contains(std::string(key) + ": holds " + text)) << key << " = " << text;
            ASSERT_EQ(UserData::stages.size(), 4u);
            EXPECT_EQ(engine::ToJsonText(UserData::stages[3]), kFreshStage);
            EXPECT_EQ(UserData::equippededUnits.size(), 6u);
        }
    }
}

// The unknown members are "bought" inside a slot, "extra" in a stage, and "stars" with nested
// content. They cause no error and no write, so they stay in the stored text until the stages are
// next saved.
TEST_F(UserDataTest, MembersASavedRecordDoesNotKnowAreSkippedAndTheRestKept) {
    PlayerPrefs::SetString(
        "Stages",
        R"([{"unlockedBuffs":[{"id":"A","levelIndex":2,"bought":"2026"},{"id":"B","levelIndex":1}],)"
        R"("currentCoin":40.0,"extra":1},{"unlockedBuffs":[{"id":"C","levelIndex":3}],"currentCoin":7.5,)"
        R"("stars":{"deep":[1,2]}}])");
    LogCapture log;
    const int writes = PlayerPrefs::WriteCount();
    UserData::Init(FourStageData());
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(PlayerPrefs::WriteCount(), writes);
    ASSERT_EQ(UserData::stages.size(), 4u);
    // The stage was stored with two slots and is not filled up to the three of a fresh one.
    EXPECT_EQ(
        engine::ToJsonText(UserData::stages[0]),
        R"({"unlockedBuffs":[{"id":"A","levelIndex":2},{"id":"B","levelIndex":1}],"currentCoin":40.0})");
    EXPECT_EQ(engine::ToJsonText(UserData::stages[1]),
              R"({"unlockedBuffs":[{"id":"C","levelIndex":3}],"currentCoin":7.5})");
}

// Entry 1 has text for its purse and entry 2 a fractional level. Only those two become fresh
// stages; their neighbours 0 and 3 keep their levels and coins.
TEST_F(UserDataTest, AStageEntryThatCannotBeReadStartsOverAloneAndTheStoredTextIsKept) {
    const std::string stored = R"([{"unlockedBuffs":[{"id":"A","levelIndex":2}],"currentCoin":40.0},)"
                               R"({"currentCoin":"lots"},)"
                               R"({"unlockedBuffs":[{"levelIndex":1.5}]},)"
                               R"({"unlockedBuffs":[{"id":"B","levelIndex":4}],"currentCoin":12.5}])";
    PlayerPrefs::SetString("Stages", stored);
    LogCapture log;
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::stages.size(), 4u);
    EXPECT_EQ(engine::ToJsonText(UserData::stages[0]),
              R"({"unlockedBuffs":[{"id":"A","levelIndex":2}],"currentCoin":40.0})");
    EXPECT_EQ(engine::ToJsonText(UserData::stages[1]), kFreshStage);
    EXPECT_EQ(engine::ToJsonText(UserData::stages[2]), kFreshStage);
    EXPECT_EQ(engine::ToJsonText(UserData::stages[3]),
              R"({"unlockedBuffs":[{"id":"B","levelIndex":4}],"currentCoin":12.5})");
    // One error for each of the two bad entries and one more for setting the stored text aside.
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(
        log.Contains("Stages[1]: currentCoin: expected a number; stage 1 starts from fresh progress"));
    EXPECT_TRUE(log.Contains("Stages[2]: unlockedBuffs[0].levelIndex: expected an integer"));
    EXPECT_EQ(PlayerPrefs::GetString("Stages.unreadable-1"), stored);
    // Because an entry was lost, the mended list is written back at once, after the whole original
    // text was copied.
    EXPECT_EQ(PlayerPrefs::GetString("Stages"), engine::ToJsonText(UserData::stages));
}

// Slots 1 and 3 hold a number and an object. They become empty without shifting the others, so
// "unit3" stays in slot 2, and the four stored slots are padded to six.
TEST_F(UserDataTest, UnreadableCardSlotsAreLeftEmptyAlone) {
    PlayerPrefs::SetString("EquippedUnits", R"(["unit1",2,"unit3",{"id":"x"}])");
    LogCapture log;
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::equippededUnits.size(), 6u);
    EXPECT_EQ(UserData::equippededUnits[0], std::optional<std::string>("unit1"));
    EXPECT_FALSE(UserData::equippededUnits[1].has_value());
    EXPECT_EQ(UserData::equippededUnits[2], std::optional<std::string>("unit3"));
    EXPECT_FALSE(UserData::equippededUnits[3].has_value());
    // Two bad slots plus the notice about the copy.
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(log.Contains("EquippedUnits[1]: expected a string or null; the slot is left empty"));
    EXPECT_EQ(PlayerPrefs::GetString("EquippedUnits.unreadable-1"), R"(["unit1",2,"unit3",{"id":"x"}])");
}

TEST_F(UserDataTest, SavedValuesTheGameCannotProduceAreReplacedByTheNearestValidOne) {
    GameData data = FourStageData();
    data.buffData.Find("A")->upgradeCost = 100.0f; // x1.5 a level: the price leaves the float range
    // Counts up to the first level whose price is no longer finite. That level is still allowed,
    // as its price can never be paid, and anything above it is cut back to it.
    int highest = 0;
    while (std::isfinite(Utils::GetRealCost(100.0f, 1.5f, static_cast<float>(highest)))) ++highest;
    // Guards the search itself: if the price stopped being finite early, the cases below would
    // test the wrong limit.
    ASSERT_GT(highest, 150);
    // The coin is kept as text so that values like -0.0 reach the store exactly as written. Each
    // wrong value counts as one error: in the last case a purse of -1.5 becomes 0 and a level one
    // above the limit becomes the limit, which makes two. The lowest int is written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    struct Case {
        const char* coin;
        int level;
        float expectedCoin;
        int expectedLevel;
        int errors;
    } cases[] = {
        {"40.0", 3, 40.0f, 3, 0},
        {"0.0", 0, 0.0f, 0, 0},
        {"-0.0", 0, -0.0f, 0, 0}, // a purse emptied by a purchase
        {"-5.0", 0, 0.0f, 0, 1},
        {"-3.4028235e38", 0, 0.0f, 0, 1},
        {"3.4028235e38", 0, std::numeric_limits<float>::max(), 0, 0},
        {"3.0", -1, 3.0f, 0, 1},
        {"3.0", -2147483647 - 1, 3.0f, 0, 1},
        {"3.0", 2147483647, 3.0f, highest, 1},
        {"3.0", highest, 3.0f, highest, 0},
        {"-1.5", highest + 1, 0.0f, highest, 2},
    };
    for (const auto& c : cases) {
        PlayerPrefs::OpenInMemory();
        const std::string stored = std::string(R"([{"unlockedBuffs":[{"id":"A","levelIndex":)") +
                                   std::to_string(c.level) + "}],\"currentCoin\":" + c.coin + "}]";
        PlayerPrefs::SetString("Stages", stored);
        LogCapture log;
        UserData::Init(data);
        ASSERT_EQ(UserData::stages.size(), 4u);
        EXPECT_EQ(UserData::stages[0].currentCoin, c.expectedCoin) << stored;
        // -0.0 equals 0.0 in a plain comparison, so the sign is checked apart: a stored -0.0 keeps
        // its sign, while -5.0 must become a positive zero.
        EXPECT_EQ(std::signbit(UserData::stages[0].currentCoin), std::signbit(c.expectedCoin)) << stored;
        EXPECT_EQ(UserData::stages[0].unlockedBuffs[0].levelIndex, c.expectedLevel) << stored;
        EXPECT_EQ(log.CountErrors(), c.errors) << stored;
        if (c.errors > 0) {
            EXPECT_TRUE(log.Contains("Stages[0]")) << stored;
        }
        EXPECT_EQ(PlayerPrefs::GetString("Stages"), stored) << "mended in memory, saved with the next change";
    }
}

TEST_F(UserDataTest, StoredListsNestedDeepInValidStoreFilesAreKeptAsideAndReplaced) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("lb-deep-saves-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "prefs.sqlite").string();
    // 200000 characters of brackets, nested 100000 deep. A reader that recursed once per level
    // could run out of stack, so the depth has to be refused before that.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* key;
        std::string text;
    } cases[] = {
        {"Stages", R"([{"unlockedBuffs":)" + deep + R"(,"currentCoin":5.0}])"},
        {"Stages", deep},
        {"EquippedUnits", "[" + deep + ",\"unit1\"]"},
    };
    const GameData data = FourStageData();
    for (const auto& c : cases) {
        // Each case starts without the folder, so Open has to create it along with the file.
        fs::remove_all(dir);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        // A healthy value next to the damaged one, to show that one bad key does not cost the
        // player the others.
        PlayerPrefs::SetInt("CurrentStageUnlocked", 2);
        PlayerPrefs::SetString(c.key, c.text);
        PlayerPrefs::Close();
        // The nested text alone is 200000 characters, so a larger file shows that it really
        // reached the disk before the store is opened again.
        ASSERT_GT(fs::file_size(file), 200000u);

        ASSERT_TRUE(PlayerPrefs::Open(file));
        LogCapture log;
        UserData::Init(data);
        EXPECT_GE(log.CountErrors(), 2) << c.key;
        EXPECT_TRUE(log.Contains("nested deeper than")) << c.key;
        EXPECT_EQ(UserData::currentStageUnlocked, 2) << "the rest of the progress is kept";
        ASSERT_EQ(UserData::stages.size(), 4u);
        EXPECT_EQ(UserData::equippededUnits.size(), 6u);
        PlayerPrefs::Close();

        // Opening the file again proves that the copy and the replacement were saved to disk, not
        // just held in memory by the first Init.
        ASSERT_TRUE(PlayerPrefs::Open(file));
        log.Clear();
        UserData::Init(data);
        EXPECT_EQ(log.CountErrors(), 0) << "replaced in the store: " << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + ".unreadable-1"), c.text);
        PlayerPrefs::Close();
    }
    fs::remove_all(dir);
}

// With four stages the valid indices are 0 to 3, so 4 and 99 become 3 and -2 becomes 0. The same
// number is stored under both keys, which is why a bad one logs two errors.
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

// "gone" in slot 1 turns into B at level 0: its stored level 4 is not handed to the new boost,
// while A beside it keeps level 2 and the purse its 5 coins.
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

// A null slot loads as an empty optional and "" as an optional holding an empty string. Saving
// must write each back in its own form.
TEST_F(UserDataTest, EquippedUnitsKeepNullApartFromEmptyAndRoundTrip) {
    const std::string stored = R"(["unit1",null,"","unit4",null,"unit_worker"])";
    PlayerPrefs::SetString("EquippedUnits", stored);
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::equippededUnits.size(), 6u);
    EXPECT_EQ(UserData::equippededUnits[0], std::optional<std::string>("unit1"));
    EXPECT_FALSE(UserData::equippededUnits[1].has_value());
    EXPECT_EQ(UserData::equippededUnits[2], std::optional<std::string>(""));
    // Empties the store first, so the text compared next must have been written by
    // SaveEquippedUnits from memory.
    PlayerPrefs::DeleteAll();
    UserData::SaveEquippedUnits();
    EXPECT_EQ(PlayerPrefs::GetString("EquippedUnits"), stored);

    PlayerPrefs::SetString("EquippedUnits", R"(["unit1"])");
    UserData::Init(FourStageData());
    ASSERT_EQ(UserData::equippededUnits.size(), 6u) << "a short list is padded with empty slots";
    EXPECT_EQ(UserData::equippededUnits[0], std::optional<std::string>("unit1"));
    EXPECT_FALSE(UserData::equippededUnits[5].has_value());
}

// JSON has no way to write NaN or infinity. Printed as they are, they would make the whole stage
// list unreadable at the next boot, not just the one purse.
TEST_F(UserDataTest, NonFinitePursesAreStillWrittenAsValidJson) {
    UserData::Init(FourStageData());
    UserData::stages[0].currentCoin = std::numeric_limits<float>::quiet_NaN();
    UserData::stages[1].currentCoin = std::numeric_limits<float>::infinity();
    LogCapture log;
    UserData::SaveStages();
    EXPECT_GE(log.CountErrors(), 1) << "the bad purse is reported";
    const std::string text = PlayerPrefs::GetString("Stages");
    // With exceptions turned off, parse returns a discarded value for invalid JSON, so a failure
    // shows the text instead of throwing.
    EXPECT_FALSE(engine::Json::parse(text, nullptr, false).is_discarded()) << text;
    UserData::Init(FourStageData());
    EXPECT_EQ(UserData::stages[0].currentCoin, 0.0f);
    EXPECT_EQ(UserData::stages[1].currentCoin, 0.0f);
}

} // namespace
