#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;

struct PointerEventData {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};
};

// Interfaces a component implements to receive pointer events on its object. The event goes to the
// first object, from the graphic hit upwards through its parents, that has an enabled component with
// the interface; every such component of that object receives it, in component order.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Press-down as a component with callbacks, for code that would rather not implement the interface.
class PointerDownHandler : public Component, public IPointerDownHandler {
public:
    UiEvent<> onPointerDown;
    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
};

// Routes this frame's touches (the mouse is touch 0 on desktop) to widgets. It runs in the input phase,
// right after the input module has applied the frame's events:
// - Began: a raycast finds the topmost raycast-target graphic; its press-down handler gets the press
//   whether or not the widget is interactable (widgets check that themselves).
// - Ended: the press's object gets pointer-up; when the release is over the same clickable object that
//   took the press, that object gets a click.
// - A press that lands outside the selected widget (a focused input field) deselects it.
// Presses on widgets do not hide the touches from anything else: world gestures read Input as usual.
class EventSystem {
public:
    // Graphics under a screen point, topmost first.
    static void RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& hits);
    static Graphic* Raycast(glm::vec2 screenPoint);
    // Whether the finger (a current touch) is over a raycast-target widget; -1 asks about the mouse.
    static bool IsPointerOverUI(int fingerId = -1);

    static Selectable* currentSelected();
    static void SetSelected(Selectable* selectable);

    // The input-phase step.
    static void Process();
    // Plugs the event step into the input phase and the canvases into the renderer's overlays
    // (idempotent; the first canvas enabled does it).
    static void Install();
    // Forgets presses and the selection.
    static void Reset();
};

// The first object from `object` upwards with an enabled component of interface I; null when none.
template <class I>
GameObject* FindHandlerObject(GameObject* object) {
    for (; object;
         object = object->transform().parent() ? object->transform().parent()->gameObject() : nullptr)
        for (const auto& component : object->components())
            if (component->isActiveAndEnabled() && dynamic_cast<I*>(component.get())) return object;
    return nullptr;
}

// Calls every enabled component of interface I on the object, in component order; components that a
// call destroys or disables are skipped.
template <class I>
void ForEachHandler(GameObject& object, const std::function<void(I&)>& call) {
    std::vector<std::pair<Component*, LifeToken>> handlers;
    for (const auto& component : object.components())
        if (dynamic_cast<I*>(component.get())) handlers.emplace_back(component.get(), component->Life());
    for (auto& [component, life] : handlers)
        if (life && life->alive && component->isActiveAndEnabled()) call(*dynamic_cast<I*>(component));
}

} // namespace engine
