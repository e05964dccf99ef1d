/*
 * Applies effects to unit records and abilities, and holds small helpers for prices, weighted
 * picks and pointer tests. Both effect rules end in ApplyMod, which changes one float in place and
 * leaves the choice of percentage base to its caller. The overload that takes a list of abilities
 * sends the effect through the record rule first and the ability rule second, and each rule drops
 * the types that belong to the other. CanHit builds a HitRule for a single question, and the
 * pointer tests hand a screen position to the event system.
 */
#include "Scripts/Utils/Utils.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <cmath>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/HitRule.h"
#include "engine/log/Debug.h"
#include "engine/text/Enum.h"

namespace {
void LogInvalidCase(EffectType type) {
    engine::Debug::LogError("Invalid case! " + engine::EnumToString(type));
}
} // namespace

void Utils::ApplyMod(float& current, const Modifier& mod, float baseValue) {
    switch (mod.type) {
    case ModifierType::Override:
        current = mod.value;
        break;
    case ModifierType::Percentage: {
        const float share = mod.value * baseValue;
        current = share + current;
        break;
    }
    case ModifierType::Flat:
        current = current + mod.value;
        break;
    default:
        engine::Debug::LogError("Invalid!");
        break;
    }
}

void Utils::ApplyEffect(UnitInfo& currentInfo, const Effect& effect, const UnitInfo& baseInfo) {
    const int32_t type = static_cast<int32_t>(effect.type);
    if (type > static_cast<int32_t>(EffectType::Capacity)) return;
    switch (effect.type) {
    case EffectType::PhysicalHit:
    case EffectType::MagicalHit:
        // With hp 120, maxHp 200 and a Percentage of 0.25, a hit gives -0.25 * 200 + 120 = 70. The
        // base is maxHp, so the share does not shrink as hp falls.
        ApplyMod(currentInfo.hp, -effect.mod, currentInfo.maxHp);
        break;
    case EffectType::Heal:
        ApplyMod(currentInfo.hp, effect.mod, currentInfo.maxHp);
        break;
    case EffectType::SpawnCap:
        ApplyMod(currentInfo.spawnCap, effect.mod, baseInfo.spawnCap);
        break;
    case EffectType::Capacity:
        ApplyMod(currentInfo.capacity, effect.mod, baseInfo.capacity);
        break;
    default:
        LogInvalidCase(effect.type);
        break;
    }
}

void Utils::ApplyEffect(UnitInfo& currentInfo, const std::vector<std::shared_ptr<Ability>>* abilities,
                        const Effect& effect, const UnitInfo& baseInfo) {
    ApplyEffect(currentInfo, effect, baseInfo);
    if (!abilities) return;
    for (size_t i = 0; i < abilities->size(); ++i)
        if (Ability* ability = (*abilities)[i].get()) ApplyEffect(*ability, effect);
}

void Utils::ApplyEffect(Ability& ability, Effect effect) {
    const int32_t type = static_cast<int32_t>(effect.type);
    if (type < static_cast<int32_t>(EffectType::AbilityPhysicalDamage)) return;
    // Rows pair up by index, so baseEffects must hold a row for each row of currentEffects, in the
    // same order. A base of 10 with Percentage 0.2 applied twice goes 10, 12, 14.
    for (size_t i = 0; i < ability.currentEffects.size(); ++i) {
        Effect& row = ability.currentEffects[i];
        if (effect.type == EffectType::AbilityMagicalDamage) {
            if (row.type == EffectType::MagicalHit)
                ApplyMod(row.mod.value, effect.mod, ability.baseEffects[i].mod.value);
        } else if (effect.type == EffectType::AbilityPhysicalDamage) {
            if (row.type == EffectType::PhysicalHit)
                ApplyMod(row.mod.value, effect.mod, ability.baseEffects[i].mod.value);
        } else {
            LogInvalidCase(effect.type);
        }
    }
}

bool Utils::CanHit(const EntityController& owner, const EntityController& target, const AbilityInfo& info) {
    return HitRule(info)(owner, target);
}

int Utils::RandomWeights(const std::vector<float>& weights) {
    double sum = 0.0;
    for (float weight : weights) sum += static_cast<double>(weight);
    const float total = static_cast<float>(sum);
    const float r = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Weights {1, 3} total 4: r = 0.5 picks index 0, while r = 1 fails 1 < 1 and picks index
        // 1. A zero weight leaves the running sum as it was, so its index is not picked.
        running = running + weights[i];
        if (r < running) return static_cast<int>(i);
    }
    return -1;
}

float Utils::GetRealCost(float baseValue, float multiPerLevel, float currentLevel) {
    // Base 100 with multiplier 1.5 costs 225 at level 2 and 337 at level 3, where 337.5 is
    // floored.
    const float factor = std::pow(multiPerLevel, currentLevel);
    const float price = factor * baseValue;
    return std::floor(price);
}

bool Utils::IsPointerOverUIObject() {
    std::vector<engine::Graphic*> results;
    engine::EventSystem::RaycastAll(engine::Input::mousePosition(), results);
    return !results.empty();
}

bool Utils::IsPointerOverUIObject(int fingerId) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& touch = engine::Input::GetTouch(i);
        // GetTouch takes a position in the current touch list, not a finger id, hence the search.
        if (touch.fingerId != fingerId) continue;
        std::vector<engine::Graphic*> results;
        engine::EventSystem::RaycastAll(touch.position, results);
        return !results.empty();
    }
    return false;
}
