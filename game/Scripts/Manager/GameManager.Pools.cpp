/*
 * Creates units and ability instances, reusing inactive ones where it can. SpawnUnits scatters a
 * group and calls SpawnUnitInternal for each member, which revives a match from currentUnits or
 * instantiates a template and adds it to that list. currentUnits is thus both the roster that
 * battle code walks and the unit pool, so entries stay in it after death. Ability instances follow
 * the same pattern in currentAbilityInstances.
 */
#include <algorithm>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Pool.h"
#include "engine/log/Debug.h"
#include "engine/random/Random.h"

// Returns the units that were placed, which can be fewer than asked for, or none. An unknown id is
// logged and gives an empty list.
std::vector<EntityController*> GameManager::SpawnUnits(const std::string& id, int teamIndex, int count,
                                                       glm::vec3 originalPos, glm::vec3 extents,
                                                       float hpScale, float abilityScale, bool countToCap) {
    std::vector<EntityController*> spawned;
    GameData* gd = data();
    const UnitInfo* record = gd ? gd->unitInfoData.Find(id) : nullptr;
    if (!record) {
        engine::Debug::LogError("GameManager: cannot spawn unknown unit id \"" + id + "\"");
        return spawned;
    }
    // Plays once per call rather than once per unit, and only for team 0.
    if (teamIndex == 0)
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect(record->spawnSFX);
    // Caps the group; a zero or negative count, which CountFromData can return, makes the loop
    // spawn nothing.
    count = std::min(count, maxSpawnCount);
    for (int i = 0; i < count; ++i) {
        // The extents are half sizes: a centre x of 10 with extent 2 gives 8 to 12. Height is not
        // varied, and zero extents put the units on the centre itself.
        const float dx = engine::Random::Range(-extents.x, extents.x);
        const float dz = engine::Random::Range(-extents.z, extents.z);
        EntityController* unit =
            SpawnUnitInternal(id, teamIndex, glm::vec3(originalPos.x + dx, originalPos.y, originalPos.z + dz),
                              hpScale, abilityScale, countToCap);
        if (!unit) break; // the template is missing or bad (logged); the other units would fail the same way
        spawned.push_back(unit);
    }
    return spawned;
}

EntityController* GameManager::SpawnUnitInternal(const std::string& id, int teamIndex, glm::vec3 originalPos,
                                                 float hpScale, float abilityScale, bool countToCap) {
    GameData* gd = data();
    const UnitInfo* table = gd ? gd->unitInfoData.Find(id) : nullptr;
    if (!table) {
        engine::Debug::LogError("GameManager: cannot spawn unknown unit id \"" + id + "\"");
        return nullptr;
    }
    EntityController* unit = nullptr;
    for (const auto& entry : currentUnits) {
        EntityController* candidate = entry.get();
        // The test is on activeSelf and not on isDead, because a dying unit stays active until its
        // death routine hides it.
        if (candidate && !candidate->gameObject()->activeSelf() && candidate->baseInfo.id == id) {
            unit = candidate;
            break;
        }
    }
    if (unit) {
        unit->isDead = false;
        unit->gameObject()->SetActive(true);
        // A reused unit still stands where it was last left, so it has to be moved before Init and
        // StartBattle run.
        unit->transform()->SetPosition(originalPos);
    } else {
        const engine::Prefab<EntityController>* prefab = gd->unitControllerData.Find(id);
        if (!prefab || !*prefab) {
            engine::Debug::LogError("GameManager: unit id \"" + id +
                                    "\" has no template in unitControllerData");
            return nullptr;
        }
        LevelMap* map = currentMap.get();
        unit = prefab->Instantiate(originalPos, glm::quat(1, 0, 0, 0), map ? map->transform() : nullptr);
        if (!unit) {
            engine::Debug::LogError("GameManager: template \"" + prefab->path() +
                                    "\" has no EntityController");
            return nullptr;
        }
        // Registers the new unit so that targeting, map resets and later reuse can find it.
        currentUnits.emplace_back(unit);
    }
    // Works on a copy so that the scales do not touch the shared table. With maxHp 100 and hpScale
    // 1.5, both hp and maxHp become 150; the table's own hp value is not used.
    UnitInfo record = *table;
    record.hp = table->maxHp * hpScale;
    record.maxHp = table->maxHp * hpScale;
    record.abilityEffectMulti = table->abilityEffectMulti * abilityScale;
    unit->Init(record, teamIndex, *this, countToCap);
    // Units that join later get no resource node here; the round robin hand-out happens only when
    // the battle starts.
    unit->StartBattle(teamIndex, nullptr);
    GameTrace::Spawn(id, teamIndex, unit->transform()->position());
    return unit;
}

AbilityBehaviour* GameManager::SpawnAbilityInstance(const AbilityInfo& info, glm::vec3 position,
                                                    glm::quat rotation, engine::Transform* parent) {
    // Instances are pooled by the id of the ability that last released them.
    if (AbilityBehaviour* reused = Pool::Reuse(
            currentAbilityInstances, position, rotation, parent, [&](const AbilityBehaviour& instance) {
                // An instance with no ability set never matches and so is not reused.
                return instance.ability && instance.ability->baseInfo.id == info.id;
            }))
        return reused;
    GameData* gd = data();
    const engine::Prefab<AbilityBehaviour>* prefab = gd ? gd->abilityBehaviourData.Find(info.id) : nullptr;
    if (!prefab || !*prefab) {
        engine::Debug::LogError("GameManager: ability \"" + info.id + "\" has no instance template");
        return nullptr;
    }
    AbilityBehaviour* created = prefab->Instantiate(position, rotation, parent);
    if (!created) {
        engine::Debug::LogError("GameManager: template \"" + prefab->path() + "\" has no AbilityBehaviour");
        return nullptr;
    }
    // Listed so that ResetMap can switch it off and a later call can reuse it.
    currentAbilityInstances.emplace_back(created);
    return created;
}

engine::Routine GameManager::PutBackObject(engine::GameObject* go, engine::Transform* /*parent*/) {
    engine::Ref<engine::GameObject> object(go);
    co_await engine::NextFrame{};
    // An object that was activated again during the waited frame keeps its parent; one destroyed
    // in that time is skipped through the Ref.
    if (engine::GameObject* target = object.get(); target && !target->activeSelf())
        target->transform().SetParent(nullptr, true);
}

// Defers the detaching to a routine, so the hierarchy is left unchanged during the current call.
void GameManager::SetParentNextFrame(engine::GameObject* go, engine::Transform* parent) {
    StartRoutine(PutBackObject(go, parent));
}

// Gives a snapshot: later spawns and deaths do not alter the returned list. Only team and isDead
// are tested, so bases and resource nodes of other teams count too.
std::vector<EntityController*> GameManager::GetEnemyUnits(int index) {
    std::vector<EntityController*> enemies;
    for (const auto& entry : currentUnits)
        if (EntityController* unit = entry.get(); unit && unit->teamIndex != index && !unit->isDead)
            enemies.push_back(unit);
    return enemies;
}
