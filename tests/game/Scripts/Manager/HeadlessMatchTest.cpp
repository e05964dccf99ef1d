// Whole matches through the headless runner: the boot scene, the script actions, the trace and the dump.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/GameTypes.h"
#include "engine/app/Boot.h"
#include "engine/app/Runner.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

// Each test hands Play a script of JSON lines. Play runs the game from the boot scene without a
// window and returns the exit status, the trace text and the parsed state dump, and Events picks
// the trace lines of one kind. All files live in a directory of the test's own that TearDown
// removes.
class HeadlessMatchTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // Scripts name actions such as start_campaign and select_card; the runner has to know them
        // before it reads a script.
        RegisterMatchScriptActions();
        // The process id keeps test processes running side by side from overwriting each other's
        // files.
        dir = std::filesystem::temp_directory_path() / ("lb-match-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }

    // Status stays -1 until the runner returns, so a run that never finished cannot look like a
    // clean 0. The tests below also expect 3 for a rejected script line and 4 for a scene that
    // failed to load.
    struct Run {
        int status = -1;
        std::string trace;
        engine::Json dump;
    };

    // One run from a clean slate: fresh saves, the boot scene, the script.
    Run Play(const std::string& script, uint32_t seed, double seconds, float stageZeroPurse = 0.0f) {
        engine::ResetRuntime();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::OpenInMemory();
        // Zero means no save at all, which leaves the boot with an empty store.
        if (stageZeroPurse != 0.0f) {
            // A saved purse for stage 0, read by the boot like any save.
            auto data = engine::Assets::Load<GameData>("gamedata");
            UserData::stages.assign(data->stageData.size(), UserData::NewStage(*data));
            UserData::stages[0].currentCoin = stageZeroPurse;
            UserData::SaveStages();
        }
        // Cleared after the save above, so a seeded purse can only come back by way of the prefs
        // that the boot reads. This also removes what an earlier run left in these statics.
        UserData::stages.clear();
        UserData::currentStageIndex = 0;
        UserData::currentStageUnlocked = 0;
        const std::string scriptFile = (dir / "script.jsonl").string();
        const std::string traceFile = (dir / "trace.jsonl").string();
        const std::string dumpFile = (dir / "dump.json").string();
        // The temporary stream closes at the end of the statement, so the script is fully on disk
        // before the runner opens it.
        std::ofstream(scriptFile) << script;
        engine::RunOptions options;
        options.headless = true;
        options.seed = seed;
        // A fixed step of 0.05 seconds makes a run independent of the machine's speed; 1200
        // seconds are at most about 24000 frames.
        options.dt = 1.0f / 20.0f;
        options.seconds = seconds;
        options.script = scriptFile;
        options.dump = dumpFile;
        Run run;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void and this one
        // returns the run.
        EXPECT_TRUE(GameTrace::Open(traceFile));
        run.status = engine::RunHeadless(options, [] { return engine::SceneManager::LoadSceneNow(0); });
        // Closed before the file is read back, so that buffered lines are not missing from the
        // trace.
        GameTrace::Close();
        std::ifstream trace(traceFile, std::ios::binary);
        std::stringstream text;
        text << trace.rdbuf();
        run.trace = text.str();
        // Optional copy for looking at a trace by hand, since TearDown deletes the directory. Each
        // Play overwrites it, so the last run is the one kept.
        if (const char* keep = std::getenv("LB_KEEP_TRACE")) std::ofstream(keep) << run.trace;
        std::ifstream dump(dumpFile);
        // With exceptions turned off, a missing or broken dump gives a discarded value; the tests
        // catch that by asking is_object first.
        run.dump = engine::Json::parse(dump, nullptr, false);
        return run;
    }

    // Returns the matching events in trace order. A line that is not valid JSON fails the test,
    // but reading goes on so that the rest is still examined.
    static std::vector<engine::Json> Events(const std::string& trace, const std::string& name) {
        std::vector<engine::Json> out;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            engine::Json event = engine::Json::parse(line, nullptr, false);
            EXPECT_FALSE(event.is_discarded()) << line;
            if (!event.is_discarded() && event["event"] == name) out.push_back(event);
        }
        return out;
    }

    std::filesystem::path dir;
};

