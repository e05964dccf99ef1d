#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/text/Enum.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
ENGINE_ENUM_NAMES(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

// A screen overlay holding widgets. A canvas with no canvas above it covers the whole screen; its
// children are laid out in canvas units and drawn in hierarchy order (a parent before its children,
// siblings in order), above the 3D scene. Root canvases draw by sortingOrder, then in the order they
// were enabled. A canvas below another canvas is an ordinary widget of the outer one.
//
// Scaling: ConstantPixelSize uses `scaleFactor` as it is. ScaleWithScreenSize compares the screen with
// `referenceResolution`, blending (logarithmically) between matching the width (0) and the height (1).
class Canvas : public Component {
public:
    static constexpr int ExecutionOrder = 900;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("constantScaleFactor", constantScaleFactor);
        v("sortingOrder", sortingOrder);
    }

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    static float ScaleFactorFor(CanvasScaleMode mode, glm::vec2 reference, float match, float constant,
                                glm::vec2 screen);
    // Size of the canvas in canvas units (the screen divided by the scale factor).
    glm::vec2 size() const;
    // No canvas above this one.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases();
    // Queues the 2D draws of every canvas (the renderer's overlay step calls this each frame).
    static void DrawAll();
    // Queues this canvas's draws.
    void Draw() const;

private:
    uint64_t enableOrder = 0;
};

// Screen size the UI lays out against: the renderer's screen (the window, or the headless size).
glm::vec2 UiScreenSize();

} // namespace engine
