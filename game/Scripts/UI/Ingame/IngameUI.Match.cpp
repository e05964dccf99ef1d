// The HUD's match entry, card refresh, resource number and bar, free worker and speed-up.
#include <cmath>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IGSkillUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/log/Debug.h"
#include "engine/text/NumberText.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

// Accepts null, so callers can pass an unset reference straight in.
engine::RectTransform* RectOf(const engine::Component* widget) {
    return widget ? widget->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

} // namespace

void IngameUI::Awake() {
    // The fill sits inside its parent frame with its anchored x as the margin on either side.
    engine::RectTransform* fill = RectOf(resFill.get());
    engine::Transform* parent = fill ? fill->transform()->parent() : nullptr;
    engine::RectTransform* frame =
        parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // A frame 200 wide with the fill at x 5 gives a full width of 190. If either rectangle is
    // missing, resMaxWidth keeps its 0 and UpdateResource holds the bar at zero width.
    if (fill && frame) resMaxWidth = frame->sizeDelta.x - 2.0f * fill->anchoredPosition.x;
}

void IngameUI::Start() {
    if (engine::Button* button = btnAdsSpawn.get()) button->onClick.AddListener([this] { OnFreeWorker(); });
    if (engine::Button* button = btnAdsTimeX2.get()) button->onClick.AddListener([this] { OnSpeedUp(); });
}

void IngameUI::Init(GameManager& manager) {
    gameObject()->SetActive(true);
    // OnFreeWorker switches this button off after its spawn; entering a match allows it again.
    if (engine::Button* button = btnAdsSpawn.get()) button->interactable = true;
    gameManager.Reset(&manager);
    const GameData* gd = manager.data();
    const auto& slots = UserData::equippededUnits;
    for (size_t i = 0; i < units.size(); ++i) {
        IGCardUI* card = units[i].get();
        if (!card) continue;
        const UnitInfo* record = nullptr;
        // The saved slots may be fewer than the cards or hold an empty entry; both cases, like an
        // id the data does not know, leave the record null.
        if (gd && i < slots.size() && slots[i]) record = gd->unitInfoData.Find(*slots[i]);
        if (!record) {
            // A slot without a unit shows no card rather than a card for nothing.
            engine::Debug::LogError("IngameUI: card slot " + std::to_string(i) + " has no unit record");
            card->gameObject()->SetActive(false);
            continue;
        }
        card->gameObject()->SetActive(true);
        card->Init(manager, *record);
    }
    if (engine::Transform* holder = skillHolder.get()) {
        // Walks a copy of the child list, so destroying a child cannot disturb the iteration.
        const std::vector<engine::Transform*> old = holder->children();
        for (engine::Transform* child : old) engine::GameObject::Destroy(child->gameObject());
        const GameData* own = gameData.get();
        for (const auto& entry : units) {
            const IGCardUI* card = entry.get();
            // Cards hidden above for want of a record are skipped, since this Init gave them no
            // unit.
            if (!card || !own || !card->gameObject()->activeSelf()) continue;
            for (const std::string& id : card->info.abilities) {
                const AbilityInfo* ability = own->abilityInfoData.Find(id);
                // Each card gets at most one button, for its first known ability that is not
                // automatic: with an automatic one followed by manual A and manual B, only A is
                // shown.
                if (!ability || ability->isAuto) continue;
                if (IGSkillUI* button = skillUIPrefab.Instantiate(holder)) button->Init(id, manager);
                break;
            }
        }
    }
    StartRoutine(UpdatePerSecs(1.0f));
}

void IngameUI::UpdateCardStatus() {
    for (const auto& entry : units)
        if (IGCardUI* card = entry.get(); card && card->gameObject()->activeSelf()) card->UpdateStatus();
}

void IngameUI::Update() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    UpdateResource(*manager);
    UpdateGestures(*manager);
}

