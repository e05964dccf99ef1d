#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Material.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"

class GameManager;
class StageBoostCardUI;

// The campaign's stage select over the sliding map: previous and next stage, Play on an unlocked stage,
// and the stage's three boost cards.
class StageUI : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Transform> buffHolder;
    std::vector<engine::Ref<StageBoostCardUI>> buffCards; // card k shows boost slot k
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::GameObject> btnPlayOn;
    engine::Ref<engine::GameObject> btnPlayOff;
    engine::Ref<engine::Button> btnLeft;
    engine::Ref<engine::Button> btnRight;
    engine::Asset<engine::Material> greyScale;
    engine::Ref<engine::LocalizedText> glyrStageNumber; // "Stage {stage}", counted from 1
    engine::Ref<engine::LocalizedText> glyrStageName;   // the stage's localized name (its id)

    template <class V>
    void Reflect(V& v) {
        v("buffHolder", buffHolder);
        v("buffCards", buffCards);
        v("btnPlay", btnPlay);
        v("btnPlayOn", btnPlayOn);
        v("btnPlayOff", btnPlayOff);
        v("btnLeft", btnLeft);
        v("btnRight", btnRight);
        v("greyScale", greyScale);
        v("glyrStageNumber", glyrStageNumber);
        v("glyrStageName", glyrStageName);
    }

    // Shows the panel for `stageIndex`, refreshes the cards and ends with GameManager::InitStage.
    void Init(GameManager& gameManager, int stageIndex, glm::vec3 offSet);
    void UpdateCards();

    void Start() override;

private:
    void OnPlay();
    void OnArrow(int step, glm::vec3 offSet);
};
