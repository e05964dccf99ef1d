/*
 * Drives a run from script loading to the exit status. RunGame registers the script actions, seeds
 * the generator, boots, then calls RunFrame until a quit is requested or the clock returns false.
 * Failures found on the way go through FailRun into one shared record, which RunGame reads after
 * the loop. RunHeadless is RunGame with a counting clock.
 */
#include "engine/app/Runner.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "engine/app/Frame.h"
#include "engine/app/InputActions.h"
#include "engine/app/Script.h"
#include "engine/app/UiActions.h"
#include "engine/core/FrameHooks.h"
#include "engine/input/Clipboard.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/random/Random.h"
#include "engine/reflect/Dump.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/JsonWriter.h"
#include "engine/time/Time.h"
#include "engine/ui/Register.h"

namespace engine {
namespace {
std::map<std::string, std::function<std::string()>>& Sections() {
    // Created on first use, so a section can be registered even during static initialisation. The
    // map's key order fixes the order in the dump: "clipboard" comes before "ui".
    static std::map<std::string, std::function<std::string()>> sections;
    return sections;
}
} // namespace

void RegisterDumpSection(const std::string& name, std::function<std::string()> writer) {
    Sections()[name] = std::move(writer);
}

std::string BuildDump() {
    JsonWriter w;
    w.BeginObject();
    w.Key("frame").Value(static_cast<int64_t>(Time::frameCount()));
    w.Key("time").Value(Time::unscaledTime());
    w.Key("world").Raw(DumpWorldJson());
    w.Key("prefs").Raw(PlayerPrefs::DumpJson());
    for (const auto& [name, writer] : Sections()) w.Key(name).Raw(writer());
    w.EndObject();
    return w.Take();
}

bool WriteTextFile(const std::string& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        error = file + ": cannot write file";
        return false;
    }
    out << text;
    return static_cast<bool>(out);
}

namespace {
bool builtInsRegistered = false;

struct RunFailure {
    int status = 0;
    int pendingScreenshots = 0; // asked for before the first drawn frame
};
RunFailure& Failure() {
    static RunFailure failure;
    return failure;
}

void TakeScreenshot(const std::string& file, const std::string& where) {
    if (!Renderer::SaveScreenshot(file)) FailRun(3, where + ": screenshot: could not write " + file);
}
} // namespace

void FailRun(int status, const std::string& message) {
    Debug::LogError(message);
    // Later failures are still logged but do not change the status: 4 followed by 3 exits with 4.
    if (Failure().status == 0) Failure().status = status;
    Application::Quit();
}

int RunFailureStatus() {
    return Failure().status;
}

void RegisterBuiltInScriptActions() {
    // RunGame can be called more than once in a process, while the actions need registering once.
    if (builtInsRegistered) return;
    builtInsRegistered = true;
    RegisterInputScriptActions();
    RegisterUiScriptActions();
    RegisterDumpSection("ui", &DumpUiJson);
    // What the game copied to the clipboard (null when nothing was), so headless scripts can check it.
    RegisterDumpSection("clipboard", [] {
        JsonWriter w;
        if (Clipboard::HasText())
            w.Value(std::string_view(Clipboard::Text()));
        else
            w.Null();
        return w.Take();
    });
    Script::RegisterAction("quit", [](const Json&, std::string&) {
        Application::Quit();
        return true;
    });
    Script::RegisterAction("screenshot", [](const Json& line, std::string& error) {
        auto file = line.find("file");
        if (file == line.end() || !file->is_string()) {
            error = "needs \"file\"";
            return false;
        }
        if (Renderer::IsHeadless()) {
            error = "nothing is drawn with --headless; run windowed (SDL_VIDEODRIVER=offscreen without a "
                    "display)";
            return false;
        }
        const std::string path = file->get<std::string>();
        // With a frame already drawn, the save happens now and a failure is this action's own
        // error.
        if (Renderer::FramesDrawn() > 0) {
            if (Renderer::SaveScreenshot(path)) return true;
            error = "could not write " + path;
            return false;
        }
        // Nothing on screen yet: take the first frame as soon as it is drawn.
        ++Failure().pendingScreenshots;
        // The line is read now because the script may have moved on by the time the callback runs.
        // The action has returned by then too, so a failed save goes through FailRun.
        Renderer::AfterNextDraw([path, where = Script::RunningLine()] {
            --Failure().pendingScreenshots;
            TakeScreenshot(path, where);
        });
        return true;
    });
    Script::RegisterAction("dump", [](const Json& line, std::string& error) {
        auto file = line.find("file");
        if (file == line.end() || !file->is_string()) {
            error = "needs \"file\"";
            return false;
        }
        return WriteTextFile(file->get<std::string>(), BuildDump(), error);
    });
}

int RunGame(const RunOptions& options, const std::function<bool()>& boot, const FrameClock& clock) {
    RegisterBuiltInScriptActions();
    // Clears what an earlier run in the same process left behind.
    Failure() = {};
    Random::InitState(options.seed);
    Script script;
    std::string error;
    if (!options.script.empty() && !script.Load(options.script, error)) {
        std::fprintf(stderr, "lane-battle: bad script: %s\n", error.c_str());
        return 3;
    }
    // The count is compared with its value before boot, so older failures do not count: 2 here and
    // 3 after the loop means one new failure, and status 4 if nothing failed earlier.
    const int failedLoadsAtBoot = SceneManager::failedLoadCount();
    if (!boot()) {
        std::fprintf(stderr, "lane-battle: boot failed\n");
        return 4;
    }
    // The hook refers to this function's locals, so it must be removed before they go out of
    // scope. Once a failure is recorded, it runs no further script actions.
    FrameHooks::Set(FramePhase::BeginFrame, "script", [&] {
        std::string scriptError;
        if (Failure().status == 0 && !script.RunDue(Time::unscaledTime(), scriptError))
            FailRun(3, "script failed: " + scriptError);
    });
    // Quit is tested before the clock, so no frame length is asked for after a quit. The clock may
    // overwrite dt for the coming frame.
    float dt = options.dt;
    while (!Application::IsQuitRequested() && clock(dt)) RunFrame(dt);
    FrameHooks::Remove(FramePhase::BeginFrame, "script");
    if (Failure().pendingScreenshots > 0 && Failure().status == 0)
        FailRun(3, "script failed: the run ended before a frame was drawn for its screenshot");
    // A scene that failed to load leaves the player on the screen before it: the run did not succeed.
    if (SceneManager::failedLoadCount() > failedLoadsAtBoot && Failure().status == 0)
        FailRun(4, "a scene could not be loaded: " + SceneManager::lastLoadError());
    // A failed run returns here and writes no final dump, so its status is never replaced by 5.
    if (Failure().status != 0) return Failure().status;
    if (!options.dump.empty() && !WriteTextFile(options.dump, BuildDump(), error)) {
        std::fprintf(stderr, "lane-battle: %s\n", error.c_str());
        return 5;
    }
    return 0;
}

} // namespace engine

namespace engine {

int RunHeadless(const RunOptions& options, const std::function<bool()>& boot) {
    const int64_t budget = options.FrameBudget();
    int64_t frame = 0;
    return RunGame(options, boot, [&](float& dt) {
        dt = options.dt;
        // With a budget of 2 the calls compare 0 and 1, which pass, then 2, which ends the run; a
        // budget of 0 runs no frame.
        return frame++ < budget;
    });
}

} // namespace engine
