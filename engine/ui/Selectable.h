#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Tints a selectable puts on its target graphic.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void Reflect(V& v) {
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }
};

// A widget the player presses. `interactable` off keeps it from acting (no click, no value change) and
// tints its target graphic; press-down events still reach handlers on its object, which check the flag.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable and active.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed; }
    // The tint the target graphic gets now.
    glm::vec4 CurrentTint() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { pressed = false; }
    void OnDisable() override;

    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    template <class V>
    void ReflectSelectable(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("colors", colors);
    }

private:
    bool pressed = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    template <class V>
    void Reflect(V& v) {
        ReflectSelectable(v);
    }
    // A click invokes onClick only while the button is interactable.
    void OnPointerClick(const PointerEventData&) override;
};

} // namespace engine
