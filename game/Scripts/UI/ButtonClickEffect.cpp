/*
 * A press on an interactable widget queues two scale tweens, each taking half of duration: with
 * the defaults, 0.1 s up to 1.2 and 0.1 s back.
 */
#include "Scripts/UI/ButtonClickEffect.h"

#include "engine/core/GameObject.h"
#include "engine/time/TransformTweens.h"

void ButtonClickEffect::Awake() {
    selectable.Reset(gameObject()->GetComponent<engine::Selectable>());
}

// Without a Selectable on the same object, nothing plays.
void ButtonClickEffect::OnPointerDown(const engine::PointerEventData&) {
    engine::Selectable* widget = selectable.get();
    if (!widget || !widget->interactable) return;
    engine::Transform& t = gameObject()->transform();
    engine::Sequence& pulse = engine::Tweens::NewSequence();
    pulse.Append(engine::TransformTweens::Scale(t, glm::vec3(maxScale), duration / 2.0f))
        .Append(engine::TransformTweens::Scale(t, glm::vec3(1.0f), duration / 2.0f));
    pulse.AsTween().SetIgnoreTimeScale(true);
}
