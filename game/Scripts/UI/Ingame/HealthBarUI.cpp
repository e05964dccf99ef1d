#include "Scripts/UI/Ingame/HealthBarUI.h"

#include <algorithm>

void HealthBarUI::Init(bool showIcon) {
    if (engine::GameObject* marker = icon.get()) marker->SetActive(showIcon);
    UpdateFill(1.0f);
}

void HealthBarUI::UpdateFill(float fill) {
    if (engine::GameObject* body = content.get()) body->SetActive(fill < 1.0f);
    // The fill image keeps its amount within [0, 1]; NaN reads as 0.
    fillAmount = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f;
}
