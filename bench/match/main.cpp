// Versus, headless, as fast as it runs: from the mode menu, a match against the AI with a busy scripted
// player (the playtest tool's "mixed" player, looking four times a second and acting through the menu, the
// HUD and taps), all through the real frame loop on a fixed 1/60 s frame. When a base falls before the time
// is up, the next match starts from the mode menu, so the run is always the asked length of play.
//   bench_match [--short] [--seconds S] [--strategy NAME] [--seed N]
// Prints the matches played, the wall time and "game_seconds_per_wall_second" (goal: 600 s of play within
// 3 s, so at least 200).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "PlayerInput.h"
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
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
constexpr double kThinkEvery = 0.25;
// A start that has not brought a match up by then is asked again.
constexpr double kStartTimeout = 10.0;

enum class Phase { Menu, Starting, Playing };

} // namespace

int main(int argc, char** argv) {
    double seconds = 600.0;
    std::string strategyName = "mixed";
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            seconds = 30.0;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--strategy") == 0 && i + 1 < argc)
            strategyName = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
    }
    std::unique_ptr<Strategy> strategy = MakeStrategy(strategyName);
    if (!strategy || !(seconds > 0.0)) {
        std::fprintf(stderr, "bench_match: unknown strategy \"%s\" or no time to play\n",
                     strategyName.c_str());
        return 2;
    }

    engine::Debug::SetQuiet(true);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    RegisterMatchScriptActions();
    engine::PlayerPrefs::OpenInMemory();
    engine::Audio::Init(true);
    engine::Window::Open(kWidth, kHeight, true);
    engine::Input::SetScreenSize(kWidth, kHeight);

    PlayerInput player(seed * 7919u + 17u);
    Phase phase = Phase::Menu;
    double asked = 0.0, nextLook = 0.0;
    int started = 0, ended = 0;
    bool menuSeen = false;
    const auto frames = static_cast<uint64_t>(seconds / static_cast<double>(kDt) + 0.5);

    engine::RunOptions options;
    options.headless = true;
    options.seed = seed;
    options.dt = kDt;
    const auto wallStart = std::chrono::steady_clock::now();
    const int status = engine::RunGame(
        options, [] { return engine::SceneManager::LoadSceneNow(static_cast<int>(GameScene::Home)); },
        [&](float& dt) {
            dt = kDt;
            if (engine::Time::frameCount() >= frames) return false;
            // A person looks at the screen a few times a second, and so does the bench.
            const double now = engine::Time::unscaledTime();
            if (now < nextLook) return true;
            nextLook = now + kThinkEvery;
            GameManager* manager = player.Manager();
            const bool inGame = manager && manager->inGame;
            switch (phase) {
            case Phase::Menu: // the mode menu, where a player also lands after each match
                // Shown at two looks in a row: the menu has settled (its buttons take presses).
                if (!player.ModeMenuShown()) {
                    menuSeen = false;
                } else if (!menuSeen) {
                    menuSeen = true;
                } else {
                    menuSeen = false;
                    player.StartVersus();
                    asked = now;
                    phase = Phase::Starting;
                }
                break;
            case Phase::Starting:
                if (inGame) {
                    ++started;
                    phase = Phase::Playing;
                } else if (now - asked > kStartTimeout) {
                    phase = Phase::Menu;
                }
                break;
            case Phase::Playing:
                if (!inGame) { // a base has fallen
                    ++ended;
                    phase = Phase::Menu;
                } else {
                    strategy->Step(player);
                }
                break;
            }
            return true;
        });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double played = static_cast<double>(engine::Time::frameCount()) * static_cast<double>(kDt);
    std::printf("strategy %s seed %u matches_started %d matches_ended %d\n", strategyName.c_str(), seed,
                started, ended);
    std::printf("game_seconds %.1f wall_seconds %.3f\n", played, wall);
    std::printf("game_seconds_per_wall_second %.1f\n", played / wall);
    engine::ShutdownRuntime();
    engine::Window::Close();
    if (status != 0 || started == 0) {
        std::fprintf(stderr, "bench_match: the run failed (status %d, %d matches)\n", status, started);
        return 1;
    }
    return 0;
}