TEST_F(HeadlessMatchTest, CampaignStageZeroIsLostToTheWavesAndTheDroppedCoinsAreSaved) {
    const std::string script = R"({"t":0,"do":"start_campaign","stage":0}
{"t":0,"do":"quit_at_match_end"}
)";
    // 1200 seconds is only the upper limit; quit_at_match_end stops the run earlier. If the match
    // did not end in time, the count of match_end events would be wrong.
    const Run run = Play(script, 7, 1200.0, 7.0f);
    ASSERT_EQ(run.status, 0);
    const auto ends = Events(run.trace, "match_end");
    ASSERT_EQ(ends.size(), 1u) << "the run reached the end of the match";
    EXPECT_EQ(ends[0]["winner"], 1);
    EXPECT_EQ(ends[0]["mode"], "campaign");
    EXPECT_FALSE(Events(run.trace, "wave").empty());
    EXPECT_FALSE(Events(run.trace, "hit").empty());
    EXPECT_TRUE(Events(run.trace, "ai_buy").empty()) << "campaign never runs the AI";
    // The expected reward is summed from the trace, so new drop values in the game data do not
    // break the test. It is added up as float and in trace order because the dump's total is
    // compared exactly.
    float dropped = 0.0f;
    for (const auto& drop : Events(run.trace, "coin_drop")) dropped += drop["amount"].get<float>();
    // The lose screen paid the match's dropped coins into stage 0's saved purse of 7 and saved it.
    ASSERT_EQ(UserData::stages.size(), 4u);
    EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 7.0f + dropped);
    EXPECT_EQ(UserData::currentStageUnlocked, 0);
    // The saved text must equal the serialised stages in memory, so a payment made after the last
    // save would be noticed.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Stages", ""), engine::ToJsonText(UserData::stages));
    ASSERT_TRUE(run.dump.is_object());
    EXPECT_EQ(run.dump["gameManager"]["inGame"], false);
    EXPECT_EQ(run.dump["gameManager"]["currentCoinDropped"].get<float>(), dropped);
    EXPECT_EQ(run.dump["userData"]["stages"][0]["currentCoin"].get<float>(), 7.0f + dropped);
    bool sawBase = false;
    for (const auto& unit : run.dump["units"]) {
        ASSERT_TRUE(unit.contains("team") && unit.contains("hp") && unit.contains("state") &&
                    unit.contains("position"));
        if (unit["id"] == "base" && unit["team"] == 0) {
            sawBase = true;
            EXPECT_EQ(unit["active"], true) << "the lose screen reset the map";
        }
    }
    EXPECT_TRUE(sawBase);
}

TEST_F(HeadlessMatchTest, VersusAgainstTheAIGoesToItsEndAndTheSameSeedGivesTheSameTrace) {
    std::string script = "{\"t\":0,\"do\":\"start_versus\"}\n{\"t\":0,\"do\":\"quit_at_match_end\"}\n";
    // The player sends a unit1 pair into area 0 every 8 seconds when the base can pay.
    for (int t = 8; t < 1200; t += 8) {
        // Each round is two lines: at t = 8 the card in slot 0 is selected, and at 8.5 the tap
        // places it. The half second is made by appending .5 to the whole number.
        script += "{\"t\":" + std::to_string(t) + ",\"do\":\"select_card\",\"slot\":0}\n";
        script += "{\"t\":" + std::to_string(t) + ".5,\"do\":\"tap\",\"x\":640,\"y\":342}\n";
    }
    const Run first = Play(script, 11, 1200.0);
    ASSERT_EQ(first.status, 0);
    const auto ends = Events(first.trace, "match_end");
    ASSERT_EQ(ends.size(), 1u) << "the run reached the end of the match";
    EXPECT_EQ(ends[0]["mode"], "versus");
    EXPECT_FALSE(Events(first.trace, "ai_buy").empty());
    bool playerSpawned = false;
    for (const auto& spawn : Events(first.trace, "spawn"))
        playerSpawned = playerSpawned || (spawn["unit"] == "unit1" && spawn["team"] == 0);
    EXPECT_TRUE(playerSpawned) << "the scripted taps spawned units";
    EXPECT_TRUE(Events(first.trace, "coin_drop").empty()) << "no coins in versus";
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1) << "the home scene replaced the game";

    // Play starts again from a clean runtime, so equal traces mean that nothing leaked from the
    // first run and that the outcome depends on the seed and script alone.
    const Run second = Play(script, 11, 1200.0);
    EXPECT_EQ(first.trace, second.trace);
}

