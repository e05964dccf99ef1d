/*
 * Plays the game the way a person would: it reads the live game objects to see what is on screen
 * and acts by sending clicks and taps as small scripts through Act. Methods that need the
 * GameManager fetch it on the spot and do nothing, or report nothing, while it is missing. Several
 * actions take more than one frame, so StepToStage and Spawn return false after an intermediate
 * click and expect to be called again later. The random generator is used only to choose where a
 * tap lands.
 */
#include "PlayerInput.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Scripts/Data/UserData.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

// Taps land in the middle part of a marker's rectangle, as a finger aiming at the marker would.
constexpr float kTapSpread = 0.7f;
// Tries to find a point of the area that no widget covers.
constexpr int kTapTries = 8;

// Also false for an empty reference or a button hidden through one of its parents.
bool Interactable(const engine::Ref<engine::Button>& button) {
    const engine::Button* b = button.get();
    return b && b->interactable && b->gameObject()->activeInHierarchy();
}

} // namespace

// Runs one JSON step as a script of its own. Infinity as the time makes the step due whatever the
// clock says. True means that the script loaded and ran, not that the game did what was hoped for.
bool PlayerInput::Act(const std::string& json) {
    engine::Script script;
    std::string error;
    if (!script.LoadText(json, "playtest", error) ||
        !script.RunDue(std::numeric_limits<double>::infinity(), error)) {
        std::fprintf(stderr, "playtest: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The path is put into the JSON unescaped, so it must not contain quotes or backslashes.
bool PlayerInput::Click(const std::string& path) {
    return Act("{\"t\":0,\"do\":\"click\",\"path\":\"" + path + "\"}");
}

// Searched again on each call, so no pointer is kept across a scene change. The callers check for
// null.
GameManager* PlayerInput::Manager() const {
    return engine::World::Get().FindObjectOfType<GameManager>(true);
}

float PlayerInput::Resource() const {
    GameManager* manager = Manager();
    const EntityController* base = manager ? manager->currentBase.get() : nullptr;
    return base ? base->resourceCarried : 0.0f;
}

// Lists the cards that are visible and hold a unit, as a snapshot of this moment.
std::vector<CardView> PlayerInput::Cards() const {
    std::vector<CardView> views;
    GameManager* manager = Manager();
    const IngameUI* hud = manager ? manager->ingameUI.get() : nullptr;
    if (!hud) return views;
    for (size_t slot = 0; slot < hud->units.size(); ++slot) {
        const IGCardUI* card = hud->units[slot].get();
        if (!card || card->info.id.empty() || !card->gameObject()->activeInHierarchy()) continue;
        CardView view;
        // The index in the HUD's list, not in the returned one, because Spawn looks the card up by
        // it. If slot 1 is empty, the views carry slots 0 and 2.
        view.slot = static_cast<int>(slot);
        view.id = card->info.id;
        // Worker cards are recognised by having a button; Spawn relies on the same difference,
        // clicking those and toggling the others.
        view.isWorker = card->button.get() != nullptr;
        view.price = card->GetRealCost();
        view.cap = card->info.spawnCap;
        view.count = card->unitCount();
        view.usable = card->IsUsable();
        const engine::Image* wheel = card->remainCooldownFill.get();
        // The cooldown is over if there is no wheel, if it is hidden or if its fill has run down
        // to 0.
        view.ready = !wheel || !wheel->gameObject()->activeInHierarchy() || wheel->fillAmount() <= 0.0f;
        views.push_back(view);
    }
    return views;
}

// Counts living enemy units nearer to the player's base than half the distance between the bases,
// measured along z only. With bases at -20 and 20 the limit is 20: an enemy at -5 is 15 away and
// counts, one at 5 is 25 away and does not. Without both bases the answer is 0.
int PlayerInput::EnemiesInOurHalf() const {
    GameManager* manager = Manager();
    const EntityController* own = manager ? manager->currentBase.get() : nullptr;
    if (!own) return 0;
    const EntityController* enemyBase = nullptr;
    for (const auto& entry : manager->currentUnits)
        if (const EntityController* unit = entry.get(); unit && unit->teamIndex != 0 &&
                                                        unit->baseInfo.type == UnitType::Base &&
                                                        unit->gameObject()->activeInHierarchy())
            enemyBase = unit;
    if (!enemyBase) return 0;
    const float ownZ = own->transform()->position().z;
    const float half = 0.5f * std::fabs(enemyBase->transform()->position().z - ownZ);
    int count = 0;
    for (const auto& entry : manager->currentUnits)
        if (const EntityController* unit = entry.get();
            unit && unit->teamIndex != 0 && !unit->isDead && !unit->isResource &&
            unit->baseInfo.type != UnitType::Base && unit->gameObject()->activeInHierarchy() &&
            std::fabs(unit->transform()->position().z - ownZ) < half)
            ++count;
    return count;
}

// A worker card needs one click. Any other card needs two calls: the first selects it and returns
// false, a later one taps the lane. True therefore means that the spawning click or tap was sent.
bool PlayerInput::Spawn(const CardView& view) {
    if (!view.usable || !view.ready) return false;
    GameManager* manager = Manager();
    const IngameUI* hud = manager ? manager->ingameUI.get() : nullptr;
    // The view may be older than the HUD, so its slot is checked again before use.
    if (!hud || static_cast<size_t>(view.slot) >= hud->units.size()) return false;
    const IGCardUI* card = hud->units[static_cast<size_t>(view.slot)].get();
    if (!card) return false;
    const std::string path = card->gameObject()->Path();
    if (card->button) return Click(path);
    // One touch at a time: the card is selected in one step and the lane tapped in a later one.
    if (!(card->toggle && card->toggle->isOn())) {
        Click(path);
        return false;
    }
    return TapInsideSpawnArea();
}

// Picks a random marker of the player's area and a random point on it, up to kTapTries times. An
// empty marker or a covered point uses up a try; if none is left, it returns false and the card
// stays selected for the next call.
bool PlayerInput::TapInsideSpawnArea() {
    GameManager* manager = Manager();
    if (!manager || !manager->currentMap || !manager->cam) return false;
    const SpawnArea* area = manager->currentMap->Area(0);
    if (!area || area->spawnPoints.empty()) return false;
    std::uniform_int_distribution<size_t> pickMarker(0, area->spawnPoints.size() - 1);
    std::uniform_real_distribution<float> offset(-0.5f * kTapSpread, 0.5f * kTapSpread);
    for (int attempt = 0; attempt < kTapTries; ++attempt) {
        const engine::GameObject* marker = area->spawnPoints[pickMarker(rng)].get();
        if (!marker) continue;
        const glm::vec3 centre = marker->transform().position();
        const glm::vec3 size = marker->transform().localScale();
        // The offset runs from -0.35 to 0.35 of the marker's scale, so a marker 10 wide centred on
        // 0 is hit between -3.5 and 3.5. The point lies on the ground plane, y = 0.
        const glm::vec3 ground(centre.x + offset(rng) * size.x, 0.0f, centre.z + offset(rng) * size.z);
        const glm::vec3 screen = manager->cam->WorldToScreenPoint(ground);
        if (engine::EventSystem::Raycast(glm::vec2(screen)) != nullptr) continue; // a widget is in the way
        return Act("{\"t\":0,\"do\":\"tap\",\"x\":" + std::to_string(screen.x) +
                   ",\"y\":" + std::to_string(screen.y) + "}");
    }
    return false;
}

// False while the map is still scrolling, which keeps StepToStage from clicking an arrow again
// before the last step has finished.
bool PlayerInput::StageSelectShown() const {
    GameManager* manager = Manager();
    const StageUI* stageUI = manager ? manager->stageUI.get() : nullptr;
    return stageUI && stageUI->gameObject()->activeInHierarchy() && !manager->isScrolling &&
           manager->currentMap;
}

// Clicks at most one arrow per call and returns true only once the wanted stage is already
// current. Going from stage 0 to 2 takes two clicks to the right and a further call that returns
// true.
bool PlayerInput::StepToStage(int stage) {
    GameManager* manager = Manager();
    const StageUI* stageUI = manager ? manager->stageUI.get() : nullptr;
    if (!stageUI || !StageSelectShown()) return false;
    if (UserData::currentStageIndex == stage) return true;
    const auto& arrow = UserData::currentStageIndex < stage ? stageUI->btnRight : stageUI->btnLeft;
    if (Interactable(arrow)) Click(arrow->gameObject()->Path());
    return false;
}

// Buys one level of the cheapest boost whose button can be pressed. False means that nothing was
// clicked, which RunMatch takes as the sign to press Play.
bool PlayerInput::BuyCheapestBoost() {
    GameManager* manager = Manager();
    const GameData* gd = manager ? manager->data() : nullptr;
    const StageUI* stageUI = manager ? manager->stageUI.get() : nullptr;
    const int index = UserData::currentStageIndex;
    if (!gd || !stageUI || index < 0 || static_cast<size_t>(index) >= UserData::stages.size()) return false;
    const StageUserData& stage = UserData::stages[static_cast<size_t>(index)];
    const StageBoostCardUI* best = nullptr;
    float bestPrice = 0.0f;
    // The unlocked boosts, the cards and gd->stageBuffs are matched by position, so `k` has to
    // stay within all three.
    for (size_t k = 0; k < stage.unlockedBuffs.size() && k < stageUI->buffCards.size(); ++k) {
        const StageBoostCardUI* card = stageUI->buffCards[k].get();
        const BuffInfo* buff = gd->buffData.Find(stage.unlockedBuffs[k].id);
        if (!card || !buff || k >= gd->stageBuffs.size() || !Interactable(card->btn)) continue;
        // The price the card shows.
        const float price = Utils::GetRealCost(buff->upgradeCost, gd->stageBuffs[k].costMultiPerLevel,
                                               static_cast<float>(stage.unlockedBuffs[k].levelIndex));
        // The strict comparison keeps the earlier card when two prices are equal.
        if (!best || price < bestPrice) {
            best = card;
            bestPrice = price;
        }
    }
    return best && Click(best->btn->gameObject()->Path());
}

// False if the button is missing, hidden or disabled; RunMatch reports that as a locked stage.
bool PlayerInput::PressPlay() {
    GameManager* manager = Manager();
    if (const StageUI* stageUI = manager ? manager->stageUI.get() : nullptr;
        stageUI && Interactable(stageUI->btnPlay))
        return Click(stageUI->btnPlay->gameObject()->Path());
    return false;
}

// `coins` is written only when the result is true. The win screen is looked at before the lose
// screen.
bool PlayerInput::EndScreenShown(float& coins) const {
    GameManager* manager = Manager();
    if (!manager) return false;
    for (const MatchEndUI* screen : {static_cast<const MatchEndUI*>(manager->winUI.get()),
                                     static_cast<const MatchEndUI*>(manager->loseUI.get())})
        if (screen && screen->gameObject()->activeInHierarchy()) {
            coins = screen->coin;
            return true;
        }
    return false;
}

// Does nothing if the visible screen's menu button cannot be pressed yet.
void PlayerInput::LeaveEndScreen() {
    GameManager* manager = Manager();
    if (!manager) return;
    for (const MatchEndUI* screen : {static_cast<const MatchEndUI*>(manager->winUI.get()),
                                     static_cast<const MatchEndUI*>(manager->loseUI.get())})
        if (screen && screen->gameObject()->activeInHierarchy() && Interactable(screen->btnMenu))
            Click(screen->btnMenu->gameObject()->Path());
}

namespace {
// Must match the object names in the menu scene, as it is used both to find the button and to
// click it.
const char* kVersusButton = "Canvas/HomeUI/btnPVP";
} // namespace

// A pending scene load counts as not shown, so the click does not go to a menu that is about to be
// replaced.
bool PlayerInput::ModeMenuShown() const {
    engine::GameObject* found = engine::World::Get().FindByPath(kVersusButton);
    const engine::Button* button = found ? found->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable && button->gameObject()->activeInHierarchy() &&
           !engine::SceneManager::HasPending();
}

// Makes no check of its own; RunMatch waits for ModeMenuShown before it gets here.
void PlayerInput::StartVersus() {
    Click(kVersusButton);
}
