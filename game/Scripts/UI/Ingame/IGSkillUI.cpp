/*
 * Keeps one ability button in step with the match by looking up again, every frame, which player
 * unit would perform the ability. Update stores that unit together with a weak handle to its
 * ability, and sets the button's state and cooldown fill from them. OnPress reads the same pair
 * when a click arrives and tests it again before acting, because the pair dates from the last
 * Update.
 */
#include "Scripts/UI/Ingame/IGSkillUI.h"

#include <algorithm>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/UISprites.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"

namespace {

std::shared_ptr<Ability> FindAbility(const EntityController& unit, const std::string& id) {
    for (const auto& a : unit.abilities)
        if (a && a->currentInfo.id == id) return a;
    return nullptr;
}

// A live player unit, in the scene, that still owns `ability`.
bool StillUsable(const EntityController* unit, const std::shared_ptr<Ability>& ability) {
    if (!unit || !ability || unit->teamIndex != 0 || unit->isDead || !unit->gameObject()->activeInHierarchy())
        return false;
    // Compares object identity, not ids: a different ability object with the same id does not
    // count.
    return std::any_of(unit->abilities.begin(), unit->abilities.end(),
                       [&](const std::shared_ptr<Ability>& a) { return a == ability; });
}

} // namespace

void IGSkillUI::Init(const std::string& abilityId, GameManager& manager) {
    id = abilityId;
    gameManager.Reset(&manager);
    if (engine::Text* label = glyrName.get()) label->text = abilityId;
    if (engine::Image* image = icon.get(); image && manager.data())
        SetAtlasSprite(*image, manager.data()->iconAtlas, abilityId);
}

void IGSkillUI::Start() {
    if (engine::Button* button = btn.get()) button->onClick.AddListener([this] { OnPress(); });
}

void IGSkillUI::Update() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    EntityController* found = nullptr;
    for (const auto& entry : manager->currentUnits) {
        EntityController* u = entry.get();
        if (u && u->teamIndex == 0 && !u->isDead && u->gameObject()->activeInHierarchy() &&
            FindAbility(*u, id)) {
            found = u;
            break;
        }
    }
    // Stored even when null, so a press after the last owner is gone finds no unit.
    unit.Reset(found);
    engine::Button* button = btn.get();
    if (!found) {
        if (button) button->interactable = false;
        return;
    }
    const std::shared_ptr<Ability> current = FindAbility(*found, id);
    ability = current;
    // An ability whose property lacks NeedTarget passes with an empty target list.
    const bool targetOk = !current->currentTargets.empty() ||
                          !Utils::Overlap(current->currentInfo.property, AbilityProperty::NeedTarget);
    if (button) button->interactable = current->timer <= 0.0f && targetOk;
    // The raw timer is clamped, not divided by the cooldown's length: 3.0 shows a full image, 0.4
    // shows 0.4.
    if (engine::Image* image = fill.get()) image->SetFillAmount(std::clamp(current->timer, 0.0f, 1.0f));
}

void IGSkillUI::OnPress() {
    EntityController* u = unit.get();
    const std::shared_ptr<Ability> a = ability.lock();
    // The unit may have died or lost the ability since the last frame: then the press does nothing.
    if (!StillUsable(u, a)) return;
    u->UseAbility(*a);
}
