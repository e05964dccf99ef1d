/*
 * Mirrors a toggle in two images: the state is drawn once at start, then again on each reported
 * change.
 */
#include "Scripts/UI/ToggleTransistion.h"

void ToggleTransistion::Start() {
    engine::Toggle* target = toggle.get();
    if (!target) return;
    Show(target->isOn());
    engine::Ref<ToggleTransistion> self(this);
    // The listener holds a Ref, tested before use, so a late call finds no component and does
    // nothing.
    target->onValueChanged.AddListener([self](bool value) {
        if (self) self->Show(value);
    });
}

void ToggleTransistion::Show(bool isOn) {
    const engine::Asset<engine::Sprite>& mark = isOn ? on : off;
    const engine::Asset<engine::Sprite>& back = isOn ? bgOn : bgOff;
    if (engine::Image* image = checkmark.get()) image->SetSprite(mark.shared(), mark.path());
    if (engine::Image* image = bg.get()) image->SetSprite(back.shared(), back.path());
}
