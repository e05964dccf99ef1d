#pragma once
#include "Scripts/Data/UnitInfo.h"
#include "engine/core/Component.h"

// A unit card of the match HUD. Stand-in until the front end: the card's own copy of its unit record and
// its cooldown, which runs down here and which tap-to-spawn tests and restarts.
class IGCardUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 500;

    UnitInfo info;
    float remainCooldown = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("info", info);
        v("remainCooldown", remainCooldown);
    }

    void Update() override;
};
