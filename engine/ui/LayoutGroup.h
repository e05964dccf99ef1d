#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenRect.h"
#include "engine/text/Enum.h"

namespace engine {

class GameObject;

enum class LayoutDirection { Vertical = 0, Horizontal = 1 };
ENGINE_ENUM_NAMES(LayoutDirection, {LayoutDirection::Vertical, "Vertical"},
                  {LayoutDirection::Horizontal, "Horizontal"})

// Lines up the active children of its object, in sibling order: top to bottom (Vertical) or left to
// right (Horizontal), from the padded top-left corner, `spacing` apart. Each child keeps its own size
// (its RectTransform's sizeDelta); with controlChildSize on, children also span the padded width
// (Vertical) or height (Horizontal). Children added by code line up at once.
class LayoutGroup : public Component {
public:
    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0.0f;
    glm::vec4 padding{0.0f}; // left, right, top, bottom
    bool controlChildSize = false;

    template <class V>
    void Reflect(V& v) {
        v("direction", direction);
        v("spacing", spacing);
        v("padding", padding);
        v("controlChildSize", controlChildSize);
    }

    // The rectangle of `child` (one of the object's children) inside the object's rectangle `parent`.
    ScreenRect ChildRect(const ScreenRect& parent, const GameObject& child) const;
};

} // namespace engine
