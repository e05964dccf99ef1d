#pragma once
#include <vector>

#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Template.h"

class GameManager;

// The match HUD. This part holds the health-bar pool; the cards and the rest of the HUD build on it.
class IngameUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 400;

    engine::Ref<GameManager> gameManager;
    engine::Prefab<HealthBarUI> healthBarPrefab; // empty: bars are built in code (headless, tests)
    std::vector<engine::Ref<HealthBarUI>> currentHealthBars;
    engine::Ref<engine::Transform> healthBarHolder;

    template <class V>
    void Reflect(V& v) {
        v("healthBarPrefab", healthBarPrefab);
        v("currentHealthBars", currentHealthBars);
        v("healthBarHolder", healthBarHolder);
    }

    // Shows the HUD for a match (the match code fills this in).
    void Init(GameManager& gameManager);
    // Refreshes every unit card (the match code fills this in).
    void UpdateCardStatus();

    // The first free bar (activated), else a new one under the holder.
    HealthBarUI* GetHealthBar();
    void RecycleHealthBar(HealthBarUI& hp);
    void RecycleAllHealthBar();
    // Increases on every RecycleAllHealthBar: a unit that took its bar before the last return-all no longer
    // owns it.
    uint64_t recycleAllSerial() const { return recycleSerial; }

private:
    HealthBarUI* CreateHealthBar();
    uint64_t recycleSerial = 0;
};
