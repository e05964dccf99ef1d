#pragma once
#include "Scripts/Data/UnitInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class GameManager;

// A unit card of the match HUD: icon, localized name, price, count over cap and a radial cooldown. A
// toggle card selects its unit for tap-to-spawn; the button card (the worker) spawns at once and pays the
// worker price table.
class IGCardUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 500;

    UnitInfo info; // the card's own copy of the unit's record, with the stage's boosts applied
    engine::Ref<engine::LocalizedText> glyrName;
    engine::Ref<engine::Text> glyrCost;
    engine::Ref<engine::Text> glyrCount;  // optional
    engine::Ref<engine::Image> fillCount; // optional
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Toggle> toggle; // toggle cards
    engine::Ref<engine::Button> button; // the button card
    engine::Ref<engine::Image> remainCooldownFill;
    float remainCooldown = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("info", info);
        v("glyrName", glyrName);
        v("glyrCost", glyrCost);
        v("glyrCount", glyrCount);
        v("fillCount", fillCount);
        v("icon", icon);
        v("toggle", toggle);
        v("button", button);
        v("remainCooldownFill", remainCooldownFill);
        v("remainCooldown", remainCooldown);
        v("currentUnitCount", currentUnitCount);
    }

    void Init(GameManager& gameManager, const UnitInfo& info);
    void UpdateStatus();
    // The counted units of the last refresh.
    int unitCount() const { return currentUnitCount; }
    // The price now; a worker count past the end of the price table is not for sale (infinite price).
    float GetRealCost() const;
    // Under the cap and affordable at the last refresh.
    bool IsUsable() const;

    void Start() override;
    void Update() override;

private:
    void OnToggle(bool isOn);
    void OnButton();

    engine::Ref<GameManager> gameManager;
    int currentUnitCount = 0;
};
