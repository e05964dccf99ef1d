// Frame time of a battle-like scene through the real frame loop and the GL renderer:
// a lane, about 20 obstacles and N units of 6 parts in two team colours, at 1280x720.
//   bench_render [--short] [--units N] [--screenshot file.png]
// The screenshot is of the 300-unit scene, or of the one scene --units asks for.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Camera.h"
#include "engine/render/Register.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

Asset<Material> MakeMaterial(const glm::vec4& color) {
    auto m = std::make_shared<Material>("Lit");
    m->SetColor("_Color", color);
    return Asset<Material>(m, "");
}

MeshRenderer* Part(const char* shape, Transform* parent, const glm::vec3& local, const glm::vec3& scale,
                   const Asset<Material>& material) {
    GameObject* go = GameObject::Create(shape, parent);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Assets::Load<Mesh>(std::string("builtin/") + shape);
    r->SetSharedMaterial(material);
    return r;
}

// Units walk up and down their half of the lane so every transform changes each frame.
struct Walker : Component {
    float speed = 1.0f;
    float phase = 0.0f;
    void Update() override {
        phase += 0.016f * speed;
        glm::vec3 p = transform()->localPosition();
        p.z += std::sin(phase) * 0.05f;
        transform()->SetLocalPosition(p);
        transform()->SetLocalEulerAngles({0, phase * 40.0f, 0});
    }
};

void BuildScene(int units) {
    Random::InitState(7);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->isMain = true;
    cam->transform()->SetPosition({0, 22, -26});
    cam->transform()->LookAt(glm::vec3(0, 0, 2));
    cam->fieldOfView = 55.0f;

    auto lane = MakeMaterial({0.48f, 0.62f, 0.30f, 1});
    auto dirt = MakeMaterial({0.62f, 0.52f, 0.36f, 1});
    MeshRenderer* grass = Part("plane", nullptr, {0, 0, 0}, {8, 1, 8}, lane);
    grass->castShadows = false;
    MeshRenderer* path = Part("plane", nullptr, {0, 0.005f, 0}, {2.2f, 1, 7}, dirt);
    path->castShadows = false;

    auto rock = MakeMaterial({0.55f, 0.55f, 0.58f, 1});
    auto trunk = MakeMaterial({0.45f, 0.30f, 0.18f, 1});
    auto leaves = MakeMaterial({0.20f, 0.55f, 0.25f, 1});
    for (int i = 0; i < 20; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const glm::vec3 at(side * Random::Range(13.0f, 20.0f), 0, Random::Range(-30.0f, 30.0f));
        GameObject* obstacle = GameObject::Create("Obstacle");
        obstacle->transform().SetPosition(at);
        if (i % 3 == 0) {
            const float s = Random::Range(1.5f, 3.0f);
            Part("sphere", &obstacle->transform(), {0, s * 0.3f, 0}, {s, s * 0.7f, s}, rock);
        } else {
            Part("cylinder", &obstacle->transform(), {0, 1, 0}, {0.5f, 1, 0.5f}, trunk);
            Part("cone", &obstacle->transform(), {0, 3, 0}, {2.5f, 2.5f, 2.5f}, leaves);
        }
    }

    auto body = MakeMaterial({1, 1, 1, 1});
    auto skin = MakeMaterial({0.95f, 0.80f, 0.65f, 1});
    const Asset<Texture> teams[2] = {Assets::Load<Texture>("textures/team_blue"),
                                     Assets::Load<Texture>("textures/team_red")};
    for (int u = 0; u < units; ++u) {
        const int team = u % 2;
        GameObject* unit = GameObject::Create("Unit");
        const float lanePos = Random::Range(2.0f, 28.0f) * (team == 0 ? -1.0f : 1.0f);
        unit->transform().SetPosition({Random::Range(-9.0f, 9.0f), 0, lanePos});
        auto* walker = unit->AddComponent<Walker>();
        walker->speed = Random::Range(0.5f, 2.0f);
        // Body, head, two legs, a shield and a hat: the team texture on the body parts.
        MeshRenderer* parts[] = {
            Part("capsule", &unit->transform(), {0, 1.0f, 0}, {0.7f, 0.45f, 0.5f}, body),
            Part("sphere", &unit->transform(), {0, 1.75f, 0}, {0.5f, 0.5f, 0.5f}, skin),
            Part("box", &unit->transform(), {-0.18f, 0.3f, 0}, {0.2f, 0.6f, 0.2f}, body),
            Part("box", &unit->transform(), {0.18f, 0.3f, 0}, {0.2f, 0.6f, 0.2f}, body),
            Part("cylinder", &unit->transform(), {0.45f, 1.0f, 0.1f}, {0.5f, 0.05f, 0.5f}, body),
            Part("cone", &unit->transform(), {0, 2.15f, 0}, {0.45f, 0.4f, 0.45f}, body),
        };
        parts[4]->transform()->SetLocalEulerAngles({0, 0, 90});
        for (MeshRenderer* p : parts)
            if (p->sharedMaterial() == body.get()) p->material()->SetTexture("_BaseMap", teams[team]);
    }
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::string screenshot;
    std::vector<int> counts = {100, 300, 1000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--units") == 0 && i + 1 < argc)
            counts = {std::max(1, std::atoi(argv[++i]))};
    }
    RegisterRenderAssetLoaders();
    if (!Window::Open(1280, 720)) {
        std::printf("render bench skipped: no OpenGL (%s)\n", Window::lastError().c_str());
        return 0;
    }
    std::printf("video driver %s, %dx%d\n", Window::videoDriver().c_str(), Window::drawableWidth(),
                Window::drawableHeight());
    const int warmup = quick ? 2 : 10, frames = quick ? 5 : 60;
    double at300 = -1.0, at1000 = -1.0;
    for (int units : counts) {
        ResetRuntime();
        BuildScene(units);
        for (int i = 0; i < warmup; ++i) RunFrame(1.0f / 60.0f);
        Renderer::Finish();
        // Frame: the whole frame until the GPU is done. Submit: this thread's CPU time in the frame (the
        // engine, and on software GL the vertex stage and binning, which run on the calling thread).
        // Best: the fastest frame, the least disturbed by other work on a shared machine.
        // CPU: every thread's CPU time (with the rasteriser threads): the work, which unlike the frame
        // time hardly depends on how busy the machine is.
        double submitMs = 0.0;
        const double cpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        double bestMs = 1e9;
        for (int i = 0; i < frames; ++i) {
            const auto frameStart = std::chrono::steady_clock::now();
            const double a = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            RunFrame(1.0f / 60.0f);
            submitMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - a;
            Renderer::Finish();
            bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - frameStart)
                                          .count());
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
            frames;
        const double cpuMs = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / frames;
        const RenderStats& stats = Renderer::LastFrameStats();
        std::printf("units %d parts %d frame_ms %.2f best_ms %.2f submit_ms %.2f cpu_ms %.2f draws %d "
                    "instances %d triangles %d culled %d\n",
                    units, units * 6, ms, bestMs, submitMs / frames, cpuMs, stats.drawCalls, stats.instances,
                    stats.triangles, stats.culled);
        if (!screenshot.empty() && (units == 300 || counts.size() == 1)) Renderer::SaveScreenshot(screenshot);
        if (units == 300) at300 = ms;
        if (units == 1000) at1000 = ms;
    }
    if (at300 >= 0.0) std::printf("ms_at_300 %.2f\n", at300);
    if (at1000 >= 0.0) std::printf("ms_at_1000 %.2f\n", at1000);
    ResetRuntime();
    Window::Close();
    return 0;
}
