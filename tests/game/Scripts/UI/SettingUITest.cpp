// The settings overlay of a match, opened and used by a finger: volumes, pause, language, quit.
#include <filesystem>

#include <unistd.h>

#include "Scripts/UI/SettingUI.h"
#include "engine/render/Font.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/support/BootFixture.h"

namespace {

// Opens the settings overlay as a player would and follows each change outward to the places that
// must agree: the switch, the sound manager, the mixer, the stored preferences and the game's time
// scale. Most tests boot, start the shown stage and press the button in the match HUD; the last
// one sets the overlay up directly with no callback. Preferences needed at boot must be stored
// before it, and a reboot in the middle of a test shows what is read back. Widgets are looked up
// by path, so the paths must match the scene.
const std::string kSettings = "Canvas/SettingUI";
const std::string kMain = "Canvas/SettingUI/Main";
const std::string kMusic = "Canvas/SettingUI/Main/tgMusic";
const std::string kSound = "Canvas/SettingUI/Main/tgSFX";

class SettingUITest : public gametest::BootFixture {
protected:
    // Boots, plays the shown stage and opens the settings from the match HUD.
    void OpenInMatch() {
        Boot();
        PlayShownStage();
        Tap("Canvas/IngameUI/SettingsButton");
        ASSERT_TRUE(Shown(kMain));
    }
    // The path must lead to an object with a Toggle, as the lookup result is used directly.
    static bool IsOn(const std::string& path) { return Widget<engine::Toggle>(path)->isOn(); }
};

TEST_F(SettingUITest, MusicOffIsStoredSilencesTheMixerAndOpensOffAfterARestart) {
    OpenInMatch();
    EXPECT_TRUE(IsOn(kMusic));
    EXPECT_FALSE(Shown("Canvas/SettingUI/Language"));
    const int writes = engine::PlayerPrefs::WriteCount();
    Step(); // the overlay starts: showing the volumes writes nothing
    EXPECT_EQ(engine::PlayerPrefs::WriteCount(), writes);
    Tap(kMusic);
    EXPECT_FALSE(IsOn(kMusic));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Music", -1.0f), 0.0f);
    EXPECT_EQ(SoundManager::instance->GetVolume(SoundType::Music), 0.0f);
    // The decibel value of zero volume would be minus infinity, so silence shows up as a finite
    // floor of -144.
    EXPECT_EQ(MixerDecibels("Music"), -144.0f);
    EXPECT_EQ(Widget<engine::Image>(kMusic + "/Track")->sprite.path(), "sprites/ui/switch_bg_off");
    EXPECT_TRUE(IsOn(kSound));

    Reboot();
    // Checked before the settings are opened: the stored volume reaches the mixer during the boot
    // and does not wait for the overlay.
    EXPECT_EQ(MixerDecibels("Music"), -144.0f);
    PlayShownStage();
    Tap("Canvas/IngameUI/SettingsButton");
    EXPECT_FALSE(IsOn(kMusic)) << "the next boot opens with the switch off";
    EXPECT_EQ(Widget<engine::Image>(kMusic + "/Track/Knob")->sprite.path(), "sprites/ui/switch_off");
}

TEST_F(SettingUITest, AStoredPartialVolumeShowsOnAndOffThenOnStoresFullVolume) {
    // Stored before the boot, which is when the sound manager picks up its volumes.
    engine::PlayerPrefs::SetFloat("SFX", 0.3f);
    OpenInMatch();
    // Any volume above zero shows as on; the switch has no state for a partial one.
    EXPECT_TRUE(IsOn(kSound));
    EXPECT_NEAR(SoundManager::instance->GetVolume(SoundType::SFX), 0.3f, 1e-6f);
    Tap(kSound);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("SFX", -1.0f), 0.0f);
    // The earlier 0.3 is not remembered. Switching off stores 0, and switching on again stores 1,
    // which the mixer shows as 0 dB.
    Tap(kSound);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("SFX", -1.0f), 1.0f);
    EXPECT_EQ(MixerDecibels("SFX"), 0.0f);
}

