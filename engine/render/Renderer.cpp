/*
 * Runs the frame's render step over one process-wide state that holds the backend, the overlays,
 * the pending after-draw steps and the last stats. RenderFrame lets the overlays queue 2D draws,
 * collects the scene, turns the queue into geometry and passes both to the backend, then runs the
 * pending steps and swaps. With no backend it stops after the overlays and emptying the queue, so
 * after-draw steps stay pending.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

struct Overlay {
    std::string name;
    std::function<void()> draw;
};

struct RendererState {
    std::unique_ptr<RenderBackend> backend;
    std::vector<Overlay> overlays;
    RenderStats stats;
    SceneFrame scene;
    uint64_t framesDrawn = 0;
    std::vector<std::function<void()>> afterDraw;
};
// Never destroyed: the GL backend is not torn down behind the driver's back at exit.
RendererState& State() {
    static auto* state = new RendererState();
    return *state;
}

} // namespace

void Renderer::RenderFrame() {
    RendererState& s = State();
    RenderStats stats;
    // Overlays run headless too, so the same UI code runs in every mode; their draws are simply dropped.
    for (size_t i = 0; i < s.overlays.size(); ++i) s.overlays[i].draw();
    if (!s.backend) {
        Draw2D::Clear();
        s.stats = stats;
        return;
    }
    const int width = Screen::width(), height = Screen::height();
    SceneFrame::Build(Camera::main(), width, height, s.scene);
    stats.renderers = s.scene.renderers;
    stats.culled = s.scene.culled;
    // The geometry must be built before Clear empties the queue; the clear keeps this frame's
    // draws out of the next one.
    const Geometry2D layer = Draw2D::BuildGeometry();
    Draw2D::Clear();
    s.backend->Draw(s.scene, layer, width, height, stats);
    s.stats = stats;
    ++s.framesDrawn;
    if (!s.afterDraw.empty()) {
        std::vector<std::function<void()>> steps;
        // Swapping the list out first means a step that calls AfterNextDraw queues for the
        // following frame and does not grow the vector being walked.
        steps.swap(s.afterDraw);
        for (auto& step : steps) step();
    }
    Window::Swap();
}

void Renderer::InstallFrameStep() {
    FrameHooks::Set(FramePhase::Render, "render", &Renderer::RenderFrame);
}
void Renderer::RemoveFrameStep() {
    FrameHooks::Remove(FramePhase::Render, "render");
}

void Renderer::AddOverlay(const std::string& name, std::function<void()> draw) {
    auto& overlays = State().overlays;
    for (auto& o : overlays)
        if (o.name == name) {
            // A known name has its function replaced in place, so adding it again keeps its
            // position in the drawing order and does not draw it twice.
            o.draw = std::move(draw);
            return;
        }
    overlays.push_back({name, std::move(draw)});
}

void Renderer::RemoveOverlay(const std::string& name) {
    std::erase_if(State().overlays, [&](const Overlay& o) { return o.name == name; });
}

bool Renderer::IsHeadless() {
    return !State().backend;
}

uint64_t Renderer::FramesDrawn() {
    return State().framesDrawn;
}

void Renderer::AfterNextDraw(std::function<void()> step) {
    State().afterDraw.push_back(std::move(step));
}

bool Renderer::ReadPixels(PixelBuffer& out) {
    RendererState& s = State();
    return s.backend && s.backend->ReadPixels(out);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    PixelBuffer pixels;
    if (!ReadPixels(pixels)) {
        Debug::LogError(path + ": no screenshot: " +
                        (IsHeadless() ? "nothing is drawn headless" : "no frame has been drawn yet"));
        return false;
    }
    // Alpha is every fourth byte, starting at index 3. It is forced to opaque because blending can
    // leave lower values in the frame, which would make parts of the PNG see-through.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    std::string error;
    if (!WritePng(path, pixels.width, pixels.height, pixels.rgba, error)) {
        Debug::LogError(error);
        return false;
    }
    return true;
}

void Renderer::Finish() {
    if (State().backend) State().backend->Finish();
}

const RenderStats& Renderer::LastFrameStats() {
    return State().stats;
}

void ResetRenderState() {
    // Steps that have not had a drawn frame yet, as happens headless, are dropped here and do not
    // fire after the reset.
    State().afterDraw.clear();
    RenderSettings::Reset();
    Draw2D::Clear();
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    State().backend = std::move(backend);
}
RenderBackend* Renderer::backend() {
    return State().backend.get();
}

} // namespace engine
