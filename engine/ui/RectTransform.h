#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenRect.h"

namespace engine {

class Canvas;
class GameObject;

// The layout of a widget inside its parent's rectangle, in canvas units (reference pixels: screen
// pixels divided by the canvas scale factor). Y grows upwards.
//
// The anchors are fractions of the parent's rectangle. Where anchorMin == anchorMax the widget has a
// fixed size (sizeDelta) and anchoredPosition places its pivot relative to the anchor point; where they
// differ the widget stretches with the parent and sizeDelta is added to the anchored span.
//
// The object's Transform does not place widgets; only its local scale is used: x and y scale the widget
// (and its children) about its pivot, so a scale pulse on a button grows it on screen. Objects under a
// canvas without a RectTransform fill their parent's rectangle. A LayoutGroup on the parent places
// its children itself (they keep their sizeDelta as their size).
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // The rectangle inside a parent rectangle (both in the same units).
    ScreenRect LayoutIn(const ScreenRect& parent) const;
    // Size in canvas units, from the current parent rectangle.
    glm::vec2 RectSize() const;
    // Where the widget is on screen now, in pixels (origin bottom-left), scales applied.
    ScreenRect ScreenRectPixels() const;

    // Stretches to fill the parent's rectangle exactly.
    void SetFill();
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
};

// Layout of any object on the screen, computed up its parent chain to its canvas.
struct UiNode {
    ScreenRect local;         // the object's rectangle in its own layout space (canvas units)
    glm::vec2 scale{1.0f};    // layout space to screen pixels...
    glm::vec2 offset{0.0f};   // ...p * scale + offset
    Canvas* canvas = nullptr; // the root canvas above the object; null outside any canvas

    ScreenRect ScreenRectPixels() const {
        const glm::vec2 a = local.min() * scale + offset;
        const glm::vec2 b = local.max() * scale + offset;
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The node of a child object inside this one.
    UiNode Child(const GameObject& child) const;
};

// The node of an object: outside a canvas the screen itself is the parent rectangle (scale 1).
UiNode ComputeUiNode(const GameObject& object);
// The node a root canvas gives its own object: the whole screen in canvas units.
UiNode RootNode(const Canvas& canvas);

} // namespace engine
