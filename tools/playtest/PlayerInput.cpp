#include "PlayerInput.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Scripts/Data/UserData.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

// Taps land in the middle part of a marker's rectangle, as a finger aiming at the marker would.
constexpr float kTapSpread = 0.7f;

std::vector<IGCardUI*> HudCards(GameManager& manager) {
    std::vector<IGCardUI*> cards;
    if (IngameUI* hud = manager.ingameUI.get()) hud->gameObject()->GetComponentsInChildren(cards, true);
    return cards;
}

} // namespace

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

GameManager* PlayerInput::Manager() const {
    return engine::World::Get().FindObjectOfType<GameManager>(true);
}

float PlayerInput::Resource() const {
    GameManager* manager = Manager();
    const EntityController* base = manager ? manager->currentBase.get() : nullptr;
    return base ? base->resourceCarried : 0.0f;
}

std::vector<CardView> PlayerInput::Cards() const {
    std::vector<CardView> views;
    GameManager* manager = Manager();
    if (!manager) return views;
    int slot = 0;
    for (IGCardUI* card : HudCards(*manager)) {
        CardView view;
        view.slot = slot++;
        view.id = card->info.id;
        if (view.id.empty()) continue;
        view.isWorker = card->info.type == UnitType::Worker;
        view.price = card->GetRealCost();
        view.cap = card->info.spawnCap;
        view.count = card->unitCount();
        view.usable = card->IsUsable();
        view.ready = card->info.spawnCooldown <= 0.0f || card->remainCooldown <= 0.0f;
        views.push_back(view);
    }
    return views;
}

int PlayerInput::LiveUnits(const std::string& id) const {
    GameManager* manager = Manager();
    if (!manager) return 0;
    int count = 0;
    for (const auto& entry : manager->currentUnits)
        if (const EntityController* unit = entry.get(); unit && unit->teamIndex == 0 && !unit->isDead &&
                                                        unit->baseInfo.id == id &&
                                                        unit->gameObject()->activeInHierarchy())
            ++count;
    return count;
}

bool PlayerInput::Spawn(const CardView& card) {
    if (!card.usable || !card.ready) return false;
    if (!Act("{\"t\":0,\"do\":\"select_card\",\"slot\":" + std::to_string(card.slot) + "}")) return false;
    return TapInsideSpawnArea();
}

bool PlayerInput::TapInsideSpawnArea() {
    GameManager* manager = Manager();
    if (!manager || !manager->currentMap || !manager->cam) return false;
    const SpawnArea* area = manager->currentMap->Area(0);
    if (!area || area->spawnPoints.empty()) return false;
    std::uniform_int_distribution<size_t> pickMarker(0, area->spawnPoints.size() - 1);
    const engine::GameObject* marker = area->spawnPoints[pickMarker(rng)].get();
    if (!marker) return false;
    std::uniform_real_distribution<float> offset(-0.5f * kTapSpread, 0.5f * kTapSpread);
    const glm::vec3 centre = marker->transform().position();
    const glm::vec3 size = marker->transform().localScale();
    const glm::vec3 ground(centre.x + offset(rng) * size.x, 0.0f, centre.z + offset(rng) * size.z);
    const glm::vec3 screen = manager->cam->WorldToScreenPoint(ground);
    return Act("{\"t\":0,\"do\":\"tap\",\"x\":" + std::to_string(screen.x) +
               ",\"y\":" + std::to_string(screen.y) + "}");
}

void PlayerInput::StartCampaign(int stage) {
    Act("{\"t\":0,\"do\":\"start_campaign\",\"stage\":" + std::to_string(stage) + "}");
}

void PlayerInput::StartVersus() {
    Act("{\"t\":0,\"do\":\"start_versus\"}");
}

bool PlayerInput::BuyCheapestBoost() {
    GameManager* manager = Manager();
    const GameData* gd = manager ? manager->data() : nullptr;
    const int index = UserData::currentStageIndex;
    if (!gd || index < 0 || static_cast<size_t>(index) >= UserData::stages.size()) return false;
    StageUserData& stage = UserData::stages[static_cast<size_t>(index)];
    int best = -1;
    float bestPrice = 0.0f;
    for (size_t k = 0; k < stage.unlockedBuffs.size() && k < gd->stageBuffs.size(); ++k) {
        const BuffInfo* buff = gd->buffData.Find(stage.unlockedBuffs[k].id);
        if (!buff) continue;
        const float price = Utils::GetRealCost(buff->upgradeCost, gd->stageBuffs[k].costMultiPerLevel,
                                               static_cast<float>(stage.unlockedBuffs[k].levelIndex));
        if (price <= stage.currentCoin && (best < 0 || price < bestPrice)) {
            best = static_cast<int>(k);
            bestPrice = price;
        }
    }
    if (best < 0) return false;
    // The boost card's buy press, until the stage select's cards are on screen.
    const float coins = stage.currentCoin;
    stage.unlockedBuffs[static_cast<size_t>(best)].levelIndex += 1;
    manager->UpdateCurrency(coins - bestPrice);
    return true;
}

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
