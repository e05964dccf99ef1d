// The game killed with SIGKILL at random moments of a campaign loop played through its screens, and right
// between the writes of its payouts and purchases. After every kill the store must open cleanly, hold a
// state the game had between two frames of an unkilled run (never half an action), and boot the game with
// that progress. Every run is forked from this process; kill times come from a seeded generator, so a
// failing kill is named by its number and seed.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/app/Boot.h"
#include "engine/app/Frame.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

constexpr float kFrame = 1.0f / 15.0f;
constexpr int kRounds = 12;
constexpr uint32_t kSeed = 20270101;

// The campaign as a player goes through it: boot, then rounds of shop, arrows, play, match end, end screen.
// The fights are cut short (a base falls after a second), everything after is the game's own path.
class Campaign {
public:
    // Called after every frame (the reference run records the store there).
    std::function<void()> afterFrame;

    // Boots the game from the store file to the stage select. False when it never got there.
    bool Boot(const std::string& file) {
        engine::ResetRuntime();
        engine::Random::SetGenerator(nullptr);
        engine::Random::InitState(kSeed);
        UserData::stages.clear();
        if (!PlayerPrefs::Open(file)) return false;
        if (!engine::SceneManager::LoadSceneNow(0)) return false;
        return FramesUntil(
            [&] {
                gm = engine::World::Get().FindObjectOfType<GameManager>(true);
                return gm && gm->currentMap && !gm->isScrolling && gm->stageUI &&
                       gm->stageUI->gameObject()->activeInHierarchy();
            },
            600);
    }

    void PlayRounds(int rounds) {
        for (int round = 0; round < rounds; ++round) PlayRound(round);
    }

    GameManager* gm = nullptr;

private:
    void Frame() {
        engine::RunFrame(kFrame);
        if (afterFrame) afterFrame();
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Click(const engine::Component& widget) {
        const glm::vec2 point = engine::ComputeUiNode(*widget.gameObject()).ScreenRectPixels().center();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, point);
        Frame();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, point);
        Frame();
    }
    static bool Usable(const engine::Button* button) {
        return button && button->interactable && button->gameObject()->activeInHierarchy();
    }
    EntityController* BaseOf(int team) {
        for (const auto& unit : gm->currentUnits)
            if (unit && unit->baseInfo.type == UnitType::Base && unit->teamIndex == team &&
                unit->gameObject()->activeInHierarchy())
                return unit.get();
        return nullptr;
    }

    void PlayRound(int round) {
        StageUI& select = *gm->stageUI;
        // The shop: the first boost the stage's purse pays for.
        for (const auto& card : select.buffCards)
            if (card && Usable(card->btn.get())) {
                Click(*card->btn);
                break;
            }
        // Now and then a step back to an earlier stage to replay it, else on to the furthest open one.
        if (round % 4 == 3 && Usable(select.btnLeft.get())) {
            Click(*select.btnLeft);
            FramesUntil([&] { return !gm->isScrolling; }, 60);
        } else {
            while (UserData::currentStageIndex < UserData::currentStageUnlocked &&
                   Usable(select.btnRight.get())) {
                Click(*select.btnRight);
                FramesUntil([&] { return !gm->isScrolling; }, 60);
            }
        }
        if (!Usable(select.btnPlay.get())) return;
        Click(*select.btnPlay);
        FramesUntil([&] { return gm->inGame; }, 30);
        for (int i = 0; i < 30; ++i) Frame();
        // Rounds 1, 4 and 7 are lost; the others won, first clears while they open new stages.
        if (EntityController* base = BaseOf(round % 3 == 1 ? 0 : 1)) {
            base->currentInfo.hp = 0.0f;
            base->Dead();
        }
        MatchEndUI* screen = nullptr;
        FramesUntil(
            [&] {
                if (gm->winUI && gm->winUI->gameObject()->activeInHierarchy()) screen = gm->winUI.get();
                if (gm->loseUI && gm->loseUI->gameObject()->activeInHierarchy()) screen = gm->loseUI.get();
                return screen != nullptr;
            },
            400);
        if (!screen) return;
        // The second button pays the reward once more.
        const engine::Button* button = (round % 2 == 0 ? screen->btnAds : screen->btnMenu).get();
        if (button) Click(*button);
        FramesUntil([&] { return !gm->isScrolling && select.gameObject()->activeInHierarchy(); }, 120);
    }
};

