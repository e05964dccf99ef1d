// The health-bar pool of the HUD.
#include "Scripts/UI/Ingame/IngameUI.h"

#include "engine/core/GameObject.h"

// The active flag is the pool's only record of use: an inactive bar is free, and handing it out
// means activating it. Returns null only when a new bar cannot be created.
HealthBarUI* IngameUI::GetHealthBar() {
    for (const engine::Ref<HealthBarUI>& entry : currentHealthBars) {
        HealthBarUI* bar = entry.get();
        if (!bar || bar->gameObject()->activeSelf()) continue;
        bar->gameObject()->SetActive(true);
        return bar;
    }
    HealthBarUI* bar = CreateHealthBar();
    if (!bar) return nullptr;
    // A template saved inactive would otherwise hand out a bar that counts as free.
    bar->gameObject()->SetActive(true);
    // Recycling leaves bars in this list, so it grows to the largest number in use at once.
    currentHealthBars.emplace_back(bar);
    return bar;
}

HealthBarUI* IngameUI::CreateHealthBar() {
    engine::Transform* holder = healthBarHolder.get();
    if (!holder) holder = transform();
    if (healthBarPrefab) return healthBarPrefab.Instantiate(holder);
    // No template (small test scenes): a plain bar with its rectangle, fill and icon, built in code.
    engine::GameObject* root = engine::GameObject::Create("HealthBar", holder);
    auto* bar = root->AddComponent<HealthBarUI>();
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->sizeDelta = glm::vec2(60.0f, 8.0f);
    bar->rectTransform.Reset(rect);
    // Content holds the fill alone, while the icon hangs on the root: switching Content off would
    // leave the icon visible.
    engine::GameObject* content = engine::GameObject::Create("Content", &root->transform());
    bar->content.Reset(content);
    engine::GameObject* fill = engine::GameObject::Create("Fill", &content->transform());
    auto* image = fill->AddComponent<engine::Image>();
    image->imageType = engine::ImageType::Filled;
    // The images take no raycasts, so bars drawn over other widgets do not intercept presses.
    image->raycastTarget = false;
    bar->hpFill.Reset(image);
    engine::GameObject* icon = engine::GameObject::Create("Icon", &root->transform());
    auto* marker = icon->AddComponent<engine::Image>();
    marker->raycastTarget = false;
    bar->icon.Reset(marker);
    return bar;
}

void IngameUI::RecycleHealthBar(HealthBarUI& hp) {
    // Deactivating is what returns the bar; GetHealthBar may hand it to another unit straight
    // away.
    hp.gameObject()->SetActive(false);
}

void IngameUI::RecycleAllHealthBar() {
    // Without the new serial, a unit still holding an old bar could recycle it after GetHealthBar
    // had given it to someone else.
    ++recycleSerial;
    for (const engine::Ref<HealthBarUI>& entry : currentHealthBars)
        if (HealthBarUI* bar = entry.get()) RecycleHealthBar(*bar);
}
