#pragma once
#include <string>
#include <vector>

#include "Scripts/Data/Enums.h"

// How an effect changes a value; a percentage is a fraction (0.1 is ten per cent).
struct Modifier {
    float value = 0.0f;
    ModifierType type = ModifierType::Flat;

    template <class V>
    void Reflect(V& v) {
        v("value", value);
        v("type", type);
    }
};

// Flips the value (0 becomes -0) and keeps the type: a hit applies the negation of its modifier to hp.
constexpr Modifier operator-(const Modifier& mod) {
    return Modifier{-mod.value, mod.type};
}

struct Effect {
    // In GameData.effects: the id of the ability that owns the row.
    std::string id;
    EffectType type = EffectType::PhysicalHit;
    Modifier mod;

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("type", type);
        v("mod", mod);
    }
};

// The effects of one boost level.
struct EffectList {
    std::vector<Effect> effects;

    template <class V>
    void Reflect(V& v) {
        v("effects", effects);
    }
};
