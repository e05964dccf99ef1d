/*
 * Builds the run-time state of one unit's ability, counts its cooldown down and releases its
 * instances. Construction copies the ability's record and its effect rows into a base and a
 * current set, so changes to the current set leave the base as it was. A release reads the current
 * record and currentTargets, gets each instance from the manager and hands it to Init together
 * with a shared handle to this ability.
 */
#include "Scripts/Ability/Ability.h"

#include <cmath>

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace {
const std::vector<Effect> kNoEffects;
}

Ability::Ability(EntityController* ownerUnit, AbilityInfo info, GameManager* manager)
    : Ability(ownerUnit, std::move(info), manager,
              manager && manager->data() ? manager->data()->effects : kNoEffects) {}

Ability::Ability(EntityController* ownerUnit, AbilityInfo info, GameManager* manager,
                 const std::vector<Effect>& effectTable) {
    owner.Reset(ownerUnit);
    // Copied before info is moved from, and set before TakeEffects, which matches rows by
    // baseInfo.id.
    baseInfo = info;
    currentInfo = std::move(info);
    TakeEffects(effectTable);
    gameManager.Reset(manager);
}

void Ability::TakeEffects(const std::vector<Effect>& effectTable) {
    baseEffects.clear();
    currentEffects.clear();
    for (const Effect& row : effectTable)
        if (row.id == baseInfo.id) baseEffects.push_back(row);
    // The same filter in the same order, so that row i of both lists is the same effect.
    for (const Effect& row : effectTable)
        if (row.id == baseInfo.id) currentEffects.push_back(row);
}

void Ability::OnUpdateCoolDown() {
    // With useRate 2 a timer of 1 reaches 0 after half a second; it is not clamped here and goes
    // on below zero.
    timer = timer - engine::Time::deltaTime() * currentInfo.useRate;
}

void Ability::SpawnInstance() {
    EntityController* unit = owner.get();
    GameManager* manager = gameManager.get();
    if (!unit || !manager) return;
    LevelMap* map = manager->currentMap.get();
    EntityController* playerBase = manager->currentBase.get();
    engine::Transform* mapParent = map ? map->transform() : nullptr;
    engine::Transform* baseParent = playerBase ? playerBase->transform() : nullptr;
    const bool multiTarget = Utils::Overlap(currentInfo.property, AbilityProperty::MultiTarget);
    const glm::quat rotation = unit->transform()->rotation();
    // Instances hold the ability by a shared handle; one made outside a shared handle cannot be held.
    const std::shared_ptr<Ability> self = weak_from_this().lock();
    if (!self) {
        engine::Debug::LogError("Ability " + baseInfo.id +
                                ": released without a shared owner; nothing spawned");
        return;
    }

    // One instance for each whole number below instanceCount (1.5 releases two), within the spawn limit.
    const int instances = GameManager::CountFromData(std::ceil(currentInfo.instanceCount));
    // Three instances with two targets: with MultiTarget, i = 2 is skipped; without it, all three
    // aim at the first target.
    for (int i = 0; i < instances; ++i) {
        EntityController* target = nullptr;
        if (multiTarget) {
            // Fewer targets than instances (the list is rebuilt every frame): an index without its target
            // releases nothing.
            if (static_cast<size_t>(i) >= currentTargets.size()) continue;
            target = currentTargets[static_cast<size_t>(i)];
        } else if (!currentTargets.empty()) {
            target = currentTargets.front();
        }
        glm::vec3 position;
        engine::Transform* parent = baseParent;
        switch (currentInfo.spawnPosition) {
        case SpawnPosition::TargetPosition:
            // Without a target there is no place to spawn. The other two positions can release
            // without one, and Init then aims the instance forward.
            if (!target) continue;
            position = target->transform()->position();
            break;
        case SpawnPosition::AttackPosition: {
            engine::GameObject* attack = unit->attackTrans.get();
            position = attack ? attack->transform().position() : unit->transform()->position();
            break;
        }
        case SpawnPosition::Self:
            position = unit->transform()->position();
            if (multiTarget) parent = mapParent;
            break;
        default:
            engine::Debug::LogError("Invalid default case");
            continue;
        }
        AbilityBehaviour* instance = manager->SpawnAbilityInstance(currentInfo, position, rotation, parent);
        // Init comes after the spawn because it records the instance's current position as the
        // start of its flight.
        if (instance) instance->Init(self, unit, target, manager);
    }
}