// One line per state: the store's whole content.
std::string StoreState() {
    return PlayerPrefs::DumpJson();
}

std::set<std::string> ReadLines(const fs::path& file) {
    std::set<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

void AppendLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(30);
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Audio::UseNullBackend();
        dir = fs::temp_directory_path() / ("lb-save-kill-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Saved progress to start from: stage 0 with a purse that pays for a boost.
        initial = dir / "initial.sqlite";
        ASSERT_TRUE(PlayerPrefs::Open(initial.string()));
        auto data = engine::Assets::Load<GameData>("gamedata");
        ASSERT_TRUE(data);
        std::vector<StageUserData> stages(data->stageData.size(), UserData::NewStage(*data));
        stages[0].currentCoin = 150.0f;
        PlayerPrefs::SetString("Stages", engine::ToJsonText(stages));
        PlayerPrefs::Close();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::ResetRuntime();
        fs::remove_all(dir);
    }

    // Copies the starting store into a folder of its own; returns the store file there.
    std::string FreshCopy(const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.sqlite";
        fs::copy_file(initial, file, fs::copy_options::overwrite_existing);
        return file.string();
    }

    fs::path dir;
    fs::path initial;
};

// A killed run's store against the states of the unkilled run; then a boot from it. 0 when all held,
// else a code with the reason in `report`.
int CheckAfterKill(const std::string& file, const std::set<std::string>& states, const fs::path& report) {
    auto fail = [&](int code, const std::string& why) {
        std::ofstream(report) << why;
        return code;
    };
    {
        engine::LogCapture log;
        if (!PlayerPrefs::Open(file) || !PlayerPrefs::CanSave()) return fail(1, "the store did not open");
        if (log.CountErrors() != 0) return fail(2, "opening logged: " + log.Lines()[0].text);
    }
    const std::string state = StoreState();
    if (!states.count(state)) return fail(3, "a state the game never had between frames: " + state);
    PlayerPrefs::Close();

    Campaign campaign;
    if (!campaign.Boot(file)) return fail(4, "the game did not boot to the stage select");
    // The boot read the progress as stored: nothing was reset or lost.
    engine::Json stored = engine::Json::parse(state);
    if (stored.contains("Stages") &&
        engine::ToJsonText(UserData::stages) != stored["Stages"].get<std::string>())
        return fail(5, "booted stages " + engine::ToJsonText(UserData::stages) + " from " + state);
    if (UserData::currentStageUnlocked != stored.value("CurrentStageUnlocked", 0) ||
        UserData::currentStageIndex != stored.value("CurrentStageIndex", 0))
        return fail(6, "booted stage indices differ from " + state);
    return 0;
}