void IngameUI::UpdateResource(GameManager& manager) {
    const EntityController* base = manager.currentBase.get();
    if (!base) return;
    if (engine::Text* label = glyrRes.get()) label->text = engine::FloatToString(base->resourceCarried);
    engine::RectTransform* fill = RectOf(resFill.get());
    if (!fill) return;
    const float capacity = base->currentInfo.capacity;
    const float resource = base->resourceCarried;
    // A base without a storage limit shows a full bar while it holds anything; the target never leaves
    // the frame (NaN reads as empty).
    float target =
        capacity > 0.0f ? resource / capacity * resMaxWidth : (resource > 0.0f ? resMaxWidth : 0.0f);
    // Written as a negated comparison because comparisons with NaN are false: a plain test for
    // target <= 0 would let NaN through to the width.
    if (!(target > 0.0f)) target = 0.0f;
    if (target > resMaxWidth) target = resMaxWidth;
    const float current = fill->sizeDelta.x;
    // The bar slides at one full width per second: with a width of 190 and a frame of 0.02 s the
    // step is 3.8, so a bar at 100 heading for 150 moves to 103.8.
    const float step = resMaxWidth * engine::Time::deltaTime();
    float width;
    // Within one step the bar lands exactly on the target; otherwise it would keep overshooting
    // back and forth around it.
    if (std::fabs(target - current) <= step)
        width = target;
    else
        width = target - current >= 0.0f ? current + step : current - step;
    // The width is clamped as well as the target, because the starting width comes from the layout
    // and may lie outside the frame.
    if (!(width > 0.0f)) width = 0.0f;
    if (width > resMaxWidth) width = resMaxWidth;
    fill->sizeDelta.x = width;
}

void IngameUI::OnFreeWorker() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    for (const auto& entry : units) {
        const IGCardUI* card = entry.get();
        // The first worker card decides which unit is spawned, and the loop ends there.
        if (!card || card->info.type != UnitType::Worker) continue;
        const EntityController* base = manager->currentBase.get();
        // Without a base nothing is spawned and the button stays usable for a later press.
        if (!base) return;
        manager->SpawnUnits(card->info.id, 0, 1, base->transform()->position() + glm::vec3(0, 0, 2),
                            glm::vec3(0.0f), 1.0f, 1.0f, false);
        if (engine::Button* button = btnAdsSpawn.get()) button->interactable = false;
        return;
    }
}

void IngameUI::OnSpeedUp() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    // Refilled only once spent, so a press halfway through keeps the time that is left. A boost
    // started on an empty budget would be switched off by the next pass of UpdatePerSecs.
    if (UserData::remainBoostTime <= 0.0f) UserData::remainBoostTime = manager->maxBoostTime;
    manager->SetBoostTime(!manager->isBoostTime);
}

// Endless ticker that shows the budget first and subtracts afterwards. With 3 seconds left and an
// interval of 1, the passes show 3, 2 and 1; the fourth finds 0, hides the label and ends the
// boost.
engine::Routine IngameUI::UpdatePerSecs(float interval) {
    for (;;) {
        // Resolved anew on each pass: a raw pointer kept across the wait could outlive its object.
        GameManager* manager = gameManager.get();
        engine::Text* label = glyrBoostTimer.get();
        if (UserData::remainBoostTime <= 0.0f) {
            if (manager) manager->SetBoostTime(false);
            if (label) label->gameObject()->SetActive(false);
        } else {
            if (label) {
                label->gameObject()->SetActive(true);
                label->text = engine::FloatToString(UserData::remainBoostTime);
            }
            UserData::remainBoostTime -= interval;
        }
        // Waits in real time, so a changed game speed does not stretch or shorten the countdown.
        co_await engine::WaitForSecondsRealtime{interval};
    }
}

void IngameUI::OnDisable() {
    // The speed-up must not outlast the HUD that controls it; the remaining budget is left as it
    // is.
    if (GameManager* manager = gameManager.get()) manager->SetBoostTime(false);
}
