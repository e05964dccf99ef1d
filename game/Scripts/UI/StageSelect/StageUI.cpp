#include "Scripts/UI/StageSelect/StageUI.h"

#include "Scripts/Manager/GameManager.h"

void StageUI::Init(GameManager& manager, int stageIndex, glm::vec3 offSet) {
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    UpdateCards();
    manager.InitStage(stageIndex, offSet);
}

void StageUI::UpdateCards() {
    ++updateCardsCount;
}
