/*
 * A press on an interactable widget plays the clip on the default effects source; with no
 * Selectable or no sound manager, it stays silent.
 */
#include "Scripts/UI/ButtonSoundEffect.h"

#include "Scripts/Manager/SoundManager.h"
#include "engine/core/GameObject.h"

void ButtonSoundEffect::Awake() {
    selectable.Reset(gameObject()->GetComponent<engine::Selectable>());
}

void ButtonSoundEffect::OnPointerDown(const engine::PointerEventData&) {
    engine::Selectable* widget = selectable.get();
    if (!widget || !widget->interactable) return;
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect(SoundManager::ClipName(clip));
}
