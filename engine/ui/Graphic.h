#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenRect.h"

namespace engine {

// Something a canvas draws in its object's rectangle. Raycast targets take presses; the topmost one
// under a finger gets it.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Draw-time state that selectables and toggles set each frame (not authored).
    struct DrawState {
        glm::vec4 tint{1.0f};
        bool hidden = false;
    };

    // Queues the draw of the graphic in `rect` (screen pixels); `pixelScale` is screen pixels per canvas
    // unit, for sizes given in canvas units (font size, sliced borders).
    virtual void Draw(const ScreenRect& rect, const DrawState& state, float pixelScale) const = 0;
    // Whether a screen point hits the graphic (its rectangle, by default).
    virtual bool HitTest(const ScreenRect& rect, glm::vec2 point) const { return rect.Contains(point); }
};

} // namespace engine
