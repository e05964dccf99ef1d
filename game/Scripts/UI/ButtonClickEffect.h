#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

// Pulses the widget's scale when it is pressed: up to maxScale and back to 1 over `duration`, in real
// time, so it also plays while the match is paused or sped up.
class ButtonClickEffect : public engine::Component, public engine::IPointerDownHandler {
public:
    float maxScale = 1.2f;
    float duration = 0.2f;

    template <class V>
    void Reflect(V& v) {
        v("maxScale", maxScale);
        v("duration", duration);
    }

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    engine::Ref<engine::Selectable> selectable;
};
