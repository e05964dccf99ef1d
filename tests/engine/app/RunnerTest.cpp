#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace std::string_literals;

namespace {

class Counter : public Component {
public:
    int frames = 0;
    float speed = 2.5f;
    // The names given here become the keys of the component in the dump, which the first test
    // reads back.
    template <class V>
    void Reflect(V& v) {
        v("frames", frames);
        v("speed", speed);
    }
    void Update() override { ++frames; }
};

class RunnerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The component and the script actions are registered before a run, because dumps and
        // scripts refer to them by name.
        RegisterComponent<Counter>("Counter");
        RegisterBuiltInScriptActions();
        // In memory, so values set by a test do not end up in stored preferences.
        PlayerPrefs::OpenInMemory();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("lb-runner-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        PlayerPrefs::Close();
        EngineFixture::TearDown();
    }
    // Without text this only builds the path and creates nothing, which is how tests name files
    // that the run itself should write.
    std::string File(const std::string& name, const std::string& text = "") {
        const std::string path = (dir / name).string();
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }
    // Static, so its address can be passed as a plain function. It makes the one object that dumps
    // and script lines call Thing.
    static bool Boot() {
        GameObject::Create("Thing")->AddComponent<Counter>();
        return true;
    }
    std::filesystem::path dir;
};

TEST_F(RunnerTest, RunsForTheFrameBudgetAndWritesADumpThatRoundTrips) {
    RunOptions options;
    options.headless = true;
    options.frames = 30;
    options.dump = File("end.json");
    // Set before the run, so the dump also shows that starting a run keeps existing preferences.
    PlayerPrefs::SetInt("Answer", 42);
    ASSERT_EQ(RunHeadless(options, &Boot), 0);
    EXPECT_EQ(Time::frameCount(), 30u);
    std::string text, error;
    ASSERT_TRUE(Assets::ReadText(options.dump, text, error));
    const Json dump = Json::parse(text);
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_EQ(dump["prefs"]["Answer"], 42);
    const Json& thing = dump["world"]["objects"][0];
    EXPECT_EQ(thing["path"], "Thing");
    EXPECT_EQ(thing["components"][0]["type"], "Counter");
    EXPECT_EQ(thing["components"][0]["frames"], 30) << "Start and Update both run in the first frame";
    // 2.5 is exact as a float, so it equals the double read from JSON.
    EXPECT_EQ(thing["components"][0]["speed"], 2.5);
    // BuildDump runs again after the loop has ended and needs the world, clock and preferences
    // still in place. Both sides are parsed and written again, so formatting cannot make them
    // differ.
    EXPECT_EQ(dump.dump(), Json::parse(BuildDump()).dump()) << "the dump reads back as the same state";
}

TEST_F(RunnerTest, ScriptActionsRunAtTheirTimeAndQuitEndsTheRun) {
    RunOptions options;
    // 100 s is far more than needed: only the quit line can end the run at frame 10.
    options.seconds = 100;
    options.dt = 0.1f;
    // With steps of 0.1 s the dump at 0.5 falls in frame 5 and the quit at 1.0 in frame 10. The
    // blank line between them must be skipped without an error.
    options.script = File("s.jsonl", "{\"t\":0.5,\"do\":\"dump\",\"file\":\"" + File("mid.json") +
                                         "\"}\n\n{\"t\":1.0,\"do\":\"quit\"}\n");
    ASSERT_EQ(RunHeadless(options, &Boot), 0);
    EXPECT_EQ(Time::frameCount(), 10u);
    std::string text, error;
    ASSERT_TRUE(Assets::ReadText(File("mid.json"), text, error));
    EXPECT_EQ(Json::parse(text)["frame"], 5);
}