// Numbers of the match actions are checked: slot 4294967296 was slot 0 and a huge stage turned negative.
TEST_F(HeadlessMatchTest, MatchActionNumbersOutOfRangeFailTheirLine) {
    // 4294967296 is 2 to the 32nd and becomes 0 when cut to 32 bits. -1 and 6 lie just outside the
    // slots 0 to 5, 1e20 does not fit even 64 bits, and 0.5 is no integer. Some messages include
    // the script name and line number to pin the prefix too.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"{\"t\":0,\"do\":\"select_card\",\"slot\":4294967296}",
         "script.jsonl:1: select_card: \"slot\" must be an integer from 0 to 5: 4294967296"},
        {"{\"t\":0,\"do\":\"select_card\",\"slot\":-1}", "\"slot\" must be an integer from 0 to 5: -1"},
        {"{\"t\":0,\"do\":\"select_card\",\"slot\":6}", "\"slot\" must be an integer from 0 to 5: 6"},
        {"{\"t\":0,\"do\":\"start_campaign\",\"stage\":4294967296}",
         "script.jsonl:1: start_campaign: \"stage\" must be an integer from 0 to 2147483647: 4294967296"},
        {"{\"t\":0,\"do\":\"start_campaign\",\"stage\":1e20}", "\"stage\" must be an integer from 0"},
        {"{\"t\":0,\"do\":\"start_campaign\",\"stage\":0.5}", "\"stage\" must be an integer from 0"},
        {"{\"t\":0,\"do\":\"open_scene\",\"index\":4294967296}",
         "open_scene: \"index\" must be an integer from -2147483648 to 2147483647: 4294967296"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, opened before the run, so a message from an earlier case
        // cannot satisfy a later one.
        engine::LogCapture log;
        const Run run = Play(std::string(c.line) + "\n", 3, 2.0);
        EXPECT_EQ(run.status, 3) << c.line;
        EXPECT_TRUE(log.Contains(c.message)) << c.line;
    }
}

// The widget paths the README shows in its examples lead to widgets a player can press after boot.
TEST_F(HeadlessMatchTest, TheReadmesExampleWidgetPathsExist) {
    // Canonical form first: with a trailing slash or a relative path, parent_path would not
    // reliably name the folder above the content.
    const auto readme = std::filesystem::canonical(engine::Assets::ContentDir()).parent_path() / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // The rx delimiter is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string. The iterator below refers to both this object and
    // `text`, so both must stay alive as named variables.
    const std::regex example(R"rx("path":"([^"]+)")rx");
    int found = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), example), end; it != end; ++it) {
        const std::string path = (*it)[1];
        ++found;
        engine::LogCapture log;
        // The click comes at 2.5 seconds, well after the boot's one-second loading bar has given
        // way to the game scene.
        const Run run = Play("{\"t\":2.5,\"do\":\"click\",\"path\":\"" + path + "\"}\n", 1, 3.0);
        EXPECT_EQ(run.status, 0) << path;
        EXPECT_FALSE(log.Contains("is hidden")) << path << " is shown after boot";
    }
    // Without this, a change in how the README writes its examples would leave the loop with no
    // matches and the test passing on nothing.
    EXPECT_GE(found, 1);
}

// A copy of the shipped content to break on purpose; the runs read it instead of the real one.
class BrokenContentTest : public HeadlessMatchTest {
protected:
    void SetUp() override {
        // Must come first, because it creates the directory the copy goes into.
        HeadlessMatchTest::SetUp();
        realContent = engine::Assets::ContentDir();
        content = dir / "content";
        std::filesystem::copy(realContent, content, std::filesystem::copy_options::recursive);
        engine::Assets::SetContentDir(content.string());
        engine::RegisterEngineTypes(); // the built-in assets went with the cache
    }
    void TearDown() override {
        // The real content has to be back in use before the base TearDown, which deletes the
        // directory holding the copy.
        engine::Assets::SetContentDir(realContent);
        engine::RegisterEngineTypes();
        HeadlessMatchTest::TearDown();
    }
    std::string realContent;
    std::filesystem::path content;
};

