#pragma once
#include "Scripts/Data/UnitInfo.h"
#include "engine/core/Component.h"

class GameManager;

// A unit card of the match HUD. Stand-in until the front end: the card's own copy of its unit record, its
// cooldown (run down here; tap-to-spawn tests and restarts it) and the count and usable state of the last
// refresh.
class IGCardUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 500;

    UnitInfo info;
    float remainCooldown = 0.0f;
    int currentUnitCount = 0; // the player's live units of this card that count toward its cap
    bool usable = false;      // under the cap and affordable at the last refresh

    template <class V>
    void Reflect(V& v) {
        v("info", info);
        v("remainCooldown", remainCooldown);
        v("currentUnitCount", currentUnitCount);
        v("usable", usable);
    }

    // The price now: the worker table entry at the count times the count for a worker, else info.cost.
    float GetRealCost(const GameManager& gameManager) const;
    // Counts the card's units, decides whether it is usable and drops the selection of a card that is not.
    void UpdateStatus(GameManager& gameManager);
    void Update() override;
};
