#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Template.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

// The settings overlay: music and sound switches, the language page (one toggle per offered locale),
// quit and close. Vibration, help and login have widgets and no behaviour.
class SettingUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainPopup;
    engine::Ref<engine::GameObject> languagePopup;
    engine::Ref<engine::Toggle> tgSFX;
    engine::Ref<engine::Toggle> tgMusic;
    engine::Ref<engine::Toggle> tgVibrate;
    engine::Ref<engine::Button> btnLanguage;
    engine::Ref<engine::Button> btnHelp;
    engine::Ref<engine::Button> btnLogin;
    engine::Ref<engine::Button> btnQuitGame;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::ToggleGroup> languageHolder;
    // Leaves the language page without a change (the group keeps one language on, so picking the
    // current one changes nothing and would leave the player on the page).
    engine::Ref<engine::Button> btnLanguageClose;
    engine::Prefab<engine::Toggle> tgLanguagePrefab;
    std::function<void()> onClose; // set by Init; may be empty

    template <class V>
    void Reflect(V& v) {
        v("mainPopup", mainPopup);
        v("languagePopup", languagePopup);
        v("tgSFX", tgSFX);
        v("tgMusic", tgMusic);
        v("tgVibrate", tgVibrate);
        v("btnLanguage", btnLanguage);
        v("btnHelp", btnHelp);
        v("btnLogin", btnLogin);
        v("btnQuitGame", btnQuitGame);
        v("btnClose", btnClose);
        v("languageHolder", languageHolder);
        v("btnLanguageClose", btnLanguageClose);
        v("tgLanguagePrefab", tgLanguagePrefab);
    }

    // Shows the overlay; `close` runs when the player closes it.
    void Init(std::function<void()> close);

    void OnEnable() override;
    void Start() override;

private:
    void BuildLanguageToggles();
    void OnClose();
};
