// Crowd cost: N agents walking a 120 x 30 lane with obstacles, end to end and back, moved through the nav
// layer (NavAgent components, the real frame loop) against the same N agents on a bare dtCrowd over the same
// mesh with the same steering settings. Both run side by side, taking turns in blocks of frames, so they see
// the same machine. Each agent's object carries a capsule collider when the physics module is built, so our
// whole frame includes its sync.
// Prints one line per N: "ours" (the navigation step of the frame plus the turn-back loop), "raw" (the crowd
// update plus the same loop) and our whole frame; last, "ratio R": ours over raw at 1024 agents (at the
// largest N run with --short).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "bench/support/RawCrowd.h"
#include "engine/app/Frame.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"

#if __has_include("engine/physics/CapsuleCollider.h")
#include "engine/physics/CapsuleCollider.h"
#define LB_BENCH_WITH_PHYSICS 1
#else
#define LB_BENCH_WITH_PHYSICS 0
#endif

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kEndX = 56.0f;      // destinations lie this far out along the lane, on either end
constexpr float kArrived = 1.5f;    // close enough to turn back
constexpr float kHalfWidth = 13.0f; // destinations and starts stay inside the lane's width
constexpr float kSpeed = 3.5f, kAcceleration = 40.0f, kRadius = 0.5f, kHeight = 2.0f;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Agents {
    std::vector<glm::vec3> starts; // on the surface
    std::vector<float> targetZ;    // per agent, the z of both its destinations
    std::vector<int> heading;      // +1 toward +x, -1 toward -x

    glm::vec3 Destination(size_t i) const {
        return {kEndX * static_cast<float>(heading[i]), 0.0f, targetZ[i]};
    }
};

Agents MakeAgents(const NavSurface& lane, int n) {
    std::mt19937 rng(1234u + static_cast<unsigned>(n));
    std::uniform_real_distribution<float> x(-kEndX, kEndX), z(-kHalfWidth, kHalfWidth);
    Agents a;
    while (static_cast<int>(a.starts.size()) < n) {
        glm::vec3 hit;
        if (!lane.SamplePosition({x(rng), 0.0f, z(rng)}, {0.1f, 1.0f, 0.1f}, hit)) continue; // in an obstacle
        a.starts.push_back(hit);
        a.targetZ.push_back(z(rng));
        a.heading.push_back(a.starts.size() % 2 == 0 ? 1 : -1);
    }
    return a;
}

bool Near(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz < kArrived * kArrived;
}

NavSurface* MakeLane() {
    GameObject* go = GameObject::Create("Lane");
    go->SetActive(false);
    auto* lane = go->AddComponent<NavSurface>();
    lane->size = {120, 30};
    lane->obstacleBoxes = {{{-35, 1, 4}, {4, 2, 8}, 0},
                           {{-10, 1, -6}, {6, 2, 4}, 30},
                           {{12, 1, 5}, {3, 2, 10}, 0},
                           {{38, 1, -3}, {5, 2, 5}, 45}};
    lane->obstacleCylinders = {
        {{-22, 1, -8}, 2.0f, 2.0f}, {{0, 1, 8}, 1.5f, 2.0f}, {{25, 1, -9}, 2.5f, 2.0f}};
    go->SetActive(true);
    return lane;
}

// The bare crowd: Detour alone, with the same projection of destinations as the nav layer.
// Our layer: one NavAgent per object, moved by the navigation step of the real frame.
class OurCrowd {
public:
    explicit OurCrowd(const Agents& setup) : state(setup) {
        for (size_t i = 0; i < setup.starts.size(); ++i) {
            GameObject* go = GameObject::Create("Unit");
            go->transform().SetPosition(setup.starts[i]);
            go->SetActive(false);
            auto* agent = go->AddComponent<NavAgent>();
            agent->speed = kSpeed;
            agent->acceleration = kAcceleration;
            agent->radius = kRadius;
            agent->height = kHeight;
#if LB_BENCH_WITH_PHYSICS
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->radius = kRadius;
            capsule->height = kHeight;
            capsule->center = {0, kHeight * 0.5f, 0};
#endif
            go->SetActive(true);
            agents.push_back(agent);
            targets.push_back(state.Destination(i));
            agent->SetDestination(targets.back());
        }
    }
    // Returns the time of the turn-back loop (the same work the bare side does after its update).
    double Step() {
        RunFrame(kDt);
        const auto begin = Clock::now();
        for (size_t i = 0; i < agents.size(); ++i) {
            if (Near(agents[i]->transform()->position(), targets[i])) {
                state.heading[i] = -state.heading[i];
                targets[i] = state.Destination(i);
                agents[i]->SetDestination(targets[i]);
            }
        }
        return Ms(begin, Clock::now());
    }

private:
    Agents state;
    std::vector<NavAgent*> agents;
    std::vector<glm::vec3> targets;
};

