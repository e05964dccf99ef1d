#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

// The home scene's mode menu: campaign opens the stage select, versus starts a match against the AI.
class GameModeUI : public engine::Component {
public:
    engine::Ref<engine::Button> btnCampaign;
    engine::Ref<engine::Button> btnPVP;

    template <class V>
    void Reflect(V& v) {
        v("btnCampaign", btnCampaign);
        v("btnPVP", btnPVP);
    }

    void Start() override;

private:
    // The load a button started; until it completes the home scene stays, and further clicks are ignored.
    bool loading = false;
    void StartMode(bool isCampaign);
};
