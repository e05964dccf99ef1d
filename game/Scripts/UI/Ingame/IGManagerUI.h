#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

class GameManager;
class SettingUI;

// The match HUD's settings button: opens the settings overlay and pauses the match until it is closed
// (a speed-up that was on before comes back on).
class IGManagerUI : public engine::Component {
public:
    engine::Ref<engine::Button> btnSetting;
    engine::Ref<SettingUI> settingUI;
    engine::Ref<GameManager> gameManager;

    template <class V>
    void Reflect(V& v) {
        v("btnSetting", btnSetting);
        v("settingUI", settingUI);
        v("gameManager", gameManager);
    }

    void Start() override;

private:
    void OpenSettings();
};
