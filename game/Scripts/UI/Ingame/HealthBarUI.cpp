/*
 * Starting at fill 1 hides the frame, and the first UpdateFill below 1 brings it back.
 */
#include "Scripts/UI/Ingame/HealthBarUI.h"

void HealthBarUI::Init(bool showIcon) {
    if (engine::Image* marker = icon.get()) marker->gameObject()->SetActive(showIcon);
    UpdateFill(1.0f);
}

void HealthBarUI::UpdateFill(float fill) {
    if (engine::GameObject* body = content.get()) body->SetActive(fill < 1.0f);
    if (engine::Image* image = hpFill.get()) image->SetFillAmount(fill);
}