TEST_F(RunnerTest, ScriptedTapIsDownForOneFrameThenUp) {
    struct TouchWatcher : Component {
        std::vector<std::string> seen;
        void Update() override {
            // Reads the touches in each frame and notes frame, phase and position, so a touch held
            // too long would add an entry.
            for (int i = 0; i < Input::touchCount(); ++i) {
                const Touch& t = Input::GetTouch(i);
                seen.push_back(std::to_string(Time::frameCount()) + ":" +
                               std::to_string(static_cast<int>(t.phase)) + "@" +
                               std::to_string(static_cast<int>(t.position.x)) + "," +
                               std::to_string(static_cast<int>(t.position.y)));
            }
        }
    };
    // Static, so the lambda below can set it without capturing anything.
    static TouchWatcher* watcher = nullptr;
    RunOptions options;
    options.frames = 12;
    options.dt = 0.1f;
    options.script = File("tap.jsonl", "{\"t\":0.5,\"do\":\"tap\",\"x\":640,\"y\":600}\n");
    ASSERT_EQ(RunHeadless(options,
                          [] {
                              watcher = GameObject::Create("w")->AddComponent<TouchWatcher>();
                              return true;
                          }),
              0);
    // One entry with phase value 0 in frame 5, one with 3 in frame 6, and nothing in the frames
    // after. The position arrives as the script gave it.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"5:0@640,600", "6:3@640,600"}));
}

TEST_F(RunnerTest, BadScriptsFailWithTheirLineNumber) {
    struct Case {
        // A std::string rather than a char pointer, because one case holds a NUL byte. The s
        // suffix there keeps the text after it.
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"t\":1,\"do\":\"quit\"}\n{\"t\":2,\"do\":\"fly\"}\n", ":2: unknown action \"fly\""},
        {"{\"t\":1,\"do\":\"quit\"\n", ":1: not valid JSON (parse error at line 1, column 19"},
        {"{\"t\":1,\"do\":\"quit\"} junk\n", ":1: not valid JSON (parse error at line 1, column 21"},
        {"{\"t\":1,\"do\":\"quit\"}\0{\"t\":2}\n"s, ":1: NUL byte at column 20"},
        {"{\"t\":1e309,\"do\":\"quit\"}\n", ":1: not valid JSON (number overflow parsing '1e309')"},
        {"[{\"t\":1,\"do\":\"quit\"}]\n", ":1: not a JSON object (each line holds one object"},
        {"{\"t\":-1,\"do\":\"quit\"}\n", ":1: \"t\" must be a non-negative number"},
        {"{\"t\":1}\n", ":1: missing \"do\""},
    };
    // The message includes the line number, so the first case has a good line before the bad one
    // and expects :2:. Columns count from 1: the quit object is 19 characters long, so a NUL right
    // after it is at column 20.
    for (const auto& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.LoadText(c.text, "s.jsonl", error));
        EXPECT_NE(error.find(std::string("s.jsonl") + c.message), std::string::npos) << error;
    }
    RunOptions options;
    options.frames = 5;
    options.script = File("bad.jsonl", "{\"do\":\"nope\"}\n");
    // The same kind of fault met through a whole run is reported as status 3.
    EXPECT_EQ(RunHeadless(options, &Boot), 3);
}

