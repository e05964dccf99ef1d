/*
 * Plays one match from boot to end screen and turns it into numbers. RunMatch starts the game
 * headless with a fixed frame time and, once per frame, moves a phase machine forward that acts
 * through PlayerInput and a Strategy. Meanwhile the game logs its events to a temporary trace
 * file; the phases note the battle's first and last frame, and after the loop ReadTrace counts
 * what lies between them. ToJsonLine and FromJsonLine carry the result as one line of text. The
 * engine's state is shared by the whole process, so matches have to run one after another.
 */
#include "MatchRun.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "PlayerInput.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Utils/GameConstant.h"
#include "Strategy.h"
#include "engine/app/Boot.h"
#include "engine/app/Frame.h"
#include "engine/app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;
// A person acts a few times a second.
constexpr double kThinkEvery = 0.25;
// The end screen pays the coins 5 s after the base falls.
constexpr double kPayoutWait = 10.0;
// Tries of an earlier stage before the campaign player moves on anyway.
constexpr int kTriesPerStage = 3;
// The menu's buttons take their handlers when the scene starts; a person needs a moment too.
constexpr double kMenuSettle = 0.5;
// A battle that has not started this long after Play was pressed never will.
constexpr double kStartTimeout = 30.0;

// The usual path is top to bottom. Versus skips Payout, a timeout goes from Playing to Done, a
// locked stage from Shop to Done, and a campaign run returns from Payout to Shop until it reaches
// its target stage.
enum class Phase { Boot, Shop, Starting, Playing, Payout, Done };

// Adds up what the stage's waves would spawn in full and returns the number of waves through
// `waves`. A batch wave multiplies its amount by the unit's spawnCount: amount 3 with spawnCount 4
// gives 12, without batch 3. An unknown unit id counts as one per amount, and a negative amount as
// 0.
int AuthoredUnits(const GameManager& manager, int& waves) {
    int units = 0;
    waves = 0;
    for (const SpawnInfo& wave : manager.stage.waves) {
        ++waves;
        int count = 1;
        if (wave.batch)
            if (const UnitInfo* record = manager.data()->unitInfoData.Find(wave.unitId))
                count = static_cast<int>(record->spawnCount);
        units += std::max(0, wave.amount) * count;
    }
    return units;
}

// Counts the trace's events of the frames [from, to].
void ReadTrace(const std::string& file, uint64_t from, uint64_t to, MatchResult& result) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Parsing without exceptions gives a discarded value for a broken line, which is not an
        // object and is skipped like any other non-object.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object()) continue;
        const uint64_t frame = event.value("frame", uint64_t{0});
        // The file covers the whole run, including earlier battles of a campaign player; the frame
        // range keeps those out of the counts.
        if (frame < from || frame > to) continue;
        const std::string kind = event.value("event", "");
        if (kind == "spawn") {
            if (event.value("team", -1) == 0) {
                ++result.playerUnits;
                ++result.spawnedByType[event.value("unit", "")];
            } else {
                ++result.enemyUnits;
            }
        } else if (kind == "wave") {
            // A heal appears in the trace as a hit of the player's holy_light. Each one raises
            // `heals`, and those on workers or the base raise `healsAtHome` too, so the second is
            // a part of the first.
            ++result.waves;
        } else if (kind == "hit" && event.value("ability", "") == "holy_light" &&
                   event.value("team", -1) == 0) {
            ++result.heals;
            const std::string target = event.value("unit", "");
            if (target == "unit_worker" || target == "base") ++result.healsAtHome;
        }
    }
}

} // namespace

