#pragma once
#include <functional>
#include <string>

namespace engine {

// Steps of a frame that modules plug into. The app runs them in this order around the update pass:
// BeginFrame (scripted actions, scene loads) -> Input -> (start, update, tweens, routines) -> Navigation
// -> Animation -> Physics -> Render.
enum class FramePhase { BeginFrame, Input, Navigation, Animation, Physics, Render, Count };

class FrameHooks {
public:
    // Adds (or replaces, by name) the step a module runs in a phase.
    static void Set(FramePhase phase, const std::string& name, std::function<void()> step);
    static void Remove(FramePhase phase, const std::string& name);
    static void Run(FramePhase phase);
};

} // namespace engine
