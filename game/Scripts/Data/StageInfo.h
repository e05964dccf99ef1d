#pragma once
#include <string>
#include <vector>

#include "Scripts/Level/LevelMap.h"
#include "engine/reflect/Template.h"

// One campaign wave: `amount` groups of `unitId` for team 1, `time` seconds after the battle starts.
struct SpawnInfo {
    float time = 0.0f;
    std::string unitId;
    int amount = 0;
    float hpMulti = 0.0f;            // not read: waves spawn with the record's stats
    float abilityEffectMulti = 0.0f; // not read
    bool batch = false;              // true: a group is the record's spawnCount units

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("unitId", unitId);
        v("amount", amount);
        v("hpMulti", hpMulti);
        v("abilityEffectMulti", abilityEffectMulti);
        v("batch", batch);
    }
};

struct StageInfo {
    std::string id;
    std::string descId;
    engine::Prefab<LevelMap> levelMapPrefab;
    std::vector<SpawnInfo> waves;

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("descId", descId);
        v("levelMapPrefab", levelMapPrefab);
        v("waves", waves);
    }
};
