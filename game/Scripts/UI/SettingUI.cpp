/*
 * Runs the settings overlay by switching two pages and passing widget changes straight on to the
 * sound manager and the localization service, without keeping its own copy of the values. Init
 * shows the overlay and remembers the close callback, while OnEnable returns it to the main page.
 * Start first fills the widgets from the current values and then attaches the handlers, so the
 * filling is not taken for a player's change. Handlers that touch the overlay hold a Ref and test
 * it, since they may be called after it is gone.
 */
#include "Scripts/UI/SettingUI.h"

#include "Scripts/Manager/SoundManager.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

float Volume(SoundType type) {
    SoundManager* sound = SoundManager::instance.get();
    // Without a sound manager the volume reads as full, so both switches start on.
    return sound ? sound->GetVolume(type) : 1.0f;
}

void SetVolume(SoundType type, bool on) {
    // The switches know only full and silent: turning one on sets 1.0, whatever the level was
    // before.
    if (SoundManager* sound = SoundManager::instance.get()) sound->SetVolume(type, on ? 1.0f : 0.0f);
}

} // namespace

void SettingUI::Init(std::function<void()> close) {
    gameObject()->SetActive(true);
    onClose = std::move(close);
}

void SettingUI::OnEnable() {
    // Runs on each activation, so an overlay closed while on the language page opens on the main
    // page next time.
    SetShown(mainPopup, true);
    SetShown(languagePopup, false);
}

void SettingUI::Start() {
    BuildLanguageToggles();
    // Set before their handlers exist: opening the overlay writes no volume.
    if (engine::Toggle* music = tgMusic.get()) music->SetIsOn(Volume(SoundType::Music) > 0.0f);
    // Any level above zero counts as on, so 0.3 shows the switch on.
    if (engine::Toggle* sfx = tgSFX.get()) sfx->SetIsOn(Volume(SoundType::SFX) > 0.0f);

    engine::Ref<SettingUI> self(this);
    if (engine::Toggle* sfx = tgSFX.get())
        sfx->onValueChanged.AddListener([](bool on) { SetVolume(SoundType::SFX, on); });
    if (engine::Toggle* music = tgMusic.get())
        music->onValueChanged.AddListener([](bool on) { SetVolume(SoundType::Music, on); });
    if (engine::Toggle* vibrate = tgVibrate.get()) vibrate->onValueChanged.AddListener([](bool) {});
    if (engine::Button* language = btnLanguage.get())
        language->onClick.AddListener([self] {
            if (self) SetShown(self->languagePopup, true);
        });
    if (engine::Button* help = btnHelp.get()) help->onClick.AddListener([] {});
    if (engine::Button* login = btnLogin.get()) login->onClick.AddListener([] {});
    // Every setting is already in the store (each change is written at once), so quitting loses nothing.
    if (engine::Button* quit = btnQuitGame.get())
        quit->onClick.AddListener([] { engine::Application::Quit(); });
    if (engine::Button* back = btnLanguageClose.get())
        back->onClick.AddListener([self] {
            if (self) SetShown(self->languagePopup, false);
        });
    if (engine::Button* close = btnClose.get())
        close->onClick.AddListener([self] {
            if (self) self->OnClose();
        });
}

void SettingUI::BuildLanguageToggles() {
    engine::ToggleGroup* group = languageHolder.get();
    // Without a holder or a template the language page gets no toggles, and the rest of Start
    // still runs.
    if (!group || !tgLanguagePrefab) return;
    const std::vector<engine::LocaleInfo>& locales = engine::Localization::Locales();
    const std::string selected = engine::Localization::SelectedLocale();
    for (size_t i = 0; i < locales.size(); ++i) {
        engine::Toggle* toggle = tgLanguagePrefab.Instantiate(&group->gameObject()->transform());
        if (!toggle) return;
        toggle->gameObject()->name = "Language_" + locales[i].code;
        std::vector<engine::Text*> labels;
        toggle->gameObject()->GetComponentsInChildren(labels, true);
        if (!labels.empty()) labels.front()->text = locales[i].name;
        // The state and the group are set before the listener is attached, so building the list
        // neither changes the locale nor closes the page.
        toggle->SetIsOn(locales[i].code == selected);
        toggle->SetGroup(group);
        // The locale is the one this toggle was made for, wherever the toggle sits among its siblings.
        const std::string code = locales[i].code;
        engine::Ref<SettingUI> self(this);
        toggle->onValueChanged.AddListener([self, code](bool on) {
            // Picking a language also switches the group's previous toggle off; only the one
            // turned on may set the locale.
            if (!on) return;
            engine::Localization::SetLocale(code);
            if (self) SetShown(self->languagePopup, false);
        });
    }
}

void SettingUI::OnClose() {
    gameObject()->SetActive(false);
    // The overlay is already hidden when the callback runs. The test is needed because calling an
    // empty std::function throws.
    if (onClose) onClose();
}
