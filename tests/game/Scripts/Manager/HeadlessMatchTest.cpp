// Whole matches through the headless runner: the boot scene, the script actions, the trace and the dump.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/GameTypes.h"
#include "engine/app/Boot.h"
#include "engine/app/Runner.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/Json.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

class HeadlessMatchTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterMatchScriptActions();
        dir = std::filesystem::temp_directory_path() / ("lb-match-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }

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
        if (stageZeroPurse != 0.0f) {
            // A saved purse for stage 0, read by the boot like any save.
            auto data = engine::Assets::Load<GameData>("gamedata");
            UserData::stages.assign(data->stageData.size(), UserData::NewStage(*data));
            UserData::stages[0].currentCoin = stageZeroPurse;
            UserData::SaveStages();
        }
        UserData::stages.clear();
        UserData::currentStageIndex = 0;
        UserData::currentStageUnlocked = 0;
        const std::string scriptFile = (dir / "script.jsonl").string();
        const std::string traceFile = (dir / "trace.jsonl").string();
        const std::string dumpFile = (dir / "dump.json").string();
        std::ofstream(scriptFile) << script;
        engine::RunOptions options;
        options.headless = true;
        options.seed = seed;
        options.dt = 1.0f / 20.0f;
        options.seconds = seconds;
        options.script = scriptFile;
        options.dump = dumpFile;
        Run run;
        EXPECT_TRUE(GameTrace::Open(traceFile));
        run.status = engine::RunHeadless(options, [] { return engine::SceneManager::LoadSceneNow(0); });
        GameTrace::Close();
        std::ifstream trace(traceFile, std::ios::binary);
        std::stringstream text;
        text << trace.rdbuf();
        run.trace = text.str();
        if (const char* keep = std::getenv("LB_KEEP_TRACE")) std::ofstream(keep) << run.trace;
        std::ifstream dump(dumpFile);
        run.dump = engine::Json::parse(dump, nullptr, false);
        return run;
    }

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
    const Run run = Play(script, 7, 1200.0, 7.0f);
    ASSERT_EQ(run.status, 0);
    const auto ends = Events(run.trace, "match_end");
    ASSERT_EQ(ends.size(), 1u) << "the run reached the end of the match";
    EXPECT_EQ(ends[0]["winner"], 1);
    EXPECT_EQ(ends[0]["mode"], "campaign");
    EXPECT_FALSE(Events(run.trace, "wave").empty());
    EXPECT_FALSE(Events(run.trace, "hit").empty());
    EXPECT_TRUE(Events(run.trace, "ai_buy").empty()) << "campaign never runs the AI";
    float dropped = 0.0f;
    for (const auto& drop : Events(run.trace, "coin_drop")) dropped += drop["amount"].get<float>();
    // The lose screen paid the match's dropped coins into stage 0's saved purse of 7 and saved it.
    ASSERT_EQ(UserData::stages.size(), 4u);
    EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 7.0f + dropped);
    EXPECT_EQ(UserData::currentStageUnlocked, 0);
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

    const Run second = Play(script, 11, 1200.0);
    EXPECT_EQ(first.trace, second.trace);
}

} // namespace