TEST_F(SettingUITest, SettingsPauseTheMatchAndClosingResumesAtTheSpeedItHad) {
    Boot();
    PlayShownStage();
    GameManager* gm = Manager();
    // The second round starts after the speed-up was ended at the bottom of the first, so it also
    // shows that closing the settings does not bring back a speed-up that was off.
    for (const bool speedUp : {true, false}) {
        if (speedUp) Tap("Canvas/IngameUI/btnAdsTimeX2");
        ASSERT_EQ(gm->isBoostTime, speedUp);
        ASSERT_EQ(engine::Time::timeScale(), speedUp ? gm->boostTimeScale : 1.0f);
        Tap("Canvas/IngameUI/SettingsButton");
        EXPECT_TRUE(gm->isPause);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Compared exactly after a further second of frames: at a time scale of 0 nothing at all
        // may be added to the scaled clock.
        const double scaled = engine::Time::time();
        RunFor(1.0f);
        EXPECT_EQ(engine::Time::time(), scaled) << "the match stands still while the settings are open";

        // The close button's pulse runs on real time: at its peak 0.1 s after the press, back at 1 at 0.2 s.
        const std::string close = "Canvas/SettingUI/Main/btnClose";
        // The transform is held across the closing, because the pulse has to be read after the
        // overlay is hidden.
        engine::Transform& button = Object(close)->transform();
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, CentreOf(close));
        // Six frames make the 0.1 s to the peak at 60 frames a second. The release frame and the
        // five after it make the second 0.1 s, twelve frames in all. The match clock is stopped
        // meanwhile, so a pulse on scaled time would stay at its start.
        Step(6);
        EXPECT_NEAR(button.localScale().x, 1.2f, 1e-4f);
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, CentreOf(close));
        Step(); // the click closes the overlay; the pulse goes on
        EXPECT_FALSE(Shown(kSettings));
        Step(5);
        EXPECT_NEAR(button.localScale().x, 1.0f, 1e-6f);

        EXPECT_FALSE(gm->isPause);
        EXPECT_EQ(gm->isBoostTime, speedUp) << "a speed-up that was on comes back on";
        EXPECT_EQ(engine::Time::timeScale(), speedUp ? gm->boostTimeScale : 1.0f);
        if (speedUp) Tap("Canvas/IngameUI/btnAdsTimeX2"); // the second tap ends the speed-up
    }
}

