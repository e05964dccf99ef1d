#include "Scripts/UI/MatchEndUI.h"

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/text/NumberText.h"

namespace {

// The current stage's purse. A saved stage list shorter than the stage table (an older save) gets its
// fresh entries first, so the purse of a newly unlocked stage exists before it is read.
float CurrentPurse(const GameManager& manager) {
    if (const GameData* data = manager.data())
        while (UserData::stages.size() < data->stageData.size())
            UserData::stages.push_back(UserData::NewStage(*data));
    const int index = UserData::currentStageIndex;
    if (index < 0 || static_cast<size_t>(index) >= UserData::stages.size()) return 0.0f;
    return UserData::stages[static_cast<size_t>(index)].currentCoin;
}

} // namespace

void MatchEndUI::Start() {
    engine::Ref<MatchEndUI> self(this);
    if (engine::Button* menu = btnMenu.get())
        menu->onClick.AddListener([self] {
            if (self) self->OnMenu();
        });
    if (engine::Button* ads = btnAds.get())
        ads->onClick.AddListener([self] {
            if (self) self->OnAds();
        });
}

void MatchEndUI::Show(GameManager& manager, bool isWin) {
    gameManager.Reset(&manager);
    // A first clear's unlock and stage index are saved with the reward, or not at all.
    engine::PrefsTransaction payout;
    if (isWin) {
        const int i = UserData::currentStageIndex;
        const GameData* data = manager.data();
        const int stageCount = data ? static_cast<int>(data->stageData.size()) : 0;
        if (i < stageCount - 1 && i == UserData::currentStageUnlocked) {
            UserData::currentStageUnlocked = i + 1;
            UserData::currentStageIndex = i + 1;
            UserData::SaveCurrentStageUnlocked();
            UserData::SaveCurrentStageIndex();
        }
    }
    if (engine::Text* label = glyrCoin.get()) {
        // "+{0}" with the reward unfloored (built by appending: g++ 12 warns falsely on "+" + text).
        std::string reward(1, '+');
        reward.append(engine::FloatToString(manager.currentCoinDropped));
        label->text.swap(reward);
    }
    coin = manager.currentCoinDropped;
    PayReward(manager);
    manager.ResetMap();
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect(SoundManager::ClipName(clip));
}

// One payout: the purse is read afresh and raised by the remembered reward, then saved (UpdateCurrency).
void MatchEndUI::PayReward(GameManager& manager) {
    manager.UpdateCurrency(coin + CurrentPurse(manager));
}

void MatchEndUI::OnMenu() {
    gameObject()->SetActive(false);
    if (GameManager* manager = gameManager.get()) manager->Init(manager->isCampaign);
}

void MatchEndUI::OnAds() {
    gameObject()->SetActive(false);
    GameManager* manager = gameManager.get();
    if (!manager) return;
    {
        engine::PrefsTransaction payout;
        PayReward(*manager);
    }
    manager->Init(manager->isCampaign);
}

void WinUI::Init(GameManager& manager) {
    gameObject()->SetActive(true);
    Show(manager, true);
}

void LoseUI::Init(GameManager& manager) {
    gameObject()->SetActive(true);
    Show(manager, false);
}