MatchResult RunMatch(const MatchSpec& plan) {
    MatchResult result;
    // Set first, so that the early returns and a run that stops before Done report an error
    // without further code.
    result.outcome = "error";
    std::unique_ptr<Strategy> strategy = MakeStrategy(plan.strategy);
    if (!strategy) return result;

    // mkstemp writes the final name into this array, so it must be writable. It also creates the
    // file, which gives matches running in separate processes different names. The descriptor is
    // closed because the trace is opened by name.
    char traceName[] = "/tmp/playtest-trace-XXXXXX";
    const int fd = mkstemp(traceName);
    if (fd < 0) return result;
    close(fd);
    const std::string traceFile = traceName;

    engine::Debug::SetQuiet(true);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    RegisterMatchScriptActions();
    GameTrace::Open(traceFile);
    // Comes before the SetInt calls below, so that they land in the in-memory store.
    engine::PlayerPrefs::OpenInMemory();
    if (!plan.versus && !strategy->PlaysCampaignUpTo() && plan.stage > 0) {
        // The save of a player who has cleared the stages before this one (with no coins left on it).
        engine::PlayerPrefs::SetInt("CurrentStageUnlocked", plan.stage);
        engine::PlayerPrefs::SetInt("CurrentStageIndex", plan.stage);
    }
    engine::Audio::Init(true);
    engine::Window::Open(kWidth, kHeight, true);
    engine::Input::SetScreenSize(kWidth, kHeight);

    // The input gets a seed derived from the match's, not the same one: seed 1 becomes 7936. The
    // same plan therefore picks its tap points from the same random sequence.
    PlayerInput player(plan.seed * 7919u + 17u);
    // A campaign player starts at stage 0 and works its way up to plan.stage. For the others
    // `stage` equals the target at once, so the branch for earlier stages in Payout is not taken.
    const int firstStage = plan.versus || !strategy->PlaysCampaignUpTo() ? plan.stage : 0;
    int stage = firstStage, tries = 0;
    Phase phase = Phase::Boot;
    double battleStart = 0.0, nextThink = 0.0, phaseStart = 0.0;
    uint64_t startFrame = 0, endFrame = 0;
    bool won = false;

    engine::RunOptions options;
    options.headless = true;
    options.seed = plan.seed;
    options.dt = kDt;
    const int status = engine::RunGame(
        options,
        [&] {
            // Versus starts from the mode menu, where a player lands after a versus match.
            return engine::SceneManager::LoadSceneNow(plan.versus ? static_cast<int>(GameScene::Home) : 0);
        },
        [&](float& dt) {
            // Set on each frame, so game time does not depend on how fast the machine runs.
            dt = kDt;
            const double now = engine::Time::time();
            GameManager* manager = player.Manager();
            switch (phase) {
            case Phase::Boot: // the boot loader brings up the stage select; versus waits on the mode menu
                // The campaign also waits for UserData::stages to be filled, because the later
                // phases index into it.
                if (plan.versus ? player.ModeMenuShown() && now > kMenuSettle
                                : player.StageSelectShown() && !UserData::stages.empty() &&
                                      !engine::SceneManager::HasPending())
                    phase = Phase::Shop;
                break;
            case Phase::Shop: // one click a frame: arrows to the stage, boost cards, then Play
                if (plan.versus) {
                    player.StartVersus();
                    phaseStart = now;
                    phase = Phase::Starting;
                } else if (player.StepToStage(stage)) {
                    // A successful purchase keeps the phase in Shop, so the next frame tries
                    // another boost. Play is pressed once nothing more can be bought, or at once
                    // for strategies that buy nothing.
                    if (!strategy->BuysBoosts() || !player.BuyCheapestBoost()) {
                        if (!player.PressPlay()) { // the earlier stages were never cleared
                            // Replaces the whole result, which may still hold the boost levels of
                            // an earlier stage's battle.
                            result = MatchResult{};
                            result.outcome = "locked";
                            phase = Phase::Done;
                            break;
                        }
                        phaseStart = now;
                        phase = Phase::Starting;
                    }
                }
                break;
            case Phase::Starting:
                // Leaves with the phase still at Starting, so the checks after the loop do not
                // turn it into a win or a loss.
                if (now - phaseStart > kStartTimeout) return false; // reported as an error
                if (manager && manager->inGame) {
                    // Taken anew for each battle, so after a campaign run the length and frame
                    // range describe only the last one.
                    battleStart = now;
                    nextThink = now;
                    startFrame = engine::Time::frameCount();
                    result.boostLevels = 0;
                    if (!plan.versus)
                        for (const Unlocked& slot :
                             UserData::stages[static_cast<size_t>(UserData::currentStageIndex)].unlockedBuffs)
                            result.boostLevels += slot.levelIndex;
                    phase = Phase::Playing;
                }
                break;
            case Phase::Playing:
                if (!manager || !manager->inGame) { // a base has fallen
                    endFrame = engine::Time::frameCount();
                    result.length = now - battleStart;
                    // The player wins if their own base still stands; a manager or base that is
                    // gone counts as a loss.
                    won = manager && manager->currentBase && !manager->currentBase->isDead;
                    phaseStart = now;
                    phase = plan.versus ? Phase::Done : Phase::Payout;
                    break;
                }
                if (now - battleStart > plan.maxSeconds) {
                    // Kept by the check after the loop. It ends the whole run, even on an earlier
                    // stage of a campaign.
                    result.outcome = "timeout";
                    result.length = now - battleStart;
                    endFrame = engine::Time::frameCount();
                    phase = Phase::Done;
                    break;
                }
                // `nextThink` starts at the battle's start, so the strategy acts on the first
                // Playing frame and then about every 15 frames.
                if (now >= nextThink) {
                    nextThink = now + kThinkEvery;
                    strategy->Step(player);
                }
                break;
            case Phase::Payout: { // the end screen pays the dropped coins once the fall is over
                float coins = 0.0f;
                if (!player.EndScreenShown(coins)) {
                    // The match still counts as won or lost; only its coins stay 0.
                    if (now - phaseStart > kPayoutWait) phase = Phase::Done; // no screen: nothing paid
                    break;
                }
                if (stage < plan.stage) { // an earlier stage of the campaign run
                    ++tries;
                    // After three lost tries the player moves on regardless; if the next stage is
                    // still locked, PressPlay fails in Shop and the run ends as "locked".
                    if (won || tries >= kTriesPerStage) {
                        ++stage;
                        tries = 0;
                    }
                    player.LeaveEndScreen();
                    phase = Phase::Shop;
                    break;
                }
                result.coins = coins;
                phase = Phase::Done;
                break;
            }
            case Phase::Done:
                return false;
            }
            return true;
        });
    // Closed before ReadTrace opens the file, so that buffered events are in it.
    GameTrace::Close();
    if (status == 0 && phase == Phase::Done && result.outcome == "locked") {
        // Nothing played: the stage stayed locked.
    } else if (status == 0 && phase == Phase::Done) {
        if (result.outcome != "timeout") result.outcome = won ? "win" : "lose";
        // Reads the live manager, so this must stay ahead of ResetRuntime.
        if (GameManager* manager = player.Manager(); manager && !plan.versus)
            result.enemyAuthored = AuthoredUnits(*manager, result.wavesTotal);
        ReadTrace(traceFile, startFrame, endFrame, result);
    }
    std::remove(traceFile.c_str());
    engine::ResetRuntime(); // the scene objects go before the audio they hold
    engine::Audio::Shutdown();
    engine::Window::Close();
    return result;
}

