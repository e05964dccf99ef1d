// Battle cost: a headless match of N live units of the five fighting types, two armies facing each other
// across a lane built from the real templates and data and driven through the real frame loop. The lane has
// the depth of a game map and widens with N, so every N fights the same fight side by side and each unit
// meets about as many others at every N (the "detected" column). Units are spawned through the match
// manager's pool with a huge hp scale, so they fight (detect, target, walk, use abilities, release instances,
// take hits and flashes) without dying and the live count stays N.
// Prints one line per N: the whole frame and its parts (update pass, navigation, animation, physics), and
// heap allocations per frame once the pools are warm. Last, "ratio R": our whole game frame at 1000 units
// over a bare dtCrowd update of 1000 agents on the same mesh with the same steering settings, walking the
// same lane, measured in the same run; and "growth G": the 2000-unit frame over the 500-unit frame.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "Scripts/Data/GameData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "bench/support/RawCrowd.h"
#include "engine/app/Boot.h"
#include "engine/app/Frame.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Register.h"
#include "engine/random/Random.h"
#include "engine/render/Register.h"
#include "engine/time/Time.h"
#include "support/alloc/AllocationCounter.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Phase marks: a hook at the start of each phase (set before the modules set theirs).
Clock::time_point marks[5];
void SetPhaseMarks() {
    FrameHooks::Set(FramePhase::Navigation, "bench-mark-nav", [] { marks[1] = Clock::now(); });
    FrameHooks::Set(FramePhase::Animation, "bench-mark-anim", [] { marks[2] = Clock::now(); });
    FrameHooks::Set(FramePhase::Physics, "bench-mark-physics", [] { marks[3] = Clock::now(); });
    FrameHooks::Set(FramePhase::Render, "bench-mark-render", [] { marks[4] = Clock::now(); });
}

// Each army fills a band of its half of the lane, 4 to 28 m from the middle; 200 units take a lane about as
// wide as a game map's, and the width grows with N at that density.
struct Field {
    float halfWidth;
    float halfLength;
};
Field FieldFor(int n) {
    return {std::max(6.0f, 0.0707f * static_cast<float>(n)), 28.28f};
}

struct Match {
    GameManager* gm = nullptr;
    NavSurface* lane = nullptr;
    std::vector<EntityController*> units;
    int bases = 0;
};

Match MakeMatch(const std::shared_ptr<GameData>& data, int n) {
    Match m;
    const Field f = FieldFor(n);
    GameObject* mapObject = GameObject::Create("Map");
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<LevelMap>();
    m.lane = mapObject->AddComponent<NavSurface>();
    m.lane->size = {f.halfWidth * 2.0f + 4.0f, f.halfLength * 2.0f + 24.0f};
    m.lane->cellSize = 0.3f;
    m.lane->maxAgents = n + 64;
    mapObject->SetActive(true);

    GameObject* managerObject = GameObject::Create("GameManager");
    m.gm = managerObject->AddComponent<GameManager>();
    m.gm->gameData = Asset<GameData>(data, "gamedata");
    m.gm->abilityHitMask = (1 << 8) | (1 << 9);
    m.gm->currentMap.Reset(map);
    m.gm->isCampaign = false;
    auto* ui = GameObject::Create("IngameUI")->AddComponent<IngameUI>();
    m.gm->ingameUI.Reset(ui);

    // Bases at the two ends, far beyond reach of the fight, so the match never ends.
    for (int team = 0; team < 2; ++team) {
        const float z = (team == 0 ? -1.0f : 1.0f) * (f.halfLength + 9.0f);
        EntityController* base = m.gm->SpawnUnitInternal("base", team, {0, 0, z}, 1e6f, 1.0f, false);
        if (base) ++m.bases;
        if (team == 0) m.gm->currentBase.Reset(base);
    }
    m.gm->inGame = true;
    static const char* roster[] = {"unit1", "unit1", "unit2", "unit5", "unit4", "unit6"};
    std::mt19937 rng(4242u + static_cast<unsigned>(n));
    std::uniform_real_distribution<float> x(-f.halfWidth, f.halfWidth), z(4.0f, f.halfLength);
    for (int i = 0; i < n; ++i) {
        const int team = i % 2;
        const float zz = z(rng) * (team == 0 ? -1.0f : 1.0f);
        EntityController* unit =
            m.gm->SpawnUnitInternal(roster[(i / 2) % 6], team, {x(rng), 0, zz}, 1e6f, 1.0f, false);
        if (unit) m.units.push_back(unit);
    }
    return m;
}

struct Result {
    std::string error; // the battle could not be set up
    double frameMs = 0, updateMs = 0, navMs = 0, animMs = 0, physicsMs = 0;
    double allocPerFrame = 0;
    double rawMs = 0;
    int fighting = 0;
    double detected = 0; // mean size of unitsInRange
    int instances = 0;   // ability instances the pool holds at the end
    int warmupFrames = 0;
};

