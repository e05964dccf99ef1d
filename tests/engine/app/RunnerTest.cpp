#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    int frames = 0;
    float speed = 2.5f;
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
        RegisterComponent<Counter>("Counter");
        RegisterBuiltInScriptActions();
        PlayerPrefs::OpenInMemory();
        dir = std::filesystem::temp_directory_path() / ("lb-runner-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        PlayerPrefs::Close();
        EngineFixture::TearDown();
    }
    std::string File(const std::string& name, const std::string& text = "") {
        const std::string path = (dir / name).string();
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }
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
    EXPECT_EQ(thing["components"][0]["speed"], 2.5);
    EXPECT_EQ(dump.dump(), Json::parse(BuildDump()).dump()) << "the dump reads back as the same state";
}

TEST_F(RunnerTest, ScriptActionsRunAtTheirTimeAndQuitEndsTheRun) {
    RunOptions options;
    options.seconds = 100;
    options.dt = 0.1f;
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
            for (int i = 0; i < Input::touchCount(); ++i) {
                const Touch& t = Input::GetTouch(i);
                seen.push_back(std::to_string(Time::frameCount()) + ":" +
                               std::to_string(static_cast<int>(t.phase)) + "@" +
                               std::to_string(static_cast<int>(t.position.x)) + "," +
                               std::to_string(static_cast<int>(t.position.y)));
            }
        }
    };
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
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"5:0@640,600", "6:3@640,600"}));
}

TEST_F(RunnerTest, BadScriptsFailWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"t\":1,\"do\":\"quit\"}\n{\"t\":2,\"do\":\"fly\"}\n", ":2: unknown action \"fly\""},
        {"{\"t\":1,\"do\":\"quit\"\n", ":1: not a JSON object"},
        {"{\"t\":-1,\"do\":\"quit\"}\n", ":1: \"t\" must be a non-negative number"},
        {"{\"t\":1}\n", ":1: missing \"do\""},
    };
    for (const auto& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.LoadText(c.text, "s.jsonl", error));
        EXPECT_NE(error.find(std::string("s.jsonl") + c.message), std::string::npos) << error;
    }
    RunOptions options;
    options.frames = 5;
    options.script = File("bad.jsonl", "{\"do\":\"nope\"}\n");
    EXPECT_EQ(RunHeadless(options, &Boot), 3);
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
    EXPECT_EQ(o.FrameBudget(), 150);
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--dt", "0"}, {"--dt", "abc"}, {"--frames", "-3"}, {"--size", "big"}, {"--wat"}, {"--seed"}}) {
        RunOptions other;
        EXPECT_FALSE(ParseRunOptions(bad, other, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
