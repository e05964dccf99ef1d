#pragma once
#include <memory>
#include <vector>

#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/Effect.h"
#include "engine/core/Ref.h"

class EntityController;
class GameManager;

// The run-time form of one ability of one unit. Shared by reference: the unit's list, the instances it
// released and the ability button hold the same object.
class Ability : public std::enable_shared_from_this<Ability> {
public:
    engine::Ref<EntityController> owner;
    AbilityInfo currentInfo;
    AbilityInfo baseInfo; // only its id is read (the instance pool matches by it)
    // Parallel rows of the ability's effects: the ability-damage rule changes currentEffects in place and
    // takes the percentage base from the same row of baseEffects, which never changes.
    std::vector<Effect> currentEffects;
    std::vector<Effect> baseEffects;
    float timer = 0.0f; // 1 after a use, lowered by frame time times useRate
    // The units the ability may act on this frame, in priority order. Rebuilt every frame by the owner; the
    // list object is reused so the per-frame step allocates nothing once warm.
    std::vector<EntityController*> currentTargets;
    engine::Ref<GameManager> gameManager;

    Ability() = default;
    // Effect rows are the rows of gameManager.gameData.effects with this ability's id (none without a manager
    // or data).
    Ability(EntityController* owner, AbilityInfo info, GameManager* gameManager);
    // The same, with the effect table given directly (tests and tools).
    Ability(EntityController* owner, AbilityInfo info, GameManager* gameManager,
            const std::vector<Effect>& effectTable);

    void OnUpdateCoolDown();
    // Releases the ability's instances now, aimed at currentTargets.
    void SpawnInstance();

private:
    void TakeEffects(const std::vector<Effect>& effectTable);
};