TEST_F(SaveKillTest, KilledAnywhereInTheCampaignLoopTheStoreHoldsACommittedStateAndTheGameBoots) {
    // The unkilled run: every state between frames, the keys of its writes in order, and its frames.
    const fs::path statesFile = dir / "states.txt";
    const fs::path writesFile = dir / "writes.txt";
    const fs::path framesFile = dir / "frames.txt";
    const std::string referenceStore = FreshCopy("reference");
    ASSERT_TRUE(PlayerPrefs::Open(referenceStore));
    const std::string initialState = StoreState();
    PlayerPrefs::Close();
    const auto started = std::chrono::steady_clock::now();
    const pid_t reference = fork();
    if (reference == 0) {
        const int states = open(statesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int writes = open(writesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Campaign campaign;
        std::string last;
        int frames = 0;
        campaign.afterFrame = [&] {
            ++frames;
            std::string state = StoreState();
            if (state != last) AppendLine(states, state);
            last = std::move(state);
        };
        PlayerPrefs::SetWriteObserver([&](const std::string& key) { AppendLine(writes, key); });
        if (!campaign.Boot(referenceStore)) _exit(10);
        campaign.PlayRounds(kRounds);
        PlayerPrefs::Close();
        std::ofstream(framesFile) << frames;
        _exit(UserData::currentStageUnlocked >= 2 ? 0 : 11);
    }
    int status = 0;
    waitpid(reference, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unkilled campaign: " << status;
    const double runSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int runFrames = 0;
    std::ifstream(framesFile) >> runFrames;
    ASSERT_GT(runFrames, 100);

    std::set<std::string> states = ReadLines(statesFile);
    states.insert(initialState);
    std::vector<std::string> writeKeys;
    {
        std::ifstream in(writesFile);
        for (std::string key; std::getline(in, key);) writeKeys.push_back(key);
    }
    // Writes of the payouts and purchases, by index (1-based, as the observer counts them).
    std::vector<int> payoutWrites;
    for (size_t i = 0; i < writeKeys.size(); ++i)
        if (writeKeys[i] == "Stages" || writeKeys[i] == "CurrentStageUnlocked")
            payoutWrites.push_back(static_cast<int>(i) + 1);
    ASSERT_GE(payoutWrites.size(), 24u) << "the loop pays out and buys";
    int unlocks = 0;
    for (const auto& key : writeKeys) unlocks += key == "CurrentStageUnlocked";
    ASSERT_EQ(unlocks, 3) << "first clears up to the last stage";

    // The kills: every write of every payout and purchase, then random moments of the whole run.
    // A random moment is a random frame of the run and a random wait once it has begun, so the moments
    // spread over the whole run however fast the machine is.
    struct Kill {
        int afterWrite = 0; // > 0: aimed, right after that write
        int frame = 0;
        int delayMicros = 0;
    };
    std::vector<Kill> kills;
    for (int write : payoutWrites) kills.push_back({write, 0, 0});
    std::mt19937 generator(kSeed);
    std::uniform_int_distribution<int> frame(0, runFrames - 1);
    std::uniform_int_distribution<int> delay(0, 1000);
    while (kills.size() < 240) {
        const int f = frame(generator);
        kills.push_back({0, f, delay(generator)});
    }

    // Six at a time, each in a process of its own that runs the campaign, kills it and checks.
    constexpr int kParallel = 6;
    std::vector<std::pair<pid_t, size_t>> running;
    std::vector<std::string> failures;
    int killed = 0;
    auto reap = [&] {
        int code = 0;
        const pid_t done = wait(&code);
        auto it =
            std::find_if(running.begin(), running.end(), [&](const auto& r) { return r.first == done; });
        if (it == running.end()) return;
        const size_t index = it->second;
        running.erase(it);
        const int result =
            WIFEXITED(code) ? WEXITSTATUS(code) : 100 + (WIFSIGNALED(code) ? WTERMSIG(code) : 0);
        if (result == 0 || result == 50) {
            killed += result == 0;
            return;
        }
        std::ifstream why(dir / ("report-" + std::to_string(index)));
        std::stringstream text;
        text << why.rdbuf();
        const Kill& k = kills[index];
        failures.push_back("kill " + std::to_string(index) + " (seed " + std::to_string(kSeed) +
                           (k.afterWrite ? ", after write " + std::to_string(k.afterWrite)
                                         : ", " + std::to_string(k.delayMicros) + " us into frame " +
                                               std::to_string(k.frame)) +
                           "): status " + std::to_string(result) + ": " + text.str().substr(0, 400));
    };
    auto launch = [&](size_t index) {
        while (static_cast<int>(running.size()) >= kParallel) reap();
        const std::string store = FreshCopy("kill-" + std::to_string(index));
        const Kill plan = kills[index];
        const pid_t worker = fork();
        if (worker == 0) {
            // The game's frame count, shared with this worker.
            auto* frames =
                static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0));
            if (frames == MAP_FAILED) _exit(40);
            new (frames) std::atomic<int>(0);
            const pid_t game = fork();
            if (game == 0) {
                Campaign campaign;
                campaign.afterFrame = [frames] { frames->fetch_add(1); };
                int writes = 0;
                if (plan.afterWrite > 0)
                    PlayerPrefs::SetWriteObserver([&](const std::string&) {
                        if (++writes == plan.afterWrite) raise(SIGKILL);
                    });
                campaign.Boot(store);
                campaign.PlayRounds(kRounds);
                _exit(0);
            }
            int gameStatus = 0;
            bool ended = false;
            if (plan.afterWrite == 0) {
                while (frames->load() < plan.frame && !ended) {
                    ended = waitpid(game, &gameStatus, WNOHANG) == game;
                    if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(20));
                }
                std::this_thread::sleep_for(std::chrono::microseconds(plan.delayMicros));
                if (!ended) ::kill(game, SIGKILL);
            }
            if (!ended) waitpid(game, &gameStatus, 0);
            // A moment after the run had ended kills nothing; its store is checked all the same.
            const bool wasKilled = WIFSIGNALED(gameStatus) && WTERMSIG(gameStatus) == SIGKILL;
            const int result = CheckAfterKill(store, states, dir / ("report-" + std::to_string(index)));
            _exit(result != 0 ? result : wasKilled ? 0 : 50);
        }
        running.emplace_back(worker, index);
    };
    for (size_t index = 0; index < kills.size(); ++index) launch(index);
    while (!running.empty()) reap();
    // On a heavily loaded machine the killer may wake only after the run has ended, so some random
    // moments kill nothing: top up with fresh ones until enough have landed.
    while (killed < 200 && kills.size() < 720) {
        const size_t first = kills.size();
        for (int i = 0; i < 24; ++i) kills.push_back({0, frame(generator), delay(generator)});
        for (size_t index = first; index < kills.size(); ++index) launch(index);
        while (!running.empty()) reap();
    }

    EXPECT_TRUE(failures.empty()) << failures.size() << " failed kills, first: " << failures.front();
    EXPECT_GE(killed, 200) << "kills that landed while the game ran";
    std::printf("%d kills landed (%zu aimed at payout and purchase writes), %zu states, run of %d frames "
                "in %.2f s\n",
                killed, payoutWrites.size(), states.size(), runFrames, runSeconds);
}

} // namespace

