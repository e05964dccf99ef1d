#pragma once
#include <string>
#include <vector>

#include "Scripts/Data/Effect.h"
#include "Scripts/Data/Enums.h"

// One stage boost, found by its key in GameData.buffData. Only effectsOfLevel[0] is used: a level raises
// each of its effect values by StageBuff.effectAddedPerLevel times the level.
struct BuffInfo {
    std::string id;
    UnitTag targetTag = UnitTag::None;
    std::vector<std::string> additionalTargets; // unit ids boosted whatever their tag
    float upgradeCost = 0.0f;
    std::vector<EffectList> effectsOfLevel;

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("targetTag", targetTag);
        v("additionalTargets", additionalTargets);
        v("upgradeCost", upgradeCost);
        v("effectsOfLevel", effectsOfLevel);
    }
};

// Pricing and level bonus of boost slot k, shared by every stage.
struct StageBuff {
    std::string id; // the boost placed in slot k when progress is first created
    float costMultiPerLevel = 0.0f;
    float effectAddedPerLevel = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("costMultiPerLevel", costMultiPerLevel);
        v("effectAddedPerLevel", effectAddedPerLevel);
    }
};