// Missing sounds of the scene (the win screen's clip), of the map's units (the base's hit) and of the
// played names (the battle music): the game still comes up and plays, each missing file logged once.
TEST_F(BrokenContentTest, MissingSoundFilesNeverStopTheGameFromComingUp) {
    const char* missing[] = {"win", "hit_stone", "bgm_ingame"};
    for (const char* name : missing)
        std::filesystem::remove(content / "audio" / (std::string(name) + ".wav"));
    // The file still exists, but a RIFF/WAVE header alone takes 12 bytes. This exercises a failed
    // decode next to the three failed opens.
    std::filesystem::resize_file(content / "audio" / "lose.wav", 10); // unreadable as a sound
    engine::LogCapture log;
    // No quit action here: the battle should still be running at 8 seconds, which the dump's
    // inGame confirms.
    const Run run = Play("{\"t\":0,\"do\":\"start_campaign\",\"stage\":0}\n", 3, 8.0);
    std::string logged;
    for (const auto& line : log.Lines()) logged += line.text + "\n";
    EXPECT_EQ(run.status, 0) << logged;
    EXPECT_FALSE(Events(run.trace, "hit").empty()) << "the battle runs";
    ASSERT_TRUE(run.dump.is_object());
    EXPECT_EQ(run.dump["gameManager"]["inGame"], true);
    for (const std::string name : {"win", "hit_stone", "bgm_ingame", "lose"}) {
        // Each log line naming the file adds 1. Exactly 1 is required, so both a silent failure
        // and a message on every use would fail.
        int lines = 0;
        for (const auto& line : log.Lines())
            lines += line.text.find("audio/" + name + ".wav") != std::string::npos;
        EXPECT_EQ(lines, 1) << name << " is logged once";
    }
}

// A start action whose scene cannot come up says why and the run exits 4, instead of a clean exit with an
// empty trace.
TEST_F(BrokenContentTest, StartActionWhoseGameSceneCannotComeUpExits4) {
    const std::string scene = (content / "scenes" / "2_game.json").string();
    struct Case {
        const char* sceneText;
        const char* script;
        const char* action;
    } cases[] = {
        {"{\"objects\": [ {\"name\": \"Game\", \"components\": [ {\"type\": \"NoSuchType\"} ] } ]}",
         "{\"t\":0,\"do\":\"start_campaign\",\"stage\":0}\n", "script.jsonl:1: start_campaign"},
        {"not json", "{\"t\":0.5,\"do\":\"quit_at_match_end\"}\n{\"t\":1,\"do\":\"start_versus\"}\n",
         "script.jsonl:2: start_versus"},
    };
    for (const auto& c : cases) {
        // Rewritten for each case; the stream closes at the end of the statement, before Play
        // reads the scene.
        std::ofstream(scene, std::ios::trunc) << c.sceneText;
        engine::LogCapture log;
        const Run run = Play(c.script, 3, 30.0);
        EXPECT_EQ(run.status, 4) << c.action;
        EXPECT_TRUE(log.Contains(std::string(c.action) + ": the game scene could not be loaded: " + scene))
            << c.action;
        // The limit given to Play is 30 seconds, so a clock under 5 shows that the failure itself
        // ended the run.
        EXPECT_LT(engine::Time::unscaledTime(), 5.0) << "the run ended once the scene failed";
    }
}

TEST_F(BrokenContentTest, OpenSceneWhoseSceneCannotComeUpExits4) {
    const std::string home = (content / "scenes" / "1_home.json").string();
    // This parses as JSON, but `children` is a number where child objects belong, so the failure
    // comes while the scene is being built and not in the parser.
    std::ofstream(home, std::ios::trunc) << "{\"objects\": [ {\"name\": \"Home\", \"children\": 3} ]}";
    engine::LogCapture log;
    // Only the home scene is broken. By 2 seconds the boot has already opened the intact game
    // scene, so the failure belongs to this action alone, and the run must end within a second of
    // it.
    const Run run = Play("{\"t\":2,\"do\":\"open_scene\",\"index\":1}\n", 3, 30.0);
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(log.Contains("script.jsonl:1: open_scene: the scene could not be loaded: " + home));
    EXPECT_LT(engine::Time::unscaledTime(), 3.0);
}

// Without a script nobody waits on the boot's load of the game scene: when it fails the run still exits 4
// instead of 0, as the player is left on the loading screen.
TEST_F(BrokenContentTest, ABootLoadThatFailsWithoutAScriptExits4) {
    const std::string scene = (content / "scenes" / "2_game.json").string();
    std::ofstream(scene, std::ios::trunc) << "not json";
    engine::LogCapture log;
    // An empty script has no line to blame, so the expected message has no script name or action.
    // Six seconds leave ample time for the one-second loading bar and the failing load behind it.
    const Run run = Play("", 3, 6.0);
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(log.Contains("a scene could not be loaded: " + scene));
}

} // namespace
