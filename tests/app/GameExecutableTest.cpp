// The game executable run as a player, a script or CI runs it: exit statuses, messages, where content is
// read from, and a clean exit (under the sanitizer build, with the leak checker on).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of the game left behind. The status stays -1 until Run fills it in, a value no
// finished process can report.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
    return quoted.append("'");
}

// Yields an empty string when the file cannot be opened, so a missing trace shows up as a failed
// search in the caller.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own folder and a way to start the real executable through the shell.
// Scripts, saves, traces and captured output all go under that folder, so tests share no files.
class GameExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running in parallel apart. The folder is
        // removed first because an earlier process with the same id may have left one after a
        // crash.
        dir = fs::temp_directory_path() / ("lb-exe-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "saves");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the text as given, without newline translation. Parent folders must exist already,
    // since opening the stream does not create them. The temporary stream closes at the end of the
    // statement, so the game can read the file at once.
    fs::path File(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs the game in `workDir` (default: the test's folder) with `env` prepended ("NAME=value").
    Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const fs::path& workDir = {}) {
        // Words are appended one by one: g++ 12 warns falsely about "literal" + std::string.
        std::string command = "cd ";
        // Quotes each word, so paths with spaces and values with shell characters reach the game
        // unchanged.
        auto word = [&command](const std::string& text) { command.append(" ").append(Quote(text)); };
        command.append(Quote((workDir.empty() ? dir : workDir).string())).append(" && env");
        // The leak checker's exit scan stays on: a headless run draws nothing, so no driver threads.
        word("ASAN_OPTIONS=detect_leaks=1:abort_on_error=0");
        // LB_SOURCE_DIR is a string literal supplied by the build, joined here to its neighbours
        // at compile time.
        word("LSAN_OPTIONS=suppressions=" LB_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0");
        // The test's variables follow the defaults because env lets the last assignment of a name
        // win. Such an entry replaces the whole default value: passing ASAN_OPTIONS=detect_leaks=0
        // also drops abort_on_error=0.
        for (const auto& e : env) word(e);
        word(LB_GAME_EXECUTABLE);
        for (const auto& a : args) word(a);
        // Both paths are absolute, so the output lands in the test's folder whatever workDir is.
        // Each run overwrites the two files, which is why they are read before Run returns.
        command.append(" >").append(Quote((dir / "stdout.txt").string()));
        command.append(" 2>").append(Quote((dir / "stderr.txt").string()));
        Outcome outcome;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. Death by a signal is mapped to 128
        // plus its number, as shells do, so signal 11 reads as 139 and cannot pass for one of the
        // game's own small statuses.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        outcome.out = ReadFile(dir / "stdout.txt");
        outcome.err = ReadFile(dir / "stderr.txt");
        return outcome;
    }
    // Arguments for a run that really plays: no window, and saves kept inside the test's folder
    // instead of the user's own.
    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless", "--quiet", "--data-dir", (dir / "saves").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path dir;
};

TEST_F(GameExecutableTest, FlagsAndTheirExitStatuses) {
    // An existing folder passed as the script, to tell "is a directory" apart from a missing file.
    const std::string scriptDir = dir.string();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message; // in stderr, or in stdout for status 0
    } cases[] = {
        {{"--help"}, 0, "usage: lane-battle"},
        {{"-h"}, 0, "--seed N"},
        {{"--help"}, 0, "--scene N"},
        {{"--headless", "--scene", "three"}, 2, "--scene: expected a scene build index"},
        {{"--headless", "--scene", "-1"}, 2, "--scene: expected a scene build index"},
        {Headless({"--frames", "3", "--scene", "3"}), 0, ""},
        {{"--headless", "--help"}, 0, "usage: lane-battle"},
        {{"--headless", "--seconds", "3", "--frames", "5"}, 2, "--seconds and --frames"},
        {{"--headless", "--screenshot", "a.png"}, 2, "--screenshot: nothing is drawn with --headless"},
        {{"--headless", "--seconds", "1e30"}, 2, "--seconds: out of range: 1e30"},
        {{"--headless", "--seed", "4294967296"}, 2, "--seed: expected an integer from 0 to 4294967295"},
        {{"--headless", "--seed", "-1"}, 2, "--seed"},
        {{"--headless", "--script", scriptDir}, 3, "is a directory, not a file"},
        {Headless({"--frames", "3", "--seed", "4294967295"}), 0, ""},
    };
    // Each row starts a fresh process, so their order does not matter. Rows that play frames go
    // through Headless() to keep their saves in the test's folder; the others end with help or an
    // error. The seeds 4294967295 and 4294967296 sit on either side of the 32-bit limit.
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        const std::string& text = c.status == 0 ? run.out : run.err;
        // An empty message is found at position 0, so those rows check the status alone.
        EXPECT_NE(text.find(c.message), std::string::npos) << shown << "\n" << text;
    }
}

