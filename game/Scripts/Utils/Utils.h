#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/Effect.h"
#include "Scripts/Data/UnitInfo.h"
#include "engine/random/Random.h"

class Ability;
class EntityController;

// The rules of combat arithmetic and small shared helpers. All arithmetic is 32-bit float, in the order
// written (the build turns off fused multiply-add).
class Utils {
public:
    // Changes `current` by `mod`: Override sets it, Percentage adds mod.value times baseValue, Flat adds
    // mod.value. Any other modifier type logs "Invalid!" and leaves it.
    static void ApplyMod(float& current, const Modifier& mod, float baseValue);

    // The record rule. Hits (PhysicalHit, MagicalHit) apply the negated modifier to hp and heals the
    // modifier, both with currentInfo.maxHp as the percentage base; SpawnCap and Capacity take their base
    // from baseInfo, so repeated percentages do not compound. Types above Capacity change nothing, silently;
    // a negative type logs "Invalid case! " and its number. No clamping here. `baseInfo` may be
    // `currentInfo` itself: the base value is read before the change.
    static void ApplyEffect(UnitInfo& currentInfo, const Effect& effect, const UnitInfo& baseInfo);
    // The record rule, then the ability rule on every ability of `abilities` (may be null).
    static void ApplyEffect(UnitInfo& currentInfo, const std::vector<std::shared_ptr<Ability>>* abilities,
                            const Effect& effect, const UnitInfo& baseInfo);
    // The ability rule: AbilityPhysicalDamage changes the PhysicalHit rows of ability.currentEffects,
    // AbilityMagicalDamage the MagicalHit rows, with the same row of baseEffects as the percentage base.
    // Types below 6 are ignored; 8 and above log "Invalid case! " once per row. `effect` is a copy, so it
    // may come from the ability's own rows.
    static void ApplyEffect(Ability& ability, Effect effect);

    // Whether an ability described by `info`, used by `owner`, may act on `target`.
    static bool CanHit(const EntityController& owner, const EntityController& target,
                       const AbilityInfo& info);

    // Flag test: the two values share a set bit (compared as unsigned 32-bit; None never overlaps).
    template <class E>
    requires std::is_enum_v<E>
    static bool Overlap(E self, E flag) { return (ToBits(self) & ToBits(flag)) != 0u; }
    // Layer-mask test: bit (layer mod 32) of the mask.
    static bool Overlap(uint32_t layerMask, int layer) {
        return (layerMask & (1u << (static_cast<uint32_t>(layer) & 31u))) != 0u;
    }

    // Weighted random index: draws r in [0, total] and returns the first index whose running sum exceeds
    // r (strictly); -1 when none does (empty or all-zero weights, or r equal to the total).
    static int RandomWeights(const std::vector<float>& weights);

    // In-place Fisher-Yates from the end: n - 1 draws for n elements.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // Whether the pointer (the mouse position) is over a widget that takes presses, asked of the event
    // system's ray-cast.
    static bool IsPointerOverUIObject();
    // The same for a current touch, by finger id (false when no such touch).
    static bool IsPointerOverUIObject(int fingerId);

    // Stage-boost price of a level: floor(multiPerLevel ^ currentLevel * baseValue), all in float.
    static float GetRealCost(float baseValue, float multiPerLevel, float currentLevel);

private:
    template <class E>
    static uint32_t ToBits(E value) {
        // Two's-complement reinterpretation: a negative value masks rather than failing.
        return static_cast<uint32_t>(static_cast<std::underlying_type_t<E>>(value));
    }
};
