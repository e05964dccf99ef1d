#pragma once
#include <string>
#include <vector>

#include "Scripts/Data/Enums.h"

// One ability. Its effect rows are the rows of GameData.effects whose id is this ability's id.
struct AbilityInfo {
    std::string id;
    std::string descId;
    TargetType targetType = TargetType::None;
    TargetPriority targetPriority = TargetPriority::Closest;
    SpawnPosition spawnPosition = SpawnPosition::Self;
    MoveType moveType = MoveType::None;
    HitboxType hitbox = HitboxType::SingleTarget;
    AbilityProperty property = AbilityProperty::None;
    float useRate = 0.0f; // uses per second of scaled time
    float instanceCount = 0.0f;
    float sequenceCount = 0.0f;
    float speed = 0.0f;
    float range = 0.0f;
    float sizeMulti = 0.0f;
    std::vector<std::string> animations; // clip names, played in turn
    std::string sfx;
    bool isAuto = false; // false: the player's units wait for the ability button

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("descId", descId);
        v("targetType", targetType);
        v("targetPriority", targetPriority);
        v("spawnPosition", spawnPosition);
        v("moveType", moveType);
        v("hitbox", hitbox);
        v("property", property);
        v("useRate", useRate);
        v("instanceCount", instanceCount);
        v("sequenceCount", sequenceCount);
        v("speed", speed);
        v("range", range);
        v("sizeMulti", sizeMulti);
        v("animations", animations);
        v("sfx", sfx);
        v("isAuto", isAuto);
    }
};