// dump() without an indent writes no line breaks and escapes those inside strings, so one result
// is one line. The keys must match those in FromJsonLine.
std::string ToJsonLine(const MatchResult& r) {
    nlohmann::json j = {{"outcome", r.outcome},
                        {"length", r.length},
                        {"playerUnits", r.playerUnits},
                        {"enemyUnits", r.enemyUnits},
                        {"enemyAuthored", r.enemyAuthored},
                        {"waves", r.waves},
                        {"wavesTotal", r.wavesTotal},
                        {"coins", r.coins},
                        {"boostLevels", r.boostLevels},
                        {"heals", r.heals},
                        {"healsAtHome", r.healsAtHome},
                        {"spawnedByType", r.spawnedByType}};
    return j.dump();
}

// Returns false and leaves `r` alone if the line is not a JSON object. Missing numbers become 0
// and a missing outcome becomes "error", so lines with fewer fields can still be read.
bool FromJsonLine(const std::string& line, MatchResult& r) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    r.outcome = j.value("outcome", "error");
    r.length = j.value("length", 0.0);
    r.playerUnits = j.value("playerUnits", 0);
    r.enemyUnits = j.value("enemyUnits", 0);
    r.enemyAuthored = j.value("enemyAuthored", 0);
    r.waves = j.value("waves", 0);
    r.wavesTotal = j.value("wavesTotal", 0);
    r.coins = j.value("coins", 0.0f);
    r.boostLevels = j.value("boostLevels", 0);
    r.heals = j.value("heals", 0);
    r.healsAtHome = j.value("healsAtHome", 0);
    // The key is tested first because operator[] on a const object requires it to exist.
    if (j.contains("spawnedByType") && j["spawnedByType"].is_object())
        r.spawnedByType = j["spawnedByType"].get<std::map<std::string, int>>();
    return true;
}
