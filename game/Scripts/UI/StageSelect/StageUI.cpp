/*
 * Drives the stage select panel from the stage index held in UserData, which the arrows change and
 * the rest of the panel reads. An arrow press stores the new index and runs Init again, so
 * buttons, texts, cards and map are refreshed on one path. Init stores the manager first, because
 * the card set-up and the button handlers fetch it from the component and stop without it. Play
 * and both arrows do nothing while the map scrolls.
 */
#include "Scripts/UI/StageSelect/StageUI.h"

#include <algorithm>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Localization/LocalizationExt.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"
#include "engine/ui/Image.h"

namespace {

// The bound is inclusive: with currentStageUnlocked at 2, indexes 0 to 2 are playable and 3 is
// locked.
bool StageUnlocked() {
    return UserData::currentStageIndex <= UserData::currentStageUnlocked;
}

// The last stage both the saved list and the stage table hold.
int LastStage(const GameManager& manager) {
    // The shorter list decides: 10 saved stages and a table of 8 give 7. An empty list or missing
    // data gives -1, which keeps the right arrow off for every index from 0 up.
    const GameData* gd = manager.data();
    const size_t table = gd ? gd->stageData.size() : 0;
    return static_cast<int>(std::min(UserData::stages.size(), table)) - 1;
}

} // namespace

// Listeners are added here and not in Init, which runs again on each stage change and would stack
// them.
void StageUI::Start() {
    if (engine::Button* b = btnPlay.get()) b->onClick.AddListener([this] { OnPlay(); });
    if (engine::Button* b = btnLeft.get())
        b->onClick.AddListener([this] { OnArrow(-1, glm::vec3(50, 0, 0)); });
    if (engine::Button* b = btnRight.get())
        b->onClick.AddListener([this] { OnArrow(1, glm::vec3(-50, 0, 0)); });
}

void StageUI::Init(GameManager& manager, int stageIndex, glm::vec3 offSet) {
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    const int current = UserData::currentStageIndex;
    const bool unlocked = StageUnlocked();
    if (engine::Button* b = btnLeft.get()) b->interactable = current > 0;
    if (engine::Button* b = btnRight.get()) b->interactable = current < LastStage(manager);
    if (engine::Button* b = btnPlay.get()) {
        b->interactable = unlocked;
        if (auto* graphic = dynamic_cast<engine::Image*>(b->targetGraphic.get()))
            graphic->material = unlocked ? engine::Asset<engine::Material>() : greyScale;
    }
    if (engine::LocalizedText* number = glyrStageNumber.get()) {
        LocalizationExt::SetDefaultEntry(*number, "Stage {stage}");
        LocalizationExt::SetLocalVariable(*number, "stage", std::to_string(current + 1));
    }
    const GameData* gd = manager.data();
    if (engine::LocalizedText* name = glyrStageName.get();
        name && gd && current >= 0 && static_cast<size_t>(current) < gd->stageData.size())
        LocalizationExt::SetDefaultEntry(*name, gd->stageData[static_cast<size_t>(current)].id);
    if (engine::GameObject* look = btnPlayOn.get()) look->SetActive(unlocked);
    if (engine::GameObject* look = btnPlayOff.get()) look->SetActive(!unlocked);
    UpdateCards();
    manager.InitStage(stageIndex, offSet);
}

void StageUI::UpdateCards() {
    GameManager* manager = gameManager.get();
    const int current = UserData::currentStageIndex;
    if (!StageUnlocked()) {
        for (const auto& entry : buffCards)
            if (StageBoostCardUI* card = entry.get()) card->gameObject()->SetActive(false);
        return;
    }
    if (!manager || current < 0 || static_cast<size_t>(current) >= UserData::stages.size()) return;
    const size_t n = UserData::stages[static_cast<size_t>(current)].unlockedBuffs.size();
    // Card and slot share the index k, so the loop ends with the shorter of the two lists.
    for (size_t k = 0; k < n && k < buffCards.size(); ++k)
        if (StageBoostCardUI* card = buffCards[k].get()) card->Init(*manager, static_cast<int>(k));
}

void StageUI::OnPlay() {
    GameManager* manager = gameManager.get();
    // The battle starts on the map that is shown, never on one still sliding in.
    if (!manager || manager->isScrolling) return;
    gameObject()->SetActive(false);
    manager->StartBattle(true);
}

void StageUI::OnArrow(int step, glm::vec3 offSet) {
    GameManager* manager = gameManager.get();
    if (!manager || manager->isScrolling) return;
    const int next = UserData::currentStageIndex + step;
    if (next < 0 || next > LastStage(*manager)) return;
    // Must be stored before Init, which reads the index from UserData and hands its own parameter
    // only to the map.
    UserData::currentStageIndex = next;
    Init(*manager, next, offSet);
}
