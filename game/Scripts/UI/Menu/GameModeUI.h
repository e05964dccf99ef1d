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
};

// The home screen's own component; it has no behaviour.
class HomeUI : public engine::Component {
public:
    template <class V>
    void Reflect(V&) {}
};
