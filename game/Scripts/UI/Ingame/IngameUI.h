#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Template.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class GameData;
class GameManager;
class IGCardUI;
class IGSkillUI;

// The match HUD: the unit cards, the ability buttons, the base's resource as a number and a sliding bar,
// camera pan and pinch, the free worker, the speed-up with its real-time budget, and the health-bar pool.
class IngameUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 400;

    std::vector<engine::Ref<IGCardUI>> units; // card i shows card slot i
    engine::Ref<engine::Button> btnAdsSpawn;  // the free worker
    engine::Ref<engine::Button> btnAdsTimeX2; // the speed-up
    engine::Ref<engine::Text> glyrBoostTimer;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Text> glyrRes;
    engine::Ref<engine::Image> resFill;
    glm::vec2 minPan{0.0f}; // x limits world x, y limits world z, relative to the rig's home
    glm::vec2 maxPan{0.0f};
    float maxZoom = 0.0f;
    float sensitivity = 1.0f;
    engine::Asset<GameData> gameData;
    engine::Prefab<IGSkillUI> skillUIPrefab;
    engine::Ref<engine::Transform> skillHolder;
    engine::Prefab<HealthBarUI> healthBarPrefab; // empty: bars are built in code (tests)
    std::vector<engine::Ref<HealthBarUI>> currentHealthBars;
    engine::Ref<engine::Transform> healthBarHolder;
    float lastFrameMagtitude = 0.0f; // pinch distance of the previous frame; 0: no pinch under way

    template <class V>
    void Reflect(V& v) {
        v("units", units);
        v("btnAdsSpawn", btnAdsSpawn);
        v("btnAdsTimeX2", btnAdsTimeX2);
        v("glyrBoostTimer", glyrBoostTimer);
        v("glyrRes", glyrRes);
        v("resFill", resFill);
        v("minPan", minPan);
        v("maxPan", maxPan);
        v("maxZoom", maxZoom);
        v("sensitivity", sensitivity);
        v("gameData", gameData);
        v("skillUIPrefab", skillUIPrefab);
        v("skillHolder", skillHolder);
        v("healthBarPrefab", healthBarPrefab);
        v("currentHealthBars", currentHealthBars);
        v("healthBarHolder", healthBarHolder);
        v("lastFrameMagtitude", lastFrameMagtitude);
    }

    // Shows the HUD for a match: free worker back, cards filled, ability buttons rebuilt, ticker started.
    void Init(GameManager& gameManager);
    // Refreshes every unit card in array order.
    void UpdateCardStatus();

    // The first free bar (activated), else a new one under the holder.
    HealthBarUI* GetHealthBar();
    void RecycleHealthBar(HealthBarUI& hp);
    void RecycleAllHealthBar();
    // Increases on every RecycleAllHealthBar: a unit that took its bar before the last return-all no longer
    // owns it.
    uint64_t recycleAllSerial() const { return recycleSerial; }

    float resourceBarFullWidth() const { return resMaxWidth; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    HealthBarUI* CreateHealthBar();
    void UpdateResource(GameManager& manager);
    void UpdateGestures(GameManager& manager);
    void OnFreeWorker();
    void OnSpeedUp();
    engine::Routine UpdatePerSecs(float interval);

    float resMaxWidth = 0.0f;
    uint64_t recycleSerial = 0;
};
