#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManager;

// The campaign's stage select. Stand-in until the front end: shows itself, counts its card refreshes and
// switches the map to the stage as the real panel does.
class StageUI : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    int updateCardsCount = 0; // how many times the boost cards were refreshed

    template <class V>
    void Reflect(V& v) {
        v("updateCardsCount", updateCardsCount);
    }

    // Shows the panel for `stageIndex`, refreshes the cards and ends with GameManager::InitStage.
    void Init(GameManager& gameManager, int stageIndex, glm::vec3 offSet);
    void UpdateCards();
};
