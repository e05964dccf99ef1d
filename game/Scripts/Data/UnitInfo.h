#pragma once
#include <string>
#include <vector>

#include "Scripts/Data/Enums.h"

// One unit, base or resource-node type. A plain value: every unit, card and wave works on its own copy.
struct UnitInfo {
    std::string id;
    std::string descId;
    Rarity rarity = Rarity::Common;
    UnitType type = UnitType::Passive;
    UnitTag tag = UnitTag::None;
    float cost = 0.0f;
    float spawnCap = 0.0f; // 0: no cap
    float spawnCount = 0.0f;
    float spawnCooldown = 0.0f;
    std::string spawnSFX;
    float capacity = 0.0f; // a worker's load limit; a base's storage limit (0: unlimited)
    float hp = 0.0f;
    float maxHp = 0.0f;
    float moveSpeed = 0.0f;
    float detectRange = 0.0f;
    float sizeMulti = 0.0f;
    float abilityEffectMulti = 0.0f;
    float armor = 0.0f;
    float resistance = 0.0f;
    float drop = 0.0f;
    std::vector<std::string> abilities; // ability ids, keys of GameData.abilityInfoData

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("descId", descId);
        v("rarity", rarity);
        v("type", type);
        v("tag", tag);
        v("cost", cost);
        v("spawnCap", spawnCap);
        v("spawnCount", spawnCount);
        v("spawnCooldown", spawnCooldown);
        v("spawnSFX", spawnSFX);
        v("capacity", capacity);
        v("hp", hp);
        v("maxHp", maxHp);
        v("moveSpeed", moveSpeed);
        v("detectRange", detectRange);
        v("sizeMulti", sizeMulti);
        v("abilityEffectMulti", abilityEffectMulti);
        v("armor", armor);
        v("resistance", resistance);
        v("drop", drop);
        v("abilities", abilities);
    }
};