// Every run of the game ends with nothing left for the sanitizers to report: no use of a static object
// after it was destroyed, no routine or object left undestroyed.
TEST_F(GameExecutableTest, MatchesExitCleanly) {
    // Scripts hold one JSON object per line, with "t" as the time of the action named in "do".
    const fs::path versus = File("versus.jsonl", "{\"t\":0,\"do\":\"start_versus\"}\n");
    const fs::path campaign = File("campaign.jsonl", "{\"t\":0,\"do\":\"start_campaign\",\"stage\":0}\n"
                                                     "{\"t\":4,\"do\":\"select_card\",\"slot\":0}\n"
                                                     "{\"t\":4.5,\"do\":\"tap\",\"x\":640,\"y\":327}\n");
    for (const fs::path& script : {versus, campaign}) {
        const fs::path trace = dir / "trace.jsonl";
        const Outcome run = Run(Headless({"--seconds", "15", "--script", script.string(), "--trace",
                                          trace.string(), "--dump", (dir / "dump.json").string()}));
        EXPECT_EQ(run.status, 0) << script << "\n" << run.err;
        // This one word matches the reports of both AddressSanitizer and LeakSanitizer.
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << script << "\n" << run.err;
        // A hit in the trace proves that units met and fought; a match that never got going could
        // exit cleanly and show nothing.
        EXPECT_NE(ReadFile(trace).find("\"event\":\"hit\""), std::string::npos) << "the match ran\n"
                                                                                << run.err;
    }
}

// A content/ folder above the working directory is somebody else's: the game reads its own.
TEST_F(GameExecutableTest, ContentComesFromTheExecutablesTreeNotTheWorkingDirectory) {
    // The game starts in elsewhere/deeper, so the decoy content/ lies in the parent of its working
    // directory, where a search going upwards would find it.
    fs::create_directories(dir / "elsewhere" / "content" / "scenes");
    File("elsewhere/content/gamedata.json", "{\"not\": \"our data\"}");
    File("elsewhere/content/scenes/0_boot.json", "{\"objects\": []}");
    fs::create_directories(dir / "elsewhere" / "deeper");
    const fs::path versus = File("versus.jsonl", "{\"t\":0,\"do\":\"start_versus\"}\n");
    const fs::path trace = dir / "trace.jsonl";
    const Outcome run =
        Run(Headless({"--seconds", "8", "--script", versus.string(), "--trace", trace.string()}),
            {"LB_CONTENT_DIR="}, dir / "elsewhere" / "deeper");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFile(trace).find("\"event\":\"hit\""), std::string::npos) << run.err;

    // LB_CONTENT_DIR, when set, is the one place content comes from.
    const fs::path decoy = dir / "elsewhere" / "content";
    // Pointing at the same decoy must now fail, which shows that the variable is obeyed and that
    // there is no fallback to the game's own content. Three frames are enough, as no match is
    // expected.
    const Outcome pointed =
        Run(Headless({"--frames", "3", "--script", versus.string()}), {"LB_CONTENT_DIR=" + decoy.string()});
    EXPECT_EQ(pointed.status, 4) << pointed.err;
    EXPECT_NE(pointed.err.find("not found in " + (decoy / "scenes").string()), std::string::npos)
        << pointed.err;
}

