#include "Scripts/UI/Menu/GameModeUI.h"

#include "Scripts/UI/Menu/SceneLoads.h"

void GameModeUI::Start() {
    if (btnCampaign) btnCampaign->onClick.AddListener([] { LoadGameScene(true); });
    if (btnPVP) btnPVP->onClick.AddListener([] { LoadGameScene(false); });
}
