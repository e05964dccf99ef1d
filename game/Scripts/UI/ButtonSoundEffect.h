#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

// Plays `clip` (by its asset name, through the audio manager) when the widget is pressed.
class ButtonSoundEffect : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Asset<engine::AudioClip> clip;

    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
    }

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;

private:
    engine::Ref<engine::Selectable> selectable;
};
