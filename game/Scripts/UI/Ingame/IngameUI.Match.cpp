// The HUD's match entry and card refresh. Stand-in until the front end: the cards are plain IGCardUI
// objects under the HUD, one per card slot, filled from the slot's unit record.
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/Utils/GameConstant.h"

void IngameUI::Init(GameManager& manager) {
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    const GameData* gd = manager.data();
    for (int slot = 0; slot < GameConstant::maxEquippedUnitCount; ++slot) {
        const std::string name = "Card" + std::to_string(slot);
        engine::Transform* found = transform()->Find(name);
        IGCardUI* card = found ? found->gameObject()->GetComponent<IGCardUI>() : nullptr;
        if (!card) card = engine::GameObject::Create(name, transform())->AddComponent<IGCardUI>();
        card->info = UnitInfo{};
        card->remainCooldown = 0.0f;
        const auto& slots = UserData::equippededUnits;
        if (gd && static_cast<size_t>(slot) < slots.size() && slots[static_cast<size_t>(slot)])
            if (const UnitInfo* record = gd->unitInfoData.Find(*slots[static_cast<size_t>(slot)]))
                card->info = *record;
    }
}

void IngameUI::UpdateCardStatus() {
    GameManager* manager = gameManager.get();
    if (!manager) return;
    std::vector<IGCardUI*> cards;
    gameObject()->GetComponentsInChildren(cards, true);
    for (IGCardUI* card : cards)
        if (!card->info.id.empty()) card->UpdateStatus(*manager);
}
