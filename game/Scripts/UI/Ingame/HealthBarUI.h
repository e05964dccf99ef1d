#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The health bar that floats over a unit. Until the user-interface widgets exist, the bar's rectangle is its
// anchored position and the fill image is its fill amount; both are plain fields the HUD will draw from.
class HealthBarUI : public engine::Component {
public:
    glm::vec2 anchoredPosition{0.0f};        // stands for rectTransform.anchoredPosition (pixels / scale)
    engine::Ref<engine::GameObject> content; // frame and fill: active only while the fraction is below 1
    float fillAmount = 1.0f;                 // stands for hpFill.fillAmount, kept within [0, 1]
    engine::Ref<engine::GameObject> icon;    // the marker of a base's bar

    template <class V>
    void Reflect(V& v) {
        v("anchoredPosition", anchoredPosition);
        v("content", content);
        v("fillAmount", fillAmount);
        v("icon", icon);
    }

    void Init(bool showIcon);
    void UpdateFill(float fill);
};
