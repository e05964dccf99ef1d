#include "Scripts/UI/Menu/GameModeUI.h"

#include "Scripts/UI/Menu/SceneLoads.h"

void GameModeUI::Start() {
    engine::Ref<GameModeUI> self(this);
    if (btnCampaign)
        btnCampaign->onClick.AddListener([self] {
            if (self) self->StartMode(true);
        });
    if (btnPVP)
        btnPVP->onClick.AddListener([self] {
            if (self) self->StartMode(false);
        });
}

void GameModeUI::StartMode(bool isCampaign) {
    // A second click (on either button) while the first load runs would load the game scene twice and
    // start a mode twice.
    if (loading) return;
    loading = true;
    LoadGameScene(isCampaign);
}
