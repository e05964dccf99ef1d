/*
 * A click opens the settings overlay with a callback that lifts the pause, then pauses the match.
 */
#include "Scripts/UI/Ingame/IGManagerUI.h"

#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/SettingUI.h"

void IGManagerUI::Start() {
    // The listener holds a Ref instead of this, so a click after the component is gone does
    // nothing.
    engine::Ref<IGManagerUI> self(this);
    if (engine::Button* button = btnSetting.get())
        button->onClick.AddListener([self] {
            if (self) self->OpenSettings();
        });
}

void IGManagerUI::OpenSettings() {
    engine::Ref<GameManager> manager = gameManager;
    if (SettingUI* settings = settingUI.get())
        settings->Init([manager] {
            if (manager) manager->SetPause(false);
        });
    if (GameManager* m = manager.get()) m->SetPause(true);
}
