/*
 * Steps the engine by one frame and clears its shared state between runs. RunFrame mixes direct
 * calls with FrameHooks phases, so code hooked to a phase runs at a fixed point among them.
 * ShutdownRuntime builds on ResetRuntime.
 */
#include "engine/app/Frame.h"

#include "engine/app/Script.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace engine {

void RunFrame(float unscaledSeconds) {
    // The clock moves first, so the later steps read this frame's delta times.
    Time::BeginFrame(unscaledSeconds);
    World& world = World::Get();
    FrameHooks::Run(FramePhase::BeginFrame);
    FrameHooks::Run(FramePhase::Input);
    world.RunStartPass();
    world.RunUpdatePass();
    Tweens::Tick(Time::deltaTime(), Time::unscaledDeltaTime());
    RoutineScheduler::Get().Tick();
    FrameHooks::Run(FramePhase::Navigation);
    FrameHooks::Run(FramePhase::Animation);
    FrameHooks::Run(FramePhase::Physics);
    FrameHooks::Run(FramePhase::Render);
    world.EndFrame();
}

// Leaves the asset cache, the audio output and the preference store alone; ShutdownRuntime handles
// those.
void ResetRuntime() {
    World::Get().Clear();
    RoutineScheduler::Get().Clear();
    Tweens::Clear();
    Time::Reset();
    SceneManager::Reset();
    Application::ResetQuit();
    ClearDeferredSteps();
    Input::Reset();
    ResetRenderState();
}

void ShutdownRuntime() {
    ResetRuntime();
    Assets::ClearCache();
    Audio::Shutdown();
    PlayerPrefs::Close();
}

} // namespace engine
