/*
 * Shows one boost slot of the current stage with its effect and price, and buys the next level on
 * a press. The card remembers only the manager and a slot index; level, coins and price are looked
 * up in UserData and GameData whenever they are needed, so they follow the current stage. That
 * index addresses two parallel lists, the stage's saved unlockedBuffs and the data's stageBuffs,
 * and must be valid in both. Without a manager the price is infinite and a press does nothing.
 */
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"

#include <limits>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Localization/LocalizationExt.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/UISprites.h"
#include "Scripts/Utils/Utils.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/text/NumberText.h"

namespace {

// The current stage's saved slot `index`, or null.
Unlocked* Slot(int index) {
    const int stage = UserData::currentStageIndex;
    if (stage < 0 || static_cast<size_t>(stage) >= UserData::stages.size()) return nullptr;
    auto& slots = UserData::stages[static_cast<size_t>(stage)].unlockedBuffs;
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return nullptr;
    // Points into the saved vector, so it must not be kept across anything that resizes the stages
    // or their slots.
    return &slots[static_cast<size_t>(index)];
}

float Coins() {
    const int stage = UserData::currentStageIndex;
    // A missing stage counts as an empty purse.
    if (stage < 0 || static_cast<size_t>(stage) >= UserData::stages.size()) return 0.0f;
    return UserData::stages[static_cast<size_t>(stage)].currentCoin;
}

const GameData* DataOf(const engine::Ref<GameManager>& manager) {
    const GameManager* gm = manager.get();
    return gm ? gm->data() : nullptr;
}

} // namespace

void StageBoostCardUI::Start() {
    if (engine::Button* b = btn.get()) b->onClick.AddListener([this] { OnBuy(); });
}

float StageBoostCardUI::NextPrice() const {
    const GameData* gd = DataOf(gameManager);
    const Unlocked* slot = Slot(index);
    const BuffInfo* boost = gd && slot ? gd->buffData.Find(slot->id) : nullptr;
    // An infinite price exceeds any finite purse, so a slot that cannot be priced shows as
    // unaffordable.
    if (!boost || index < 0 || static_cast<size_t>(index) >= gd->stageBuffs.size())
        return std::numeric_limits<float>::infinity();
    return Utils::GetRealCost(boost->upgradeCost,
                              gd->stageBuffs[static_cast<size_t>(index)].costMultiPerLevel,
                              static_cast<float>(slot->levelIndex));
}

void StageBoostCardUI::Init(GameManager& manager, int slotIndex) {
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    index = slotIndex;
    const GameData* gd = manager.data();
    const Unlocked* slot = Slot(index);
    const BuffInfo* boost = gd && slot ? gd->buffData.Find(slot->id) : nullptr;
    // A negative index never reaches the cast: Slot returns null for it, which leaves boost null.
    if (!boost || static_cast<size_t>(index) >= gd->stageBuffs.size() || boost->effectsOfLevel.empty() ||
        boost->effectsOfLevel[0].effects.empty())
        return; // the saved slots are checked against the data at load
    const StageBuff& stageBuff = gd->stageBuffs[static_cast<size_t>(index)];
    if (engine::LocalizedText* title = glyrTittle.get()) LocalizationExt::SetDefaultEntry(*title, slot->id);
    // The image is resized only when SetAtlasSprite returns true.
    if (engine::Image* image = icon.get(); image && SetAtlasSprite(*image, gd->iconAtlas, slot->id))
        image->SetNativeSize();
    const float level = static_cast<float>(slot->levelIndex);
    // Only the first effect of the first level entry is read, and levels add to it linearly: a
    // base of 5 with 2 per level gives 11 at levelIndex 3.
    const float value = boost->effectsOfLevel[0].effects[0].mod.value + stageBuff.effectAddedPerLevel * level;
    if (engine::Text* label = glyrEffect.get()) label->text = "+" + engine::FormatN1(value);
    const float price = NextPrice();
    if (engine::Text* label = glyrCost.get()) label->text = engine::FloatToString(price);
    const bool affordable = Coins() >= price;
    if (engine::Button* b = btn.get()) b->interactable = affordable;
    // An empty material takes the grey off again, so Init can be repeated on the same card after
    // the coins change.
    for (const auto& entry : graphics)
        if (engine::Image* image = entry.get())
            image->material = affordable ? engine::Asset<engine::Material>() : greyscaleMat;
}

void StageBoostCardUI::OnBuy() {
    GameManager* manager = gameManager.get();
    Unlocked* slot = Slot(index);
    if (!manager || !slot) return;
    // Coins and price are read before the level rises: NextPrice depends on levelIndex, so reading
    // it afterwards would charge for the following level.
    const float coins = Coins();
    const float price = NextPrice();
    // One player action, one store transaction: the new level and the coins are saved together.
    engine::PrefsTransaction purchase;
    slot->levelIndex = slot->levelIndex + 1;
    // UpdateCurrency takes the new total, not the difference: 120 coins and a price of 50 pass 70.
    manager->UpdateCurrency(coins - price);
}
