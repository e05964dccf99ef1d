/*
 * Init copies a unit record and applies the stage's boosts to it; from then on cost, cap and
 * cooldown are read from that copy. UpdateStatus recounts the player's living units and redraws
 * the card, and the count it stores feeds GetRealCost and IsUsable until the next refresh. A
 * toggle card only records itself as the manager's selection, while the button card spawns and
 * charges the base directly.
 */
#include "Scripts/UI/Ingame/IGCardUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Localization/LocalizationExt.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/UISprites.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/text/NumberText.h"
#include "engine/time/Time.h"

namespace {

// The smallest positive float, so the cooldown tests treat any spawnCooldown above it as a real
// cooldown and zero as none.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// The worker price at `count` workers: table entry times count; past the table's end, not for sale.
float WorkerPrice(const GameData* gd, int count) {
    // Infinity makes the affordability test fail for any finite amount, and callers detect it with
    // isfinite.
    if (!gd || count < 0 || static_cast<size_t>(count) >= gd->desiredWorkerWaitTimes.size())
        return std::numeric_limits<float>::infinity();
    // With an entry of 2 at index 3, the fourth worker costs 6; at count 0 the product is 0, so
    // the first is free.
    return gd->desiredWorkerWaitTimes[static_cast<size_t>(count)] * static_cast<float>(count);
}

} // namespace

void IGCardUI::Start() {
    if (engine::Toggle* t = toggle.get()) t->onValueChanged.AddListener([this](bool on) { OnToggle(on); });
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { OnButton(); });
}

// Starts from a fresh copy of the record, so calling it again does not stack boosts.
void IGCardUI::Init(GameManager& manager, const UnitInfo& record) {
    gameManager.Reset(&manager);
    info = record;
    const GameData* gd = manager.data();
    if (engine::Image* image = icon.get(); image && gd) SetAtlasSprite(*image, gd->iconAtlas, info.id);
    const int stageIndex = UserData::currentStageIndex;
    if (gd && stageIndex >= 0 && static_cast<size_t>(stageIndex) < UserData::stages.size()) {
        const StageUserData& stage = UserData::stages[static_cast<size_t>(stageIndex)];
        for (size_t k = 0; k < stage.unlockedBuffs.size(); ++k) {
            // Slots pair with gd->stageBuffs by position, while the boost itself is found by id; a
            // slot lacking either is skipped.
            const Unlocked& slot = stage.unlockedBuffs[k];
            const BuffInfo* boost = gd->buffData.Find(slot.id);
            if (!boost || k >= gd->stageBuffs.size() || boost->effectsOfLevel.empty()) continue;
            // A boost reaches the unit through a shared tag or by naming its id outright.
            const bool targeted = Utils::Overlap(boost->targetTag, record.tag) ||
                                  std::find(boost->additionalTargets.begin(), boost->additionalTargets.end(),
                                            record.id) != boost->additionalTargets.end();
            if (!targeted) continue;
            const float level = static_cast<float>(slot.levelIndex);
            // Only the first level's effects are read; higher levels grow by a fixed step. A base
            // value of 10 with 2 added per level at levelIndex 3 becomes 16.
            for (const Effect& e : boost->effectsOfLevel[0].effects) {
                Effect boosted = e;
                const float added = gd->stageBuffs[k].effectAddedPerLevel * level;
                boosted.mod.value = e.mod.value + added;
                // The untouched record goes in beside the card's copy, so the original values stay
                // available however many boosts have been applied.
                Utils::ApplyEffect(info, boosted, record);
            }
        }
    }
    if (engine::LocalizedText* name = glyrName.get()) LocalizationExt::SetDefaultEntry(*name, info.id);
}

float IGCardUI::GetRealCost() const {
    if (info.type != UnitType::Worker) return info.cost;
    GameManager* manager = gameManager.get();
    return WorkerPrice(manager ? manager->data() : nullptr, currentUnitCount);
}