struct Result {
    double oursMs = 0;  // navigation step and turn-back loop
    double frameMs = 0; // our whole frame with the turn-back loop
    double rawMs = 0;   // dtCrowd update and turn-back loop
};

// Times the navigation step inside our frames by wrapping the phase's steps between two timing hooks.
double navStepMs = 0.0;
Clock::time_point navStepBegin;

Result Measure(int n, int warmup, int frames) {
    ResetRuntime();
    Time::Reset();
    NavSurface* lane = MakeLane();
    const Agents setup = MakeAgents(*lane, n);
    Agents rawState = setup;
    RawCrowd raw(*lane, setup.starts, crowd::AgentParams(kRadius, kHeight, kSpeed, kAcceleration), kArrived,
                 [&rawState](size_t i, bool arrived) {
                     if (arrived) rawState.heading[i] = -rawState.heading[i];
                     return rawState.Destination(i);
                 });
    OurCrowd ours(setup);
    Result r;
    // The two sides take turns in blocks of frames, so both see the same machine while each keeps its own
    // data in cache (as a game with one crowd does).
    const int total = warmup + frames, block = 30;
    for (int start = 0; start < total; start += block) {
        const int end = std::min(start + block, total);
        for (int side = 0; side < 2; ++side) {
            const bool rawSide = (side == 0) == ((start / block) % 2 == 0);
            for (int f = start; f < end; ++f) {
                navStepMs = 0;
                const auto begin = Clock::now();
                if (rawSide) {
                    raw.Step(kDt);
                    if (f >= warmup) r.rawMs += Ms(begin, Clock::now()) / frames;
                } else {
                    const double loopMs = ours.Step();
                    if (f >= warmup) {
                        r.frameMs += Ms(begin, Clock::now()) / frames;
                        r.oursMs += (navStepMs + loopMs) / frames;
                    }
                }
            }
        }
    }
    ResetRuntime();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--short") == 0) quick = true;
    const std::vector<int> counts =
        quick ? std::vector<int>{64, 128} : std::vector<int>{128, 512, 1024, 2048};
    const int warmup = quick ? 10 : 120;
    const int frames = quick ? 20 : 600;
    const int ratioAt = quick ? counts.back() : 1024;

    // Time the navigation step inside our frames: a hook set in its phase before the nav layer sets its step
    // runs just before it, one set after runs just after (a phase runs its steps in the order they were set).
    FrameHooks::Set(FramePhase::Navigation, "bench-nav-begin", [] { navStepBegin = Clock::now(); });
    ResetRuntime();
    MakeLane(); // the nav layer sets its step here
    ResetRuntime();
    FrameHooks::Set(FramePhase::Navigation, "bench-nav-end",
                    [] { navStepMs = Ms(navStepBegin, Clock::now()); });

    std::printf("capsule colliders: %s\n", LB_BENCH_WITH_PHYSICS ? "yes" : "no (no physics module)");
    double ratio = 0.0;
    for (int n : counts) {
        const Result r = Measure(n, warmup, frames);
        std::printf("agents %5d  ours %7.3f ms/frame  raw %7.3f ms/frame  (our whole frame %7.3f ms)\n", n,
                    r.oursMs, r.rawMs, r.frameMs);
        std::fflush(stdout);
        if (n == ratioAt) ratio = r.oursMs / r.rawMs;
    }
    std::printf("ratio %.3f\n", ratio);
    return 0;
}
