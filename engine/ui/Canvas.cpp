/*
 * Finds the enabled canvases, computes their pixel scale and draws their widgets. Canvases
 * register themselves in a shared list when enabled; DrawAll takes the sorted roots from it and
 * draws each one. Draw first walks the active objects to collect graphics and selectables, then
 * works out tints and hidden marks, and only then issues the draws. A canvas nested in an enabled
 * one is reached by the outer walk, so drawing it as a root as well would draw its widgets twice.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {
struct CanvasList {
    std::vector<Canvas*> enabled;
    uint64_t counter = 0;
};
CanvasList& Canvases() {
    static CanvasList list;
    return list;
}

void WalkObject(const GameObject& object, const UiNode& node, const CanvasVisitor& visit) {
    visit.enter(object, node);
    for (const Transform* child : object.transform().children()) {
        const GameObject& go = *child->gameObject();
        // Skipping an object here skips its whole subtree.
        if (!go.activeInHierarchy() || go.destroyed()) continue;
        WalkObject(go, node.Child(go), visit);
    }
    if (visit.leave) visit.leave(object, node);
}
} // namespace

glm::vec2 UiScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::ScaleFactorFor(CanvasScaleMode mode, glm::vec2 reference, float match, float constant,
                             glm::vec2 screen) {
    // The fallback to 1 also keeps size() from dividing by zero.
    if (mode == CanvasScaleMode::ConstantPixelSize) return constant > 0.0f ? constant : 1.0f;
    // Sizes of zero or less have no usable ratio or logarithm.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms makes opposite ratios cancel: with match 0.5, a screen twice as wide and
    // half as tall as the reference gives logs 1 and -1, so the factor is 1, where a plain average
    // would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(scaleMode, referenceResolution, matchWidthOrHeight, constantScaleFactor,
                          UiScreenSize());
}

glm::vec2 Canvas::size() const {
    return UiScreenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent so the canvas does not find itself. A disabled canvas above does not
    // count, so this one then acts as a root.
    for (const Transform* t = gameObject()->transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::OnEnable() {
    EventSystem::Install();
    // The counter only grows, so a canvas that is disabled and enabled again moves behind its
    // equals in sortingOrder and draws above them.
    enableOrder = ++Canvases().counter;
    Canvases().enabled.push_back(this);
}

void Canvas::OnDisable() {
    // The list holds plain pointers, so a canvas has to leave it before it is destroyed.
    std::erase(Canvases().enabled, this);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvases().enabled)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder < b->enableOrder;
    });
    return roots;
}

void WalkCanvas(const Canvas& canvas, const CanvasVisitor& visit) {
    const GameObject& root = *canvas.gameObject();
    // WalkObject tests children only, so the starting object is checked here.
    if (!root.activeInHierarchy()) return;
    WalkObject(root, RootNode(canvas), visit);
}

void Canvas::Draw() const {
    struct Item {
        const Graphic* graphic; // null: the caret of `field`
        const InputField* field;
        ScreenRect rect;
        float pixelScale;
    };
    std::vector<Item> items;
    std::vector<const Selectable*> selectables;
    CanvasVisitor visit;
    visit.enter = [&](const GameObject& object, const UiNode& node) {
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* g = dynamic_cast<const Graphic*>(component.get()))
                items.push_back({g, nullptr, node.ScreenRectPixels(), node.scale.y});
            else if (auto* s = dynamic_cast<const Selectable*>(component.get()))
                selectables.push_back(s);
        }
    };
    // Leaving comes after all children have been entered, so the caret is drawn over the field's
    // own content.
    visit.leave = [&](const GameObject& object, const UiNode& node) {
        if (auto* field = object.GetComponent<InputField>();
            field && field->isActiveAndEnabled() && field->isFocused())
            items.push_back({nullptr, field, {}, node.scale.y});
    };
    WalkCanvas(*this, visit);

    // Worked out before any drawing because a selectable may target a graphic that comes earlier
    // in the hierarchy than itself. Tints multiply when several selectables share one target, and
    // a toggle that is off hides its graphic whatever the tint.
    std::unordered_map<const Graphic*, Graphic::DrawState> states;
    for (const Selectable* s : selectables) {
        if (const Graphic* target = s->targetGraphic.get()) states[target].tint *= s->CurrentTint();
        if (auto* toggle = dynamic_cast<const Toggle*>(s); toggle && !toggle->isOn())
            if (const Graphic* check = toggle->graphic.get()) states[check].hidden = true;
    }
    const Graphic::DrawState plain;
    for (const Item& item : items) {
        if (!item.graphic) {
            item.field->DrawCaret(item.pixelScale);
            continue;
        }
        auto it = states.find(item.graphic);
        const Graphic::DrawState& state = it == states.end() ? plain : it->second;
        if (!state.hidden) item.graphic->Draw(item.rect, state, item.pixelScale);
    }
}

void Canvas::DrawAll() {
    for (const Canvas* canvas : RootCanvases()) canvas->Draw();
}

} // namespace engine
