#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Scripts/Debug/DeveloperCorner.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/GameTypes.h"
#include "engine/app/Boot.h"
#include "engine/app/Frame.h"
#include "engine/app/RunOptions.h"
#include "engine/app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"

namespace {

// The first scene: the boot scene, or the one --scene names (3 is the unit editor, reached no other way).
int firstScene = 0;

bool Boot() {
    return engine::SceneManager::LoadSceneNow(firstScene);
}

// Windowed: real frame time, clamped so a stall never teleports units; ends when the window closes.
int RunWindowed(const engine::RunOptions& options) {
    if (!engine::Window::Open(options.width, options.height, false)) {
        std::fprintf(stderr, "lane-battle: no window: %s\n", engine::Window::lastError().c_str());
        return 6;
    }
    engine::Window::SetEventHandler([](const SDL_Event& event) { engine::Input::HandleSdlEvent(event); });
    engine::Input::SetScreenSize(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                                 engine::Window::width(), engine::Window::height());
    // Windowed runs end when the window closes, or after --frames frames or --seconds of real time.
    const auto start = std::chrono::steady_clock::now();
    int64_t frame = 0;
    auto last = start;
    int status = engine::RunGame(options, &Boot, [&](float& dt) {
        // Without vsync (offscreen, some drivers) frames would spin far faster than the screen: cap at 60.
        std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        engine::Window::PumpEvents();
        engine::Input::SetScreenSize(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                                     engine::Window::width(), engine::Window::height());
        const auto now = std::chrono::steady_clock::now();
        if (engine::Window::ShouldQuit() || (options.frames >= 0 && frame >= options.frames) ||
            (options.seconds >= 0 && std::chrono::duration<double>(now - start).count() >= options.seconds))
            return false;
        ++frame;
        dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.1f);
        last = now;
        return true;
    });
    // A screenshot that was asked for and not written fails the run, like a dump.
    if (!options.screenshot.empty() && !engine::Renderer::SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "lane-battle: could not write the screenshot %s\n", options.screenshot.c_str());
        if (status == 0) status = 5;
    }
    engine::Window::Close();
    return status;
}

int Run(const engine::RunOptions& options) {
    engine::Debug::SetQuiet(options.quiet);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    firstScene = options.scene;
    DeveloperCorner::shown = options.developer;
    RegisterMatchScriptActions();
    if (!options.trace.empty() && !GameTrace::Open(options.trace)) return 5;
    if (!engine::OpenSaveStore(options))
        std::fprintf(stderr, "lane-battle: running without saved progress\n");
    engine::Audio::Init(options.headless);
    if (!options.headless) return RunWindowed(options);
    engine::Window::Open(options.width, options.height, true);
    engine::Input::SetScreenSize(options.width, options.height);
    const int status = engine::RunHeadless(options, &Boot);
    engine::Window::Close();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::RunOptions options;
    std::string error;
    if (!engine::ParseRunOptions(args, options, error)) {
        std::fprintf(stderr, "lane-battle: %s\n%s\n", error.c_str(), engine::RunOptionsUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", engine::RunOptionsHelp().c_str());
        return 0;
    }
    const int status = Run(options);
    // Everything the run built goes before the static objects do.
    engine::ShutdownRuntime();
    GameTrace::Close();
    return status;
}
