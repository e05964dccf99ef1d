/*
 * Turns each frame's touches into press, release and click calls on widgets, and passes typed text
 * to the focused input field. Process sends a beginning touch to Began, which stores a Press per
 * finger, and an ended or canceled one to Released, which uses that Press up. Targets come from a
 * raycast over the canvases in drawing order, then a search up through the parents. Presses and
 * the selection live in one shared state, held through Refs because handlers may destroy objects
 * between events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// What a finger hit when it went down. The two targets are looked up separately and can be
// different objects, such as a press-down handler inside a clickable parent.
struct Press {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    Ref<GameObject> downTarget;
    Ref<GameObject> clickTarget;
};
struct EventState {
    std::vector<Press> presses;
    Ref<Selectable> selected;
    bool installed = false;
};
EventState& State() {
    static EventState state;
    return state;
}

PointerEventData MakeData(const Touch& touch, glm::vec2 pressPosition) {
    PointerEventData data;
    data.fingerId = touch.fingerId;
    data.position = touch.position;
    data.pressPosition = pressPosition;
    return data;
}

void Began(const Touch& touch) {
    EventState& s = State();
    Graphic* hit = EventSystem::Raycast(touch.position);
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    Press press;
    press.fingerId = touch.fingerId;
    press.position = touch.position;
    press.downTarget.Reset(FindHandlerObject<IPointerDownHandler>(hitObject));
    press.clickTarget.Reset(FindHandlerObject<IPointerClickHandler>(hitObject));
    // Runs before the press handlers, so the old selection has ended by the time they are called.
    // Pressing the selected widget itself keeps it selected.
    if (Selectable* selected = s.selected.get()) {
        GameObject* own = selected->gameObject();
        if (press.downTarget.get() != own && press.clickTarget.get() != own)
            EventSystem::SetSelected(nullptr);
    }
    // Keeps at most one press per finger, so Released can stop at the first match.
    std::erase_if(s.presses, [&](const Press& p) { return p.fingerId == touch.fingerId; });
    s.presses.push_back(press);
    if (GameObject* target = press.downTarget.get()) {
        const PointerEventData data = MakeData(touch, touch.position);
        ForEachHandler<IPointerDownHandler>(*target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void Released(const Touch& touch) {
    EventState& s = State();
    auto it = std::find_if(s.presses.begin(), s.presses.end(),
                           [&](const Press& p) { return p.fingerId == touch.fingerId; });
    if (it == s.presses.end()) return;
    // Copied and erased before any handler runs: a handler may change `presses`, for instance
    // through Reset, which would invalidate the iterator.
    const Press press = *it;
    s.presses.erase(it);
    const PointerEventData data = MakeData(touch, press.position);
    // Pointer-up goes to the object that took the press-down, wherever the finger is now.
    if (GameObject* target = press.downTarget.get())
        ForEachHandler<IPointerUpHandler>(*target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A canceled touch gets its pointer-up but no click.
    if (touch.phase != TouchPhase::Ended) return;
    GameObject* clickTarget = press.clickTarget.get();
    if (!clickTarget) return;
    // A second raycast, at the release point. The handler objects are compared and not the
    // graphics, so pressing a button's label and releasing on its background still clicks.
    Graphic* hit = EventSystem::Raycast(touch.position);
    if (FindHandlerObject<IPointerClickHandler>(hit ? hit->gameObject() : nullptr) != clickTarget) return;
    ForEachHandler<IPointerClickHandler>(*clickTarget,
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}
} // namespace

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    CanvasVisitor visit;
    visit.enter = [&](const GameObject& object, const UiNode& node) {
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (graphic->HitTest(node.ScreenRectPixels(), screenPoint)) hits.push_back(graphic);
        }
    };
    for (const Canvas* canvas : Canvas::RootCanvases()) WalkCanvas(*canvas, visit);
    // The walk collects hits in drawing order, where later ones lie on top; reversed, the topmost
    // comes first.
    std::reverse(hits.begin(), hits.end());
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) {
    // Kept between calls to reuse its storage; RaycastAll clears it first.
    static std::vector<Graphic*> hits;
    RaycastAll(screenPoint, hits);
    return hits.empty() ? nullptr : hits.front();
}

// A negative id tests the mouse position; an id that matches no current touch gives false.
bool EventSystem::IsPointerOverUI(int fingerId) {
    if (fingerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (touch.fingerId == fingerId) return Raycast(touch.position) != nullptr;
    }
    return false;
}

Selectable* EventSystem::currentSelected() {
    return State().selected.get();
}

void EventSystem::SetSelected(Selectable* selectable) {
    EventState& s = State();
    Selectable* previous = s.selected.get();
    if (previous == selectable) return;
    // Stored before the callbacks, so currentSelected already gives the new widget inside
    // OnDeselect. OnDeselect may itself select something else, hence the second check before
    // OnSelect.
    s.selected.Reset(selectable);
    if (previous) previous->OnDeselect();
    if (selectable && s.selected.get() == selectable) selectable->OnSelect();
}

void EventSystem::Process() {
    EventState& s = State();
    // Presses of fingers that are gone without an end (input was reset) are forgotten.
    std::erase_if(s.presses, [](const Press& p) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == p.fingerId) return false;
        return true;
    });
    // Copies: handlers may touch the input state.
    std::vector<Touch> touches;
    for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began)
            Began(touch);
        else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            Released(touch);
    }
    // Comes after the touches, so a field focused by a click in this frame also gets this frame's
    // text. The text is taken from Input only when a focused field is there to use it.
    if (auto* field = dynamic_cast<InputField*>(s.selected.get()); field && field->isFocused()) {
        const TextInput typed = Input::TakeTextInput();
        if (!typed.empty()) field->ProcessTextInput(typed);
    }
}

void EventSystem::Install() {
    EventState& s = State();
    if (s.installed) return;
    s.installed = true;
    // The input module hooks itself into the input phase on first use (the app sets the screen size at
    // start-up, tests reset it), so this step runs after it and sees the frame's touches.
    FrameHooks::Set(FramePhase::Input, "ui-events", &EventSystem::Process);
    // Headless, the 2D layer is dropped undrawn: walking every widget there would be work for nothing.
    Renderer::AddOverlay("ui", [] {
        if (!Renderer::IsHeadless()) Canvas::DrawAll();
    });
}

// Runs no callbacks, and leaves `installed` set so that the hooks are not added again.
void EventSystem::Reset() {
    State().presses.clear();
    State().selected.Reset();
}

} // namespace engine
