#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Geometry2D;
struct SceneFrame;

// RGBA pixels read back from the last frame, rows bottom to top.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    glm::u8vec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

struct RenderStats {
    int renderers = 0; // enabled renderers considered
    int culled = 0;    // of which not drawn (off screen, other layer, no mesh)
    int drawCalls = 0; // 3D and 2D
    int instances = 0; // 3D instances drawn
    int triangles = 0; // 3D triangles drawn (shadows not counted)
    int batches2D = 0;
};

// Backends draw a collected frame. The null backend (no object at all) draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const SceneFrame& scene, const Geometry2D& layer2D, int width, int height,
                      RenderStats& stats) = 0;
    virtual bool ReadPixels(PixelBuffer& out) = 0;
    virtual void Finish() = 0;
};

// The frame's render step: the scene through Camera::main(), then the 2D layer (overlays first add
// their draws to it), then the swap. Without a GL window it only empties the 2D queue.
class Renderer {
public:
    static void RenderFrame();
    // Plugs RenderFrame into the frame loop (FramePhase::Render, "render").
    static void InstallFrameStep();
    static void RemoveFrameStep();

    // Steps that queue 2D draws each frame after the 3D pass (the UI), run in the order added.
    static void AddOverlay(const std::string& name, std::function<void()> draw);
    static void RemoveOverlay(const std::string& name);

    // True when nothing is drawn (no GL backend).
    static bool IsHeadless();
    // Frames drawn by the backend since the process started (0 headless).
    static uint64_t FramesDrawn();
    // Runs `step` once, right after the next frame has been drawn (before it is shown), e.g. a screenshot
    // asked for before anything was on screen.
    static void AfterNextDraw(std::function<void()> step);
    // Writes the last frame as a PNG. False (with a logged error) when headless or the file fails.
    static bool SaveScreenshot(const std::string& path);
    // The last frame's pixels. False when headless.
    static bool ReadPixels(PixelBuffer& out);
    // Waits until the GPU has finished the submitted work (for timing).
    static void Finish();
    static const RenderStats& LastFrameStats();

    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend* backend();
};

// Back to the default lighting, an empty 2D queue and no pending after-draw steps (ResetRuntime calls
// it). The window, the backend and the overlays stay.
void ResetRenderState();

} // namespace engine
