/*
 * Both screens show themselves, then run PayAndReset, which keeps the reward in coin so that OnAds
 * can pay it again later. A win may first move the player on to the next stage. Either button
 * hides the screen and re-enters the current mode through the manager.
 */
#include "Scripts/UI/EndScreen.h"

#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/text/NumberText.h"

namespace {

// An index outside the stage list counts as an empty purse.
float CurrentPurse() {
    const int index = UserData::currentStageIndex;
    if (index < 0 || static_cast<size_t>(index) >= UserData::stages.size()) return 0.0f;
    return UserData::stages[static_cast<size_t>(index)].currentCoin;
}

std::string AssetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void EndScreen::PayAndReset(GameManager& manager) {
    glyrCoin = "+" + engine::FloatToString(manager.currentCoinDropped);
    coin = manager.currentCoinDropped;
    // The new total is passed, not the increase: a purse of 30 and a reward of 5 pass 35.
    manager.UpdateCurrency(coin + CurrentPurse());
    manager.ResetMap();
    if (clip)
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect(AssetName(clip.path()));
}

void EndScreen::OnMenu() {
    gameObject()->SetActive(false);
    if (GameManager* manager = gameManager.get()) manager->Init(manager->isCampaign);
}

void EndScreen::OnAds() {
    gameObject()->SetActive(false);
    GameManager* manager = gameManager.get();
    if (!manager) return;
    {
        // The inner block ends the transaction before Init runs.
        engine::PrefsTransaction payout;
        manager->UpdateCurrency(coin + CurrentPurse());
    }
    manager->Init(manager->isCampaign);
}

void WinUI::Init(GameManager& manager) {
    // A first clear's unlock and stage index are saved with the reward, or not at all.
    engine::PrefsTransaction payout;
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    const int i = UserData::currentStageIndex;
    const GameData* gd = manager.data();
    const int stages = gd ? static_cast<int>(gd->stageData.size()) : 0;
    // Only a win on the newest unlocked stage advances, and never past the last: with 5 stages,
    // index 3 moves to 4 and 4 stays. This happens before the payout, so CurrentPurse then reads
    // the new stage.
    if (i < stages - 1 && i == UserData::currentStageUnlocked) {
        UserData::currentStageUnlocked = i + 1;
        UserData::currentStageIndex = i + 1;
        UserData::SaveCurrentStageUnlocked();
        UserData::SaveCurrentStageIndex();
    }
    PayAndReset(manager);
}

void LoseUI::Init(GameManager& manager) {
    engine::PrefsTransaction payout;
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    PayAndReset(manager);
}