TEST_F(SettingUITest, TheLanguagePageSwitchesTheLocaleLive) {
    OpenInMatch();
    const std::string title = "Canvas/SettingUI/Main/Header/Label";
    // The same label is read through the whole test, so the new text and font have to arrive on
    // the existing object.
    engine::Text* label = Widget<engine::Text>(title);
    EXPECT_EQ(label->text, "Settings");
    EXPECT_EQ(label->font.path(), "fonts/DejaVuSans");
    Tap("Canvas/SettingUI/Main/btnLanguage");
    ASSERT_TRUE(Shown("Canvas/SettingUI/Language"));
    const std::string holder = "Canvas/SettingUI/Language/Holder";
    ASSERT_EQ(Object(holder)->transform().childCount(), 2);
    // Each language is named in its own words whichever locale is active.
    EXPECT_EQ(Widget<engine::Text>(holder + "/Language_en/Label")->text, "English");
    EXPECT_EQ(Widget<engine::Text>(holder + "/Language_vi/Label")->text, "Tiếng Việt");
    EXPECT_TRUE(IsOn(holder + "/Language_en"));
    EXPECT_FALSE(IsOn(holder + "/Language_vi"));

    Tap(holder + "/Language_vi");
    EXPECT_EQ(engine::Localization::SelectedLocale(), "vi");
    EXPECT_FALSE(Shown("Canvas/SettingUI/Language")) << "choosing a language closes the page";
    EXPECT_EQ(label->text, "Cài đặt") << "labels re-render in the new language";
    EXPECT_EQ(label->font.path(), "fonts/DejaVuSerif") << "and take its font";
    EXPECT_EQ(Widget<engine::Text>("Canvas/SettingUI/Main/tgMusic/Label")->text, "Âm nhạc");
    // The page is closed by now, so labels on hidden objects have to take the new font as well.
    EXPECT_EQ(Widget<engine::Text>(holder + "/Language_en/Label")->font.path(), "fonts/DejaVuSerif");
    Object("Canvas/WinUI")->SetActive(true); // a screen shown later takes the locale's font as it shows
    EXPECT_EQ(Widget<engine::Text>("Canvas/WinUI/Panel/Reward/Value")->font.path(), "fonts/DejaVuSerif");
    Object("Canvas/WinUI")->SetActive(false);

    // Each toggle keeps the locale it was made for, wherever it sits among its siblings.
    Tap("Canvas/SettingUI/Main/btnLanguage");
    // Puts Vietnamese in front of English. If a toggle worked out its locale from its position,
    // the tap on English below would now choose the wrong one.
    Object(holder + "/Language_vi")->transform().SetAsFirstSibling();
    Tap(holder + "/Language_en");
    EXPECT_EQ(engine::Localization::SelectedLocale(), "en");
    EXPECT_EQ(label->text, "Settings");
    EXPECT_EQ(label->font.path(), "fonts/DejaVuSans");

    // Leaving the page without a choice changes nothing.
    Tap("Canvas/SettingUI/Main/btnLanguage");
    Tap("Canvas/SettingUI/Language/btnLanguageClose");
    EXPECT_FALSE(Shown("Canvas/SettingUI/Language"));
    EXPECT_TRUE(Shown(kMain));
    EXPECT_EQ(engine::Localization::SelectedLocale(), "en");
}

TEST_F(SettingUITest, TheChosenLanguageIsSelectedAgainAtTheNextStart) {
    OpenInMatch();
    Tap("Canvas/SettingUI/Main/btnLanguage");
    Tap("Canvas/SettingUI/Language/Holder/Language_vi");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Locale", ""), "vi");
    Reboot();
    // The locale is already back before any settings page has been opened.
    EXPECT_EQ(engine::Localization::SelectedLocale(), "vi");
    PlayShownStage();
    Tap("Canvas/IngameUI/SettingsButton");
    EXPECT_EQ(Widget<engine::Text>("Canvas/SettingUI/Main/Header/Label")->text, "Cài đặt");
    Tap("Canvas/SettingUI/Main/btnLanguage");
    EXPECT_TRUE(IsOn("Canvas/SettingUI/Language/Holder/Language_vi")) << "the page shows the kept choice";
}

TEST_F(SettingUITest, QuitLeavesEverySettingAlreadyInTheStore) {
    // The process id keeps test runs at the same time out of each other's folder; removing the
    // folder first clears what an earlier process with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lb-settings-quit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.db").string();
    // The store is swapped for one on disk before the boot, so everything the game saves in this
    // test goes to that file.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(file));
    OpenInMatch();
    Tap(kMusic);
    Tap("Canvas/SettingUI/Main/btnQuitGame");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Read back from the file by a second store, while the game's is still open: nothing waits for a flush.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(file));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Music", -1.0f), 0.0f);
    // Only the music switch was pressed, yet the sound volume is in the file too; with the
    // fallback of -1, the 1 must have been stored.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("SFX", -1.0f), 1.0f);
    engine::PlayerPrefs::Close();
    // Later tests get a store in memory again, and the file is closed before its folder is
    // deleted.
    engine::PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir);
}

TEST_F(SettingUITest, ClosingWithoutACallbackOnlyHides) {
    Boot();
    auto* settings = engine::World::Get().FindObjectOfType<SettingUI>(true);
    ASSERT_NE(settings, nullptr);
    // With no callback there is nobody to tell about the closing. The click must still hide the
    // overlay, and the pause flag and the time scale stay as they were.
    settings->Init(nullptr);
    Step();
    Tap("Canvas/SettingUI/Main/btnClose");
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_FALSE(Manager()->isPause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
