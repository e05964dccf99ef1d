#pragma once
#include <vector>

#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/Effect.h"

// The run-time form of one ability of one unit. Shared by reference: the unit's list, the instances it
// released and the ability button hold the same object.
class Ability {
public:
    AbilityInfo currentInfo;
    AbilityInfo baseInfo; // only its id is read (the instance pool matches by it)
    // Parallel rows of the ability's effects: the ability-damage rule changes currentEffects in place and
    // takes the percentage base from the same row of baseEffects, which never changes.
    std::vector<Effect> currentEffects;
    std::vector<Effect> baseEffects;
    float timer = 0.0f; // 1 after a use, lowered by frame time times useRate
};
