/*
 * Tracks the press state behind a widget's tint and gates clicks on IsInteractable.
 */
#include "engine/ui/Selectable.h"

namespace engine {

glm::vec4 Selectable::CurrentTint() const {
    if (!IsInteractable()) return colors.disabledColor;
    return pressed ? colors.pressedColor : colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed = true;
}

void Selectable::OnDisable() {
    // Without this, a widget disabled while held would come back with its pressed tint.
    pressed = false;
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine
