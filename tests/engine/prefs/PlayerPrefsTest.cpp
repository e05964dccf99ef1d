/*
 * Exercises the PlayerPrefs key-value store on real SQLite files and in memory: round trips, kind
 * conversion, damaged files, kills in mid-write, transactions and places that cannot be written.
 * The store is reached through static calls, so tests share it and must close it between uses;
 * closing and reopening the same file shows that values came from disk. Damage is done to the file
 * while the store is closed. Kills, dropped rights and file size limits happen in forked children,
 * so the test process outlives them. Captured log errors are counted, so one message too many also
 * fails.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Debug.h"
#include "engine/prefs/PrefsTransaction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::PlayerPrefs;

// A file that cannot be opened reads as an empty string, so comparing with known non-empty bytes
// also catches a missing file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, but does not create its folder; callers make that first. The stream
// closes on return, so the bytes are in the file before the store opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own empty directory and leaves the store closed.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running side by side out of each
        // other's folders. Leftovers under the same name are removed first.
        dir = fs::temp_directory_path() /
              ("lane-battle-prefs-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir);
        // The "saves" folder is only named here, not made. Tests that write the file themselves,
        // before the store has ever opened it, must create the folder.
        file = dir / "saves" / "prefs.db";
    }
    void TearDown() override {
        // Closed before the folder goes, so the store does not hold a file that is being deleted,
        // and the next test starts without an open store.
        PlayerPrefs::Close();
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PlayerPrefsTest, ValuesOfEveryKindSurviveCloseAndReopen) {
    const std::string json = R"([{"unlockedBuffs":[{"id":"A","levelIndex":0}],"currentCoin":250.0}])";
    // The length is given because a string built from the bare literal would stop at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(PlayerPrefs::Open(file.string())); // creates the missing "saves" directory
    EXPECT_EQ(PlayerPrefs::FilePath(), file.string());
    PlayerPrefs::SetInt("CurrentStageIndex", 3);
    PlayerPrefs::SetInt("Min", INT_MIN);
    PlayerPrefs::SetInt("Max", INT_MAX);
    PlayerPrefs::SetFloat("Master", 0.1f);
    // Rounds to the smallest positive float, which would turn into 0 if tiny values were flushed
    // or printed with too few digits.
    PlayerPrefs::SetFloat("Tiny", 1e-45f);
    PlayerPrefs::SetFloat("NegativeZero", -0.0f);
    PlayerPrefs::SetString("Stages", json);
    PlayerPrefs::SetString("Empty", "");
    PlayerPrefs::SetString("Unicode", "Grüße ✓");
    PlayerPrefs::SetString(withNul, withNul);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(fs::exists(file));

    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageIndex", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("Max"), INT_MAX);
    // Compares the bits, so even a difference in the last place fails.
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("Master")), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(PlayerPrefs::GetFloat("Tiny"), 1e-45f);
    // -0.0f equals 0.0f, so only the sign bit tells them apart. The default of 1.0f has that bit
    // clear, so a lost key fails as well.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("NegativeZero", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("Stages"), json);
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Unicode"), "Grüße ✓");
    EXPECT_EQ(PlayerPrefs::GetString(withNul), withNul);
    EXPECT_FALSE(PlayerPrefs::HasKey("a")); // the key is not cut at its NUL byte
}

TEST_F(PlayerPrefsTest, AProcessKilledWhileWritingLeavesAHealthyStore) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before this process opens the store, because an SQLite connection must not be carried
    // across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes without end; the parent kills it at an arbitrary point, likely inside a statement.
        close(ready[0]);
        if (!PlayerPrefs::Open(file.string())) _exit(1);
        for (int i = 1;; ++i) {
            PlayerPrefs::SetInt("count", i);
            // The value describes its own length: round 742 writes "742:" and then 242 letters, so
            // a torn string shows up when it is read back.
            PlayerPrefs::SetString("pair",
                                   std::to_string(i) + ":" + std::string(static_cast<size_t>(i % 500), 'x'));
            // One byte after round 200 tells the parent that both writes of that round have
            // returned. The loop has no end, so the child never runs on into the test framework.
            if (i == 200 && write(ready[1], "r", 1) != 1) _exit(1);
        }
    }
    // With the parent's copy of the write end closed, a child that exits early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the store is opened
    // here.
    waitpid(child, &status, 0);
    // A child that left through _exit(1) fails here, as it was not ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    int count = PlayerPrefs::GetInt("count");
    EXPECT_GE(count, 200);
    // Each value is whole: the last string written is for this count or the one before it.
    std::string pair = PlayerPrefs::GetString("pair");
    int written = std::stoi(pair.substr(0, pair.find(':')));
    // The count is written before the pair, so a kill between the two leaves the pair one round
    // behind, never ahead.
    EXPECT_TRUE(written == count || written == count - 1) << count << " vs " << pair.substr(0, 12);
    EXPECT_EQ(pair.size() - pair.find(':') - 1, static_cast<size_t>(written % 500));
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentStageUnlocked"));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageUnlocked"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageUnlocked", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("EquippedUnits"), "");
    EXPECT_EQ(PlayerPrefs::GetString("EquippedUnits", "[]"), "[]");
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, HasKeyOverwriteAndDelete) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("k", 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(PlayerPrefs::HasKey("K")); // keys are case-sensitive
    PlayerPrefs::SetInt("k", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    PlayerPrefs::SetString("k", "now text"); // an overwrite may change the kind
    EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
    // Three writes under the same key leave one entry, not three.
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"k"});

    PlayerPrefs::SetFloat("other", 1.5f);
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_TRUE(PlayerPrefs::HasKey("other"));
    PlayerPrefs::DeleteKey("never there");
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, ReadingAnotherKindConvertsOnlyIntToFloat) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("int", 7);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "12");

    LogCapture log;
    // An integer is read as a float without complaint; the reverse, further down, is refused with
    // the default and an error.
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), 7.0f);
    EXPECT_EQ(log.CountErrors(), 0);

    // Five mismatched reads follow on three keys. 'text' and 'float' are each misread twice but
    // report only the first time, which is why both messages speak of an integer.
    EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
    // One error per key, naming the store and the key, so a per-frame read does not flood the log.
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(log.Contains("in-memory store"));
    EXPECT_TRUE(log.Contains("key 'text' holds a string, read as an integer"));
    EXPECT_TRUE(log.Contains("key 'float' holds a float, read as an integer"));
    EXPECT_TRUE(log.Contains("key 'int' holds an integer, read as a string"));
}

TEST_F(PlayerPrefsTest, SqlTextInKeysAndValuesIsJustData) {
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    // Pasted into an SQL statement, these texts would close the quoted literal and run what
    // follows.
    const std::string key = "a'); DROP TABLE prefs;--";
    const std::string value = "x', 0); DELETE FROM prefs; --\"";
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetString(key, value);
    // Looks like a numbered SQL parameter, yet must be stored as a plain key.
    PlayerPrefs::SetInt("?1", 5);
    EXPECT_EQ(PlayerPrefs::GetString(key), value);
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    // Keys come back in byte order, not in order of writing: '?' sorts before 'a', and 'a' before
    // 'k'.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"?1", key, "keep"}));
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("keep"), 1);
    EXPECT_EQ(PlayerPrefs::GetString(key), value);
    PlayerPrefs::DeleteKey(key);
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"?1", "keep"}));
}

TEST_F(PlayerPrefsTest, GarbageFileIsKeptAsideAndReplacedByAFreshStore) {
    std::string garbage;
    // 37 is odd, so each run of 256 steps produces every byte value once, NUL included. The
    // pattern starts with 11 and so lacks the SQLite file header.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) & 0xFF);
    fs::create_directories(file.parent_path());
    WriteBytes(file, garbage);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    const fs::path backup = file.string() + ".corrupt-1";
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains(backup.string()));
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadBytes(backup), garbage);

    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    PlayerPrefs::SetInt("CurrentStageIndex", 2);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageIndex"), 2);
    // Still one error: reopening the replacement store adds nothing to the log.
    EXPECT_EQ(log.CountErrors(), 1);

    // A second damaged file never overwrites the first backup.
    PlayerPrefs::Close();
    WriteBytes(file, "not a database either, and short");
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(ReadBytes(backup), garbage);
    // The suffix moves on to the next free number, so both damaged files remain on disk.
    EXPECT_EQ(ReadBytes(file.string() + ".corrupt-2"), "not a database either, and short");
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(PlayerPrefsTest, StoreWithDamagedPagesIsKeptAside) {
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    PlayerPrefs::Close();
    ASSERT_FALSE(fs::exists(file.string() + "-wal")); // closing folds the journal into the file

    // Keep the header and the first page, scribble over the rest.
    std::string bytes = ReadBytes(file);
    // The 300 values of 100 bytes take about 30,000 bytes, so plenty lies beyond the first 4096
    // for the loop to overwrite.
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
    WriteBytes(file, bytes);

    LogCapture log;
    // The header is intact, so the file still passes for a database at first glance. The damage
    // must be found during Open, not at a later read.
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("not a readable preference store"));
    EXPECT_EQ(ReadBytes(file.string() + ".corrupt-1"), bytes);
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, ForeignTableLayoutIsKeptAside) {
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A sound SQLite file whose table has the expected name but other columns. It gets the same
    // treatment as a damaged one: kept aside, with a fresh store in its place.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1"));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST_F(PlayerPrefsTest, EditedRowsReadAsDefaultsWithAnError) {
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    PlayerPrefs::SetInt("ok", 1);
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The columns are key, kind and value, with kind 0 read as an integer. The rows hold text
    // under that kind, a number above INT_MAX (2147483647), and a kind the store does not know.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('textAsInt', 0, 'abc'), ('huge', 0, 9999999999), "
                           "('unknownType', 9, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    // Capture starts after Open, so the three errors come from the reads, one per bad row. The
    // table layout is right, so the file is not set aside and 'ok' keeps its value.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("textAsInt", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("huge", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("unknownType", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 1);
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(log.Contains("key 'huge'"));
    EXPECT_TRUE(log.Contains(file.string()));
}

TEST_F(PlayerPrefsTest, UnusablePathFallsBackToMemory) {
    fs::create_directories(file); // a directory where the file should be
    LogCapture log;
    // Open reports failure but still leaves a working in-memory store, so callers may go on
    // setting and reading values.
    EXPECT_FALSE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("cannot open '" + file.string() + "'"));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::FilePath(), "");
    EXPECT_TRUE(fs::is_directory(file)); // nothing was moved
    PlayerPrefs::SetInt("k", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
}

TEST_F(PlayerPrefsTest, UseBeforeOpenLogsOnceAndKeepsValuesInMemory) {
    // Makes sure no store is open. The first SetInt then has to start an in-memory one by itself,
    // and the read after it adds no second error.
    PlayerPrefs::Close();
    LogCapture log;
    PlayerPrefs::SetInt("k", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 9);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("before Open"));
}

TEST_F(PlayerPrefsTest, WriteCountCountsEverySetAndDeleteSinceOpen) {
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::WriteCount(), 0);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 1.0f);
    PlayerPrefs::SetString("c", "x");
    PlayerPrefs::SetInt("a", 1); // the same value again is still a write
    EXPECT_EQ(PlayerPrefs::WriteCount(), 4);
    PlayerPrefs::GetInt("a");
    PlayerPrefs::GetFloat("b");
    PlayerPrefs::GetString("c");
    PlayerPrefs::HasKey("a");
    PlayerPrefs::Keys();
    PlayerPrefs::DumpJson();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 4);
    // Each delete call adds one, DeleteAll included, however many entries it removes: 4 sets and 2
    // deletes make 6.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::WriteCount(), 6);

    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::WriteCount(), 0);
}

TEST_F(PlayerPrefsTest, DumpJsonListsEntriesSortedWithTheirKinds) {
    PlayerPrefs::OpenInMemory();
    EXPECT_EQ(PlayerPrefs::DumpJson(), "{}");
    PlayerPrefs::SetString("Stages", R"([{"currentCoin":0.0}])");
    PlayerPrefs::SetFloat("Music", 1.0f);
    PlayerPrefs::SetFloat("Master", 0.1f);
    PlayerPrefs::SetInt("CurrentStageIndex", 2);
    PlayerPrefs::SetString("Name", "say \"hi\"\n");
    // Entries are sorted by key whatever the order of writing. 0.1f widened to a double would
    // print as 0.10000000149011612, so the dump has to use the short float form. The JSON text
    // under "Stages" stays an escaped string and is not nested.
    EXPECT_EQ(PlayerPrefs::DumpJson(),
              R"({"CurrentStageIndex":2,"Master":0.1,"Music":1.0,"Name":"say \"hi\"\n",)"
              R"("Stages":"[{\"currentCoin\":0.0}]"})");
    auto parsed = nlohmann::json::parse(PlayerPrefs::DumpJson());
    EXPECT_TRUE(parsed["CurrentStageIndex"].is_number_integer());
    // 1.0 keeps its decimal point in the dump; written as 1 it would parse as an integer and lose
    // its kind.
    EXPECT_TRUE(parsed["Music"].is_number_float());
    EXPECT_EQ(parsed["Name"], "say \"hi\"\n");
}

TEST_F(PlayerPrefsTest, NaNIsKeptAndDumpedAsValidJson) {
    PlayerPrefs::OpenInMemory();
    // SQLite turns a bound NaN into NULL, which reads back as 0.0, so without special handling the
    // value would be lost.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(PlayerPrefs::HasKey("nan"));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    LogCapture log;
    // JSON has no NaN, so the dump writes 0.0 and logs an error. Only the dump is changed; the
    // stored value still reads as NaN.
    EXPECT_EQ(PlayerPrefs::DumpJson(), R"({"nan":0.0})");
    EXPECT_EQ(log.CountErrors(), 1);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied, since the pointer from getenv may
    // not survive the change.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than set to an empty text.
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(PlayerPrefsDirectory, FollowsXdgDataHomeThenHome) {
    // Outlives the inner scopes, so the fallback path is the same on every machine.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(), "/data/xdg/lane-battle/");
    }
    {
        // A trailing slash in the variable must not be doubled in the result.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(), "/data/xdg/lane-battle/");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(), "/home/player/.local/share/lane-battle/");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir"); // not absolute: ignored
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(), "/home/player/.local/share/lane-battle/");
    }
}

} // namespace

// Runs `body` in a child process and returns its exit status (-1 when it did not exit normally, the
// signal number negated when it was killed).
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // _exit skips exit handlers and buffered output inherited from the parent. Only the low 8 bits
    // of a status get through, so bodies return small numbers; a failed EXPECT in the child would
    // not reach the parent's results.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

// A player action of three writes, the process killed by SIGKILL right after write `killAfter` of it.
TEST_F(PlayerPrefsTest, AnActionKilledBetweenItsWritesLeavesNoneOfThemOnlyInsideATransaction) {
    struct Case {
        bool transaction;
        int killAfter;
        const char* expected; // the store after the kill, as "unlocked index stages"
    } cases[] = {
        {true, 1, "0 0 old"},  {true, 2, "0 0 old"},  {true, 3, "0 0 old"},
        {false, 1, "1 0 old"}, {false, 2, "1 1 old"}, {false, 3, "1 1 new"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PlayerPrefs::Open(file.string()));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("CurrentStageUnlocked", 0);
        PlayerPrefs::SetInt("CurrentStageIndex", 0);
        PlayerPrefs::SetString("Stages", "old");
        // Closed before the fork, so the child opens a connection of its own and no handle is
        // shared.
        PlayerPrefs::Close();
        const int status = InChild([&] {
            if (!PlayerPrefs::Open(file.string())) return 1;
            int writes = 0;
            PlayerPrefs::SetWriteObserver([&](const std::string&) {
                // The observer runs after a write, so killAfter 2 ends the process with two writes
                // made and the third not begun.
                if (++writes == c.killAfter) raise(SIGKILL);
            });
            auto action = [] {
                PlayerPrefs::SetInt("CurrentStageUnlocked", 1);
                PlayerPrefs::SetInt("CurrentStageIndex", 1);
                PlayerPrefs::SetString("Stages", "new");
            };
            // With killAfter 2 the plain action leaves "1 1 old", since each write was already
            // committed. In a transaction even killAfter 3 leaves "0 0 old", because the scope
            // that would commit never ends.
            if (c.transaction) {
                engine::PrefsTransaction transaction;
                engine::PrefsTransaction nested; // joins the outer one
                action();
            } else {
                action();
            }
            // Reached only if the kill did not happen; it differs from the 1 of a failed Open.
            return 2;
        });
        ASSERT_EQ(status, -SIGKILL);
        ASSERT_TRUE(PlayerPrefs::Open(file.string()));
        const std::string state = std::to_string(PlayerPrefs::GetInt("CurrentStageUnlocked")) + " " +
                                  std::to_string(PlayerPrefs::GetInt("CurrentStageIndex")) + " " +
                                  PlayerPrefs::GetString("Stages");
        EXPECT_EQ(state, c.expected) << (c.transaction ? "transaction" : "plain") << ", killed after write "
                                     << c.killAfter;
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, ATransactionCommitsWhenItsOutermostScopeEnds) {
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    {
        engine::PrefsTransaction outer;
        {
            engine::PrefsTransaction inner;
            // The inner scope ends right after this write but commits nothing, as the count taken
            // by the second connection shows.
            PlayerPrefs::SetInt("a", 1);
        }
        PlayerPrefs::SetInt("b", 2);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1) << "the store reads its own pending writes";
        // Another connection sees nothing until the outer one ends.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM prefs", -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        // Reading is not blocked by the pending transaction; it sees the last committed state,
        // which has no rows.
        EXPECT_EQ(sqlite3_column_int(count, 0), 0);
        sqlite3_finalize(count);
        sqlite3_close(other);
    }
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// Progress saved earlier, then a store that cannot take writes: the progress is read, the player is told
// once, the session plays on in memory and the file keeps what it had.
class UnwritableStoreTest : public PlayerPrefsTest {
protected:
    void SaveProgress() {
        ASSERT_TRUE(PlayerPrefs::Open(file.string()));
        PlayerPrefs::SetInt("CurrentStageUnlocked", 2);
        PlayerPrefs::SetString("Stages", "saved");
        PlayerPrefs::Close();
    }
    // The store must still hold exactly the saved progress.
    void ExpectFileUnchanged() {
        // Opens the folders up from the outside in, as a path can only be reached through folders
        // that allow it. This also lets TearDown delete everything.
        fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
        fs::permissions(file.parent_path(), fs::perms::all, fs::perm_options::replace);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        ASSERT_TRUE(PlayerPrefs::Open(file.string()));
        EXPECT_TRUE(PlayerPrefs::CanSave());
        // The exact key list matters: PlayOn also sets "CurrentStageIndex", which must not have
        // reached the file.
        EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"CurrentStageUnlocked", "Stages"}));
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageUnlocked"), 2);
        EXPECT_EQ(PlayerPrefs::GetString("Stages"), "saved");
    }
    // In the child: reads the progress, then plays on; 0 when all held.
    static int PlayOn(const fs::path& file, bool opensForSaving) {
        // Each failed check returns its own number, so the status the parent sees names the step
        // that went wrong.
        LogCapture log;
        if (!PlayerPrefs::Open(file.string())) return 10;
        // False for a read-only store, which is noticed on opening. True for the full disk, where
        // nothing is wrong until a commit fails.
        if (PlayerPrefs::CanSave() != opensForSaving) return 11;
        if (PlayerPrefs::GetInt("CurrentStageUnlocked") != 2 || PlayerPrefs::GetString("Stages") != "saved")
            return 12;
        {
            engine::PrefsTransaction payout;
            PlayerPrefs::SetInt("CurrentStageUnlocked", 3);
            // 1 << 20 is 1,048,576 bytes, sixteen times the 65,536 allowed in the full-disk test.
            // The commit is tried when this scope closes.
            PlayerPrefs::SetString("Stages", std::string(1 << 20, 'n')); // too big for a full disk
        }
        // Comes after the failed payout and must still work, now in memory only.
        PlayerPrefs::SetInt("CurrentStageIndex", 3);
        if (PlayerPrefs::CanSave()) return 13;
        // Both payout values must be there in full: falling back to memory may not drop the writes
        // of the failed transaction.
        if (PlayerPrefs::GetInt("CurrentStageUnlocked") != 3 ||
            PlayerPrefs::GetInt("CurrentStageIndex") != 3 ||
            PlayerPrefs::GetString("Stages").size() != 1u << 20)
            return 14;
        // One error for the whole session, although several writes could not be saved.
        if (log.CountErrors() != 1 || !log.Contains("progress cannot be saved")) return 15;
        if (!log.Contains(file.string())) return 16;
        return 0;
    }
    // Root may write anything: the child gives up its rights first.
    static void BecomeUnprivileged() {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Without root this does nothing.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(20);
    }
};

TEST_F(UnwritableStoreTest, AReadOnlyFileIsReadAndPlayedOnInMemory) {
    SaveProgress();
    // Read permission for others is needed because the child, after giving up root, is no longer
    // the file's owner.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    EXPECT_EQ(InChild([&] {
                  // Done inside the child, before the store is opened, so access is judged by the
                  // new rights while the parent keeps its own.
                  BecomeUnprivileged();
                  return PlayOn(file, false);
              }),
              0);
    ExpectFileUnchanged();
}

TEST_F(UnwritableStoreTest, AStoreInAReadOnlyFolderIsReadAndPlayedOnInMemory) {
    SaveProgress();
    // The file itself stays writable; only its folder forbids changes. SQLite creates journal
    // files beside the database, so that alone is enough to prevent saving.
    fs::permissions(file, fs::perms::all, fs::perm_options::replace);
    fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
    fs::permissions(file.parent_path(),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    EXPECT_EQ(InChild([&] {
                  BecomeUnprivileged();
                  return PlayOn(file, false);
              }),
              0);
    ExpectFileUnchanged();
}

TEST_F(UnwritableStoreTest, AFullDiskStopsSavingAtTheFirstFailedCommitAndKeepsThePayoutWhole) {
    SaveProgress();
    EXPECT_EQ(InChild([&] {
                  // Files may not grow past 64 KB, as on a disk with that much room left.
                  signal(SIGXFSZ, SIG_IGN);
                  // Lowers the hard limit too, which an ordinary process cannot raise again, so
                  // this belongs in the child. With the signal ignored, an oversized write returns
                  // an error instead of ending the process.
                  rlimit limit{64 * 1024, 64 * 1024};
                  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 21;
                  return PlayOn(file, true);
              }),
              0);
    // The payout was too large to commit, so neither of its two values may show in the file.
    ExpectFileUnchanged();
}