namespace {

// The game booted from damaged or unwritable saves, through its boot scene.
class DamagedSaveBootTest : public SaveKillTest {};

TEST_F(DamagedSaveBootTest, AStoredListNestedDeepIsKeptAsideAndTheGameBootsWithTheRestOfItsProgress) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const char* key : {"Stages", "EquippedUnits"}) {
        const std::string file = FreshCopy(std::string("deep-") + key);
        ASSERT_TRUE(PlayerPrefs::Open(file));
        const std::string stages = PlayerPrefs::GetString("Stages");
        PlayerPrefs::SetInt("CurrentStageUnlocked", 1);
        PlayerPrefs::SetString(key, std::string(R"([{"unlockedBuffs":)") + deep + "}]");
        PlayerPrefs::Close();
        ASSERT_GT(fs::file_size(file), 200000u);

        engine::LogCapture log;
        Campaign campaign;
        ASSERT_TRUE(campaign.Boot(file)) << key;
        EXPECT_TRUE(log.Contains("nested deeper than")) << key;
        EXPECT_EQ(UserData::currentStageUnlocked, 1) << key;
        if (std::string(key) == "EquippedUnits") {
            EXPECT_EQ(engine::ToJsonText(UserData::stages), stages) << "the purses are kept";
        }
        campaign.PlayRounds(1);
        EXPECT_EQ(UserData::currentStageUnlocked, 2) << "the game plays on: " << key;
        PlayerPrefs::Close();

        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetString(std::string(key) + ".unreadable-1").size(), deep.size() + 20) << key;
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentStageUnlocked"), 2) << "and saves: " << key;
        PlayerPrefs::Close();
    }
}

TEST_F(DamagedSaveBootTest, AReadOnlyStoreBootsWithItsProgressSaysOnceItCannotSaveAndPlaysOn) {
    const std::string file = FreshCopy("read-only");
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("CurrentStageUnlocked", 1);
    const std::string saved = PlayerPrefs::DumpJson();
    PlayerPrefs::Close();
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    const pid_t child = fork();
    if (child == 0) {
        // Root may write anything: the game runs as a plain user here.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(20);
        engine::LogCapture log;
        Campaign campaign;
        if (!campaign.Boot(file)) _exit(21);
        if (UserData::currentStageUnlocked != 1 || UserData::stages[0].currentCoin != 150.0f) _exit(22);
        campaign.PlayRounds(3); // a first clear, a loss and a second first clear
        if (UserData::currentStageUnlocked != 3) _exit(23);
        int cannotSave = 0;
        for (const auto& line : log.Lines())
            cannotSave += line.text.find("cannot be saved") != std::string::npos;
        _exit(cannotSave == 1 ? 0 : 24);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::DumpJson(), saved) << "the file keeps what it had";
}

} // namespace
