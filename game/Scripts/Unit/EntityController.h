#pragma once
#include <memory>
#include <vector>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Data/Effect.h"
#include "Scripts/Data/UnitInfo.h"
#include "engine/core/Component.h"

// The component of every unit, base and resource node.
class EntityController : public engine::Component {
public:
    bool isResource = false; // a resource node: never acts, never takes damage, feeds gathering workers
    bool countToCap = false;
    UnitInfo baseInfo;    // the record of this life (set in the template on pre-placed objects)
    UnitInfo currentInfo; // baseInfo with the unit's effects, hits and heals
    int teamIndex = 0;    // 0 is the player
    std::vector<std::shared_ptr<Ability>> abilities;
    bool isDead = false;
    std::vector<Effect> currentEffects;
    float resourceCarried = 0.0f; // a worker's load, or a base's stored resource

    template <class V>
    void Reflect(V& v) {
        v("isResource", isResource);
        v("baseInfo", baseInfo);
        v("teamIndex", teamIndex);
    }
};
