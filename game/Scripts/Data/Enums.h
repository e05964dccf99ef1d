#pragma once
#include <cstdint>

#include "engine/text/Enum.h"

// Enumerations of the game records. Values are stored as 32-bit signed integers; the member names are
// run-time text (the unit editor lists and parses them, error messages print them).
//
// UnitTag, TargetType and AbilityProperty are sets of flags: their values combine members with |, never
// set bit 31, and are tested with Utils::Overlap.

enum class UnitType : int32_t { Passive = 0, Aggressive = 1, Worker = 2, Base = 3 };
ENGINE_ENUM_NAMES(UnitType, {UnitType::Passive, "Passive"}, {UnitType::Aggressive, "Aggressive"},
                  {UnitType::Worker, "Worker"}, {UnitType::Base, "Base"})

// Only None has a name; the data gives the other bits their meaning (see content/gamedata.json).
enum class UnitTag : int32_t { None = 0 };
ENGINE_ENUM_NAMES(UnitTag, {UnitTag::None, "None"})
ENGINE_ENUM_FLAGS(UnitTag)

enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
ENGINE_ENUM_NAMES(Rarity, {Rarity::Common, "Common"}, {Rarity::Rare, "Rare"}, {Rarity::Epic, "Epic"},
                  {Rarity::Legendary, "Legendary"})

enum class TargetType : int32_t { None = 0, Enemy = 1, Allies = 2, Self = 4, Resource = 8 };
ENGINE_ENUM_NAMES(TargetType, {TargetType::None, "None"}, {TargetType::Enemy, "Enemy"},
                  {TargetType::Allies, "Allies"}, {TargetType::Self, "Self"},
                  {TargetType::Resource, "Resource"})
ENGINE_ENUM_FLAGS(TargetType)

enum class TargetPriority : int32_t { Closest = 0, Random = 1 };
ENGINE_ENUM_NAMES(TargetPriority, {TargetPriority::Closest, "Closest"}, {TargetPriority::Random, "Random"})

enum class SpawnPosition : int32_t { Self = 0, AttackPosition = 1, TargetPosition = 2 };
ENGINE_ENUM_NAMES(SpawnPosition, {SpawnPosition::Self, "Self"},
                  {SpawnPosition::AttackPosition, "AttackPosition"},
                  {SpawnPosition::TargetPosition, "TargetPosition"})

enum class MoveType : int32_t { None = 0, ToTarget = 1, Forward = 2, Arc = 3 };
ENGINE_ENUM_NAMES(MoveType, {MoveType::None, "None"}, {MoveType::ToTarget, "ToTarget"},
                  {MoveType::Forward, "Forward"}, {MoveType::Arc, "Arc"})

enum class HitboxType : int32_t { SingleTarget = 0, Collider = 1 };
ENGINE_ENUM_NAMES(HitboxType, {HitboxType::SingleTarget, "SingleTarget"}, {HitboxType::Collider, "Collider"})

enum class AbilityProperty : int32_t {
    None = 0,
    NeedTarget = 1,
    MultiTarget = 2,
    AOE = 4,
    StuckToEnviroment = 8,
    DestroyOnContact = 16,
    DestroyOnMaxRange = 32,
};
ENGINE_ENUM_NAMES(AbilityProperty, {AbilityProperty::None, "None"},
                  {AbilityProperty::NeedTarget, "NeedTarget"}, {AbilityProperty::MultiTarget, "MultiTarget"},
                  {AbilityProperty::AOE, "AOE"}, {AbilityProperty::StuckToEnviroment, "StuckToEnviroment"},
                  {AbilityProperty::DestroyOnContact, "DestroyOnContact"},
                  {AbilityProperty::DestroyOnMaxRange, "DestroyOnMaxRange"})
ENGINE_ENUM_FLAGS(AbilityProperty)

// Types 0..4 act on a unit record, 6 and 7 on the hit rows of the unit's own abilities, 5 on nothing.
enum class EffectType : int32_t {
    PhysicalHit = 0,
    MagicalHit = 1,
    Heal = 2,
    SpawnCap = 3,
    Capacity = 4,
    UnitInfoTerminator = 5,
    AbilityPhysicalDamage = 6,
    AbilityMagicalDamage = 7,
};
ENGINE_ENUM_NAMES(EffectType, {EffectType::PhysicalHit, "PhysicalHit"},
                  {EffectType::MagicalHit, "MagicalHit"}, {EffectType::Heal, "Heal"},
                  {EffectType::SpawnCap, "SpawnCap"}, {EffectType::Capacity, "Capacity"},
                  {EffectType::UnitInfoTerminator, "UnitInfoTerminator"},
                  {EffectType::AbilityPhysicalDamage, "AbilityPhysicalDamage"},
                  {EffectType::AbilityMagicalDamage, "AbilityMagicalDamage"})

enum class ModifierType : int32_t { Flat = 0, Percentage = 1, Override = 2 };
ENGINE_ENUM_NAMES(ModifierType, {ModifierType::Flat, "Flat"}, {ModifierType::Percentage, "Percentage"},
                  {ModifierType::Override, "Override"})

// Combining flags (the data and tests write sets such as Enemy | Resource).
template <class E>
concept GameFlagSet =
    std::is_same_v<E, UnitTag> || std::is_same_v<E, TargetType> || std::is_same_v<E, AbilityProperty>;

template <GameFlagSet E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