// Numbers of a line are checked, never truncated or wrapped into another value.
TEST_F(RunnerTest, ScriptNumbersOutOfRangeFailTheirLine) {
    // Values that a plain conversion would change quietly: 4294967296 is 2^32 and would become 0
    // in 32 bits, 18446744073709551615 would become -1, 1.5 would be cut to 1, and 1e39 is above
    // the largest float.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"{\"do\":\"tap\",\"x\":640,\"y\":1e39}", "\"y\" must be a number within the float range: 1e+39"},
        {"{\"do\":\"tap\",\"x\":640,\"y\":300,\"finger\":4294967296}",
         "\"finger\" must be an integer from 0 to 2147483647: 4294967296"},
        {"{\"do\":\"tap\",\"x\":640,\"y\":300,\"finger\":-1}", "\"finger\" must be an integer from 0"},
        {"{\"do\":\"tap\",\"x\":640,\"y\":300,\"finger\":1.5}", "\"finger\" must be an integer from 0"},
        {"{\"do\":\"touch\",\"phase\":\"began\",\"x\":1,\"y\":1,\"finger\":\"2\"}",
         "\"finger\" must be an integer from 0 to 2147483647: string"},
        {"{\"do\":\"choose\",\"path\":\"Thing\",\"index\":18446744073709551615}",
         "\"index\" must be an integer from 0 to 2147483647: 18446744073709551615"},
    };
    for (const auto& c : cases) {
        // Several runs happen within one test, so each one starts from a reset runtime instead of
        // the previous case's world.
        ResetRuntime();
        RunOptions options;
        options.frames = 3;
        options.script = File("n.jsonl", std::string(c.line) + "\n");
        LogCapture log;
        EXPECT_EQ(RunHeadless(options, &Boot), 3) << c.line;
        EXPECT_TRUE(
            log.Contains(std::string("n.jsonl:1: ") + (std::strstr(c.line, "choose") ? "choose" : "t")))
            << c.line;
        EXPECT_TRUE(log.Contains(c.message)) << c.line << "\n"
                                             << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_F(RunnerTest, FlagsParseAndRejectJunk) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions(
        {"--headless", "--seed", "7", "--dt", "0.02", "--seconds", "3", "--size", "800x600"}, o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 800);
    // 3 s at 0.02 s per frame are 150 frames.
    EXPECT_EQ(o.FrameBudget(), 150);
    // Zero, text, a negative count, a malformed size, an unknown flag and a flag without its
    // value, each parsed into fresh options.
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--dt", "0"}, {"--dt", "abc"}, {"--frames", "-3"}, {"--size", "big"}, {"--wat"}, {"--seed"}}) {
        RunOptions other;
        EXPECT_FALSE(ParseRunOptions(bad, other, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(RunnerTest, FlagValuesOutOfRangeOrInConflictNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* message; // empty: accepted
    } cases[] = {
        {{"--seed", "4294967295"}, ""},
        {{"--seed", "0"}, ""},
        {{"--seed", "4294967296"}, "--seed: expected an integer from 0 to 4294967295: 4294967296"},
        {{"--seed", "-1"}, "--seed: expected an integer from 0 to 4294967295: -1"},
        {{"--seed", "7x"}, "--seed: expected an integer"},
        {{"--seconds", "1e30"},
         "--seconds: out of range: 1e30 s at --dt 0.016666668 is more than 2147483647"},
        {{"--dt", "1e-30"}, "--dt: out of range: 10 s at --dt 1e-30 is more than 2147483647 frames"},
        {{"--seconds", "3000000", "--dt", "0.001"}, "--seconds: out of range"},
        {{"--seconds", "35791394"}, ""},
        {{"--seconds", "3", "--frames", "5"}, "--seconds and --frames both set the run length"},
        {{"--frames", "5", "--seconds", "3"}, "--seconds and --frames both set the run length"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot: nothing is drawn with --headless"},
        {{"--screenshot", "a.png"}, ""},
        {{"--help"}, ""},
        {{"-h", "--seconds", "3", "--frames", "5"}, ""},
    };
    for (const auto& c : cases) {
        RunOptions o;
        std::string error;
        const bool accepted = ParseRunOptions(c.args, o, error);
        // An empty message means the arguments are accepted. The search below then succeeds as
        // well, since an empty string is found in any text.
        EXPECT_EQ(accepted, *c.message == 0)
            << c.args[0] << " " << c.args[1 % c.args.size()] << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--seed", "4294967295"}, o, error));
    EXPECT_EQ(o.seed, 4294967295u);
    ASSERT_TRUE(ParseRunOptions({"-h"}, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(RunOptionsHelp().find("--seed N"), std::string::npos);
}

// A failure found after its action returned (a scene that never came up) ends the run with its status.
TEST_F(RunnerTest, AFailureReportedLaterEndsTheRunWithItsStatus) {
    Script::RegisterAction("fail_later", [](const Json&, std::string&) {
        // The line is captured while the action is still running, because the inner function runs
        // a frame later. The action itself returns true, so only FailRun can end this run.
        RunNextFrame([where = Script::RunningLine()] { FailRun(4, where + ": fail_later: it never came"); });
        return true;
    });
    RunOptions options;
    options.frames = 50;
    options.script = File("later.jsonl", "{\"t\":0.1,\"do\":\"fail_later\"}\n");
    LogCapture log;
    EXPECT_EQ(RunHeadless(options, &Boot), 4);
    // The action is due at 0.1 s, about frame 6 at the default step, and the failure follows one
    // frame later, long before the budget of 50.
    EXPECT_LT(Time::frameCount(), 10u) << "the run ended once the failure was known";
    EXPECT_TRUE(log.Contains("later.jsonl:1: fail_later: it never came"));
    EXPECT_EQ(RunFailureStatus(), 4);
    // The next run starts clean.
    options.script.clear();
    options.frames = 3;
    // Status 0 shows that the 4 of the previous run was cleared.
    EXPECT_EQ(RunHeadless(options, &Boot), 0);
}

// Draws nothing, but counts frames and can be read back like a window.
class CountingBackend : public RenderBackend {
public:
    int draws = 0;
    // -1 means the pixels were not read yet; otherwise it holds how many frames had been drawn at
    // the last read.
    int drawsWhenRead = -1;
    void Draw(const SceneFrame&, const Geometry2D&, int, int, RenderStats&) override { ++draws; }
    bool ReadPixels(PixelBuffer& out) override {
        // Before the first draw there is nothing to read, so a screenshot asked for too early has
        // to wait.
        if (draws == 0) return false;
        drawsWhenRead = draws;
        out.width = 2;
        out.height = 2;
        // 2 x 2 pixels with 4 bytes each, to match the size set above.
        out.rgba.assign(16, 200);
        return true;
    }
    void Finish() override {}
};

TEST_F(RunnerTest, ScriptScreenshotBeforeTheFirstDrawnFrameWaitsForIt) {
    auto owned = std::make_unique<CountingBackend>();
    // SetBackend takes ownership, so this plain pointer is kept to read the counters. It may be
    // used only until the backend is replaced.
    CountingBackend* backend = owned.get();
    Renderer::SetBackend(std::move(owned));
    Renderer::InstallFrameStep();
    RunOptions options;
    options.frames = 5;
    const std::string shot = File("first.png"), later = File("later.png");
    // Both lines are due at time 0. The quit must not end the run before the waiting screenshot
    // has been written.
    options.script = File("shots.jsonl", "{\"t\":0,\"do\":\"screenshot\",\"file\":\"" + shot +
                                             "\"}\n{\"t\":0,\"do\":\"quit\"}\n");
    const int status = RunHeadless(options, &Boot);
    // Copied out now, because the backend is gone by the time the results are checked.
    const int firstRead = backend->drawsWhenRead;
    const bool firstWritten = std::filesystem::is_regular_file(shot);
    ResetRuntime();
    // Due at 0.05 s, about frame 3, which is within the budget of 5 frames.
    options.script = File("later.jsonl", "{\"t\":0.05,\"do\":\"screenshot\",\"file\":\"" + later + "\"}\n");
    const int laterStatus = RunHeadless(options, &Boot);
    const bool laterWritten = std::filesystem::is_regular_file(later);
    // The frame step is removed before its backend. The checks come after this, so a failed one
    // cannot leave the renderer set up for the next test.
    Renderer::RemoveFrameStep();
    Renderer::SetBackend(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(firstRead, 1) << "taken right after the first frame was drawn";
    EXPECT_TRUE(firstWritten);
    EXPECT_EQ(laterStatus, 0);
    EXPECT_TRUE(laterWritten) << "once frames are drawn a screenshot is taken at once";
}

} // namespace