Result Measure(const std::shared_ptr<GameData>& data, int n, int warmup, int frames, bool settle,
               bool withRaw) {
    ResetRuntime();
    Random::InitState(1);
    Match m = MakeMatch(data, n);
    Result r;
    // A template that fails to build spawns nothing (the manager logs why): measuring a smaller battle, or
    // none, would print figures that mean nothing.
    if (!m.lane->navMesh() || m.bases != 2 || static_cast<int>(m.units.size()) != n) {
        r.error = "could not set up the " + std::to_string(n) + "-unit battle (" +
                  std::to_string(m.units.size()) + " units and " + std::to_string(m.bases) +
                  " bases spawned, navigation surface " + (m.lane->navMesh() ? "built" : "not built") +
                  "); see the errors above";
        ResetRuntime();
        return r;
    }
    for (int f = 0; f < warmup; ++f) RunFrame(kDt);
    r.warmupFrames = warmup;
    // The armies close in for a while: every unit that joins the fight grows the instance pool, and a unit
    // that meets more units than ever before grows its lists once. Go on until a whole block neither grows
    // the pool nor allocates at all, so the measured frames are warm ones.
    constexpr int kSettleBlock = 300, kMaxWarmup = 9000;
    while (settle && r.warmupFrames < kMaxWarmup) {
        const size_t pool = m.gm->currentAbilityInstances.size();
        const long long allocations = testsupport::AllocationCount();
        for (int f = 0; f < kSettleBlock; ++f) RunFrame(kDt);
        r.warmupFrames += kSettleBlock;
        if (m.gm->currentAbilityInstances.size() == pool && testsupport::AllocationCount() == allocations)
            break;
    }
    const long long allocBefore = testsupport::AllocationCount();
    for (int f = 0; f < frames; ++f) {
        const auto begin = Clock::now();
        RunFrame(kDt);
        const auto end = Clock::now();
        r.frameMs += Ms(begin, end) / frames;
        r.navMs += Ms(marks[1], marks[2]) / frames;
        r.animMs += Ms(marks[2], marks[3]) / frames;
        r.physicsMs += Ms(marks[3], marks[4]) / frames;
    }
    r.allocPerFrame = static_cast<double>(testsupport::AllocationCount() - allocBefore) / frames;
    r.instances = static_cast<int>(m.gm->currentAbilityInstances.size());
    r.updateMs = r.frameMs - r.navMs - r.animMs - r.physicsMs;
    for (EntityController* u : m.units) {
        if (u->currentState == EntityState::UseAbility) ++r.fighting;
        r.detected += static_cast<double>(u->unitsInRange.size()) / static_cast<double>(m.units.size());
    }
    if (withRaw) {
        // The bare crowd: the same agents walking the lane end to end.
        std::vector<glm::vec3> starts;
        std::vector<int> heading;
        for (EntityController* u : m.units) {
            starts.push_back(m.lane->WorldToSurface(u->transform()->position()));
            heading.push_back(starts.back().z < 0.0f ? 1 : -1);
        }
        const float halfLength = FieldFor(n).halfLength;
        RawCrowd raw(*m.lane, starts, crowd::AgentParams(0.45f, 2.0f, 3.2f, 30.0f), 1.5f,
                     [&](size_t i, bool arrived) {
                         if (arrived) heading[i] = -heading[i];
                         return glm::vec3(starts[i].x, 0.0f, halfLength * static_cast<float>(heading[i]));
                     });
        for (int f = 0; f < warmup / 4; ++f) raw.Step(kDt);
        for (int f = 0; f < frames; ++f) {
            const auto begin = Clock::now();
            raw.Step(kDt);
            r.rawMs += Ms(begin, Clock::now()) / frames;
        }
    }
    ResetRuntime();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int only = 0; // --units N: that count alone (profiling)
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) quick = true;
        if (std::strcmp(argv[i], "--units") == 0 && i + 1 < argc) only = std::atoi(argv[++i]);
    }
    std::vector<int> counts = quick ? std::vector<int>{200} : std::vector<int>{200, 500, 1000, 2000};
    if (only > 0) counts = {only};
    const int ratioAt = quick ? 200 : (only > 0 ? only : 1000);
    const int warmup =
        quick ? 60 : (only > 0 && std::getenv("LB_WARMUP") ? std::atoi(std::getenv("LB_WARMUP")) : 600);
    const int frames = quick ? 30 : 300;

    SetPhaseMarks();
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterGameTypes();
    Debug::SetQuiet(true);
    std::string error;
    const std::shared_ptr<GameData> data = GameData::Load("gamedata", error);
    if (!data) {
        std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
        return 1;
    }
    double ratio = 0.0;
    std::vector<std::pair<int, double>> frameMs;
    for (int n : counts) {
        const Result r = Measure(data, n, warmup, frames, !quick, n == ratioAt);
        if (!r.error.empty()) {
            std::fprintf(stderr, "bench_battle: %s\n", r.error.c_str());
            return 1;
        }
        frameMs.emplace_back(n, r.frameMs);
        std::printf("units %5d  frame %7.3f ms  (update %6.3f  nav %6.3f  anim %6.3f  physics %6.3f)  "
                    "fighting %4d  detected %5.1f  instances %4d  warm-up %5d  allocs/frame %.1f\n",
                    n, r.frameMs, r.updateMs, r.navMs, r.animMs, r.physicsMs, r.fighting, r.detected,
                    r.instances, r.warmupFrames, r.allocPerFrame);
        if (n == ratioAt) {
            std::printf("raw dtCrowd update, %d agents: %.3f ms\n", n, r.rawMs);
            ratio = r.frameMs / r.rawMs;
        }
        std::fflush(stdout);
    }
    std::printf("ratio %.2f\n", ratio);
    double at500 = 0.0, at2000 = 0.0;
    for (const auto& [n, ms] : frameMs) {
        if (n == 500) at500 = ms;
        if (n == 2000) at2000 = ms;
    }
    if (at500 > 0.0 && at2000 > 0.0) std::printf("growth %.2f\n", at2000 / at500);
    return 0;
}
