#pragma once
#include <functional>

#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// Visits a root canvas's active objects in drawing order: `enter` before an object's children, `leave`
// after them.
struct CanvasVisitor {
    std::function<void(const GameObject&, const UiNode&)> enter;
    std::function<void(const GameObject&, const UiNode&)> leave;
};
void WalkCanvas(const Canvas& canvas, const CanvasVisitor& visit);

} // namespace engine