bool IGCardUI::IsUsable() const {
    GameManager* manager = gameManager.get();
    const EntityController* base = manager ? manager->currentBase.get() : nullptr;
    // A spawnCap of 0 means unlimited; with a cap of 5, a count of 5 is already full.
    const bool underCap = info.spawnCap == 0.0f || info.spawnCap > static_cast<float>(currentUnitCount);
    return underCap && base && base->resourceCarried >= GetRealCost();
}

void IGCardUI::UpdateStatus() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    // The count has to be rebuilt first, since the price, the labels and IsUsable below all read
    // it.
    currentUnitCount = 0;
    for (const auto& entry : manager->currentUnits)
        if (const EntityController* unit = entry.get();
            unit && unit->baseInfo.id == info.id && unit->teamIndex == 0 && !unit->isDead && unit->countToCap)
            ++currentUnitCount;
    const float price = GetRealCost();
    if (engine::Text* label = glyrCost.get())
        label->text = std::isfinite(price) ? engine::FloatToString(price) : "-";
    if (engine::Image* fill = remainCooldownFill.get())
        fill->gameObject()->SetActive(info.spawnCooldown > kEpsilon);
    if (engine::Text* label = glyrCount.get())
        label->text = std::to_string(currentUnitCount) + "/" + engine::FloatToString(info.spawnCap);
    // A card without a cap shows an empty count fill (never 0 / 0).
    if (engine::Image* fill = fillCount.get())
        fill->SetFillAmount(info.spawnCap == 0.0f ? 0.0f
                                                  : static_cast<float>(currentUnitCount) / info.spawnCap);
    const bool usable = IsUsable();
    if (engine::Button* b = button.get()) b->interactable = usable;
    if (engine::Toggle* t = toggle.get()) {
        if (engine::Graphic* graphic = t->targetGraphic.get())
            graphic->color = usable ? glm::vec4(1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        // Can switch a selected card off once it is no longer usable, but never switches one on.
        t->SetIsOn(usable && t->isOn());
    }
}

void IGCardUI::Update() {
    if (!(info.spawnCooldown > kEpsilon)) return;
    // Keeps falling below zero after the cooldown ends; the clamp holds the fill at empty.
    remainCooldown -= engine::Time::deltaTime();
    if (engine::Image* fill = remainCooldownFill.get())
        fill->SetFillAmount(std::clamp(remainCooldown / info.spawnCooldown, 0.0f, 1.0f));
}

// Switching off, or switching on while unusable, clears the manager's selection; the unusable case
// also puts the toggle back to off.
void IGCardUI::OnToggle(bool isOn) {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    if (isOn && IsUsable()) {
        manager->currentSelected.Reset(this);
        return;
    }
    manager->currentSelected.Reset();
    if (engine::Toggle* t = toggle.get()) t->SetIsOn(false);
}

void IGCardUI::OnButton() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    const LevelMap* map = manager->currentMap.get();
    const SpawnArea* area = map ? map->Area(0) : nullptr;
    EntityController* base = manager->currentBase.get();
    // Taken from the count of the last refresh, before spawning, so the charge matches the price
    // shown on a worker card.
    const float price = WorkerPrice(manager->data(), currentUnitCount);
    // The button is only pressable while usable; a price past the table or a missing area buys nothing.
    if (!area || !base || !std::isfinite(price)) return;
    glm::vec3 centre, extents;
    // Without a free place nothing is spawned and nothing is charged.
    if (!area->RandomSpawnPlace(centre, extents)) return;
    manager->SpawnUnits(info.id, 0, GameManager::CountFromData(info.spawnCount), centre, extents, 1.0f, 1.0f,
                        true);
    base->resourceCarried -= price;
    // Comes after the charge, so the HUD call sees the reduced resource.
    if (IngameUI* hud = manager->ingameUI.get()) hud->UpdateCardStatus();
}
