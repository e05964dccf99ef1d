/*
 * Keeps one list of named steps for each frame phase and runs a phase's list from front to back,
 * in the order the names were first set.
 */
#include "engine/core/FrameHooks.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Hook {
    std::string name;
    std::function<void()> step;
};
std::vector<Hook>& Hooks(FramePhase phase) {
    // Count sizes the array, so it has to stay the last enumerator.
    static std::vector<Hook> hooks[static_cast<int>(FramePhase::Count)];
    return hooks[static_cast<int>(phase)];
}
} // namespace

void FrameHooks::Set(FramePhase phase, const std::string& name, std::function<void()> step) {
    for (auto& hook : Hooks(phase))
        if (hook.name == name) {
            // Replacing in place keeps the step's position in the run order.
            hook.step = std::move(step);
            return;
        }
    Hooks(phase).push_back({name, std::move(step)});
}

void FrameHooks::Remove(FramePhase phase, const std::string& name) {
    std::erase_if(Hooks(phase), [&](const Hook& h) { return h.name == name; });
}

void FrameHooks::Run(FramePhase phase) {
    auto& hooks = Hooks(phase);
    for (size_t i = 0; i < hooks.size(); ++i) hooks[i].step();
}

} // namespace engine
