#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavRuntime.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"

namespace engine::nav_detail {

namespace {
// A stalled frame never moves agents further than this much time would.
constexpr float kMaxStep = 0.1f;
} // namespace

// Both lists empty themselves as surfaces and agents are disabled, so a cleared world leaves nothing behind.
std::vector<NavSurface*>& Access::Surfaces() {
    static std::vector<NavSurface*> surfaces;
    return surfaces;
}

std::vector<NavAgent*>& Access::Waiting() {
    static std::vector<NavAgent*> waiting;
    return waiting;
}

void Access::EnsureStepHook() {
    static bool set = false;
    if (set) return;
    set = true;
    FrameHooks::Set(FramePhase::Navigation, "navigation", [] { Access::Step(); });
}

void Access::Step() {
    RetryWaiting(true);
    ReportUnplaced();
    const float dt = std::min(Time::deltaTime(), kMaxStep);
    if (!(dt > 0.0f)) return;
    auto& surfaces = Surfaces();
    for (size_t si = 0; si < surfaces.size(); ++si) {
        NavSurface& surface = *surfaces[si];
        SurfaceRuntime& rt = Runtime(surface);
        if (rt.agents.empty() || !rt.crowd) continue;
        RefreshPose(surface);
        // Objects moved by code take their agents along; walking backwards keeps the list walk valid when an
        // agent leaves this surface (the one swapped into its place was already seen).
        for (size_t i = rt.agents.size(); i-- > 0;)
            if (i < rt.agents.size()) FollowObject(*rt.agents[i]);
        rt.crowd->update(dt, nullptr);
        for (NavAgent* agent : rt.agents) WriteBack(*agent, dt);
    }
}

} // namespace engine::nav_detail