// A screenshot that cannot be written fails the windowed run like a dump that cannot be written.
TEST_F(GameExecutableTest, FailedWindowedScreenshotIsExitStatus5) {
    // Headless() cannot be used here, since --screenshot together with --headless is refused with
    // status 2. The data folder is therefore passed by hand, and the missing parent folder makes
    // the write fail.
    const Outcome run = Run({"--frames", "3", "--quiet", "--data-dir", (dir / "saves").string(),
                             "--screenshot", (dir / "no-such-folder" / "shot.png").string()},
                            {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    // Status 6 is taken to mean that the machine offers no offscreen window, so the test is
    // skipped rather than failed.
    if (run.status == 6) GTEST_SKIP() << "no offscreen GL window here: " << run.err;
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_NE(run.err.find("could not write the screenshot"), std::string::npos) << run.err;
}

} // namespace

// The unit editor as a developer drives it from a script: a saved edit reaches the copied table, a junk
// number leaves its record as authored and the form open.
TEST_F(GameExecutableTest, UnitEditorScriptCopiesTheEditedTable) {
    const fs::path dump = dir / "editor.json";
    // The steps are in time order. Unit1 gets a valid cost and is saved; unit2 gets a junk cost
    // and a new rarity, so its refused save has a second field that could leak through. The copy
    // comes after both saves, and the dump at 0.9 falls inside the one-second run.
    const fs::path script = File(
        "editor.jsonl", "{\"t\":0.1,\"do\":\"click\",\"path\":\"Canvas/List/Holder/btn_unit1\"}\n"
                        "{\"t\":0.2,\"do\":\"type\",\"path\":\"Canvas/Form/Fields/cost\",\"text\":\"12.5\"}\n"
                        "{\"t\":0.3,\"do\":\"click\",\"path\":\"Canvas/Form/Fields/btnSave\"}\n"
                        "{\"t\":0.4,\"do\":\"click\",\"path\":\"Canvas/List/Holder/btn_unit2\"}\n"
                        "{\"t\":0.5,\"do\":\"type\",\"path\":\"Canvas/Form/Fields/cost\",\"text\":\"junk\"}\n"
                        "{\"t\":0.6,\"do\":\"choose\",\"path\":\"Canvas/Form/Fields/rarity\",\"index\":3}\n"
                        "{\"t\":0.7,\"do\":\"click\",\"path\":\"Canvas/Form/Fields/btnSave\"}\n"
                        "{\"t\":0.8,\"do\":\"click\",\"path\":\"Canvas/btnCopy\"}\n"
                        "{\"t\":0.9,\"do\":\"dump\",\"file\":\"" +
                            dump.string() + "\"}\n");
    const Outcome run = Run(Headless({"--scene", "3", "--seconds", "1", "--script", script.string()}));
    // Stops here on failure, because the lines below parse a dump that a failed run may not have
    // written.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cost: \"junk\" is not a number"), std::string::npos) << run.err;
    const nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
    ASSERT_TRUE(state["clipboard"].is_string());
    // The clipboard is a JSON string whose text is itself JSON, so it takes a second parse.
    const nlohmann::json units = nlohmann::json::parse(state["clipboard"].get<std::string>());
    // 12.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(units["unit1"]["cost"].get<double>(), 12.5);
    // The expected cost of unit2 is read from the authored data, so rebalancing that unit does not
    // break the test.
    const nlohmann::json authored =
        nlohmann::json::parse(ReadFile(LB_SOURCE_DIR "/content/gamedata.json"))["unitInfoData"]["unit2"];
    EXPECT_EQ(units["unit2"]["cost"].get<double>(), authored["cost"].get<double>()) << "as authored";
    // Guards the next check: the copied table writes rarity as a number, and the expected 0 stands
    // for Common only while the data says so.
    ASSERT_EQ(authored["rarity"], "Common");
    EXPECT_EQ(units["unit2"]["rarity"].get<int>(), 0) << "the refused save wrote nothing (not Legendary)";
    // Starts as false, so a dump without the form fails the test too.
    bool formOpen = false;
    for (const auto& object : state["world"]["objects"])
        if (object["path"] == "Canvas/Form") formOpen = object["activeSelf"].get<bool>();
    EXPECT_TRUE(formOpen);
}
