// Ability use and release.
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Unit/AnimatorEventReceiver.h"

void EntityController::UseAbility(Ability& ability) {
    // Held as a shared pointer, so the ability outlives a change of the unit's list until its
    // release event.
    currentAbility = ability.weak_from_this().lock();
    ability.timer = 1.0f;
    for (const auto& held : hideSpawnAbilities)
        if (engine::GameObject* object = held.get()) object->SetActive(true);

    const std::vector<std::string>& names = ability.currentInfo.animations;
    if (names.empty()) {
        PlayAnim(DefaultClip(currentState));
    } else {
        // The counter is shared by all abilities of the unit; past this ability's list it wraps round.
        const size_t count = names.size();
        // A counter left at 4 by a five-clip ability gives 4 % 3 = 1 in a list of three; the
        // counter then becomes 2.
        const size_t i = currentAnimIndex < 0 ? 0 : static_cast<size_t>(currentAnimIndex) % count;
        if (names[i].empty()) {
            PlayAnim(DefaultClip(currentState));
        } else {
            PlayAnim(names[i]);
            currentAnimIndex = static_cast<int>((i + 1) % count);
        }
    }
    SoundManager::Effect(audioSource.get(), ability.currentInfo.sfx);
}

// Runs when the clip reaches its release event: the held object with this index vanishes as the
// ability spawns its instance. An index outside the list hides nothing, yet the ability is still
// released.
void EntityController::OnAbilitySpawn(int intParam) {
    if (intParam >= 0 && static_cast<size_t>(intParam) < hideSpawnAbilities.size())
        if (engine::GameObject* object = hideSpawnAbilities[static_cast<size_t>(intParam)].get())
            object->SetActive(false);
    if (currentAbility) currentAbility->SpawnInstance();
}

void AnimatorEventReceiver::OnAbilitySpawn(int intParam) {
    if (EntityController* unit = owner.get()) unit->OnAbilitySpawn(intParam);
}

// Events with another function name are ignored.
void AnimatorEventReceiver::OnAnimationEvent(const std::string& function, int parameter) {
    if (function == "OnAbilitySpawn") OnAbilitySpawn(parameter);
}
