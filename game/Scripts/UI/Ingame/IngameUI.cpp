// The health-bar pool of the HUD.
#include "Scripts/UI/Ingame/IngameUI.h"

#include "engine/core/GameObject.h"

HealthBarUI* IngameUI::GetHealthBar() {
    for (const engine::Ref<HealthBarUI>& entry : currentHealthBars) {
        HealthBarUI* bar = entry.get();
        if (!bar || bar->gameObject()->activeSelf()) continue;
        bar->gameObject()->SetActive(true);
        return bar;
    }
    HealthBarUI* bar = CreateHealthBar();
    if (bar) currentHealthBars.emplace_back(bar);
    return bar;
}

HealthBarUI* IngameUI::CreateHealthBar() {
    engine::Transform* holder = healthBarHolder.get();
    if (!holder) holder = transform();
    if (healthBarPrefab) return healthBarPrefab.Instantiate(holder);
    // No template (headless scenes, tests): a bar with its content and icon objects, built in code.
    engine::GameObject* root = engine::GameObject::Create("HealthBar", holder);
    auto* bar = root->AddComponent<HealthBarUI>();
    bar->content.Reset(engine::GameObject::Create("Content", &root->transform()));
    bar->icon.Reset(engine::GameObject::Create("Icon", &root->transform()));
    return bar;
}

void IngameUI::RecycleHealthBar(HealthBarUI& hp) {
    hp.gameObject()->SetActive(false);
}

void IngameUI::RecycleAllHealthBar() {
    ++recycleSerial;
    for (const engine::Ref<HealthBarUI>& entry : currentHealthBars)
        if (HealthBarUI* bar = entry.get()) RecycleHealthBar(*bar);
}
