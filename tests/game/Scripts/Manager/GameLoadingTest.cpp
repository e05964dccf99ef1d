/*
 * Checks the way from program start to a playable game: the boot scene with its loading bar, the
 * saved progress, the audio manager that outlives scene loads, and the menu that picks campaign or
 * versus. GameLoadingTest loads scenes itself and steps the engine by hand, while BootTest goes
 * through its fixture's Boot and looks at what the player then sees and hears. Both depend on
 * saved values being in PlayerPrefs before the boot scene runs, as that is when they are read.
 */
#include <gtest/gtest.h>

#include "Scripts/Data/UserData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/Menu/GameModeUI.h"
#include "engine/app/Boot.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

class GameLoadingTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // An in-memory store keeps each test away from real saves. UserData is static and outlives
        // a test, so its stages are emptied as well.
        engine::PlayerPrefs::OpenInMemory();
        UserData::stages.clear();
    }
    void TearDown() override {
        // The store stays open until the engine fixture is down, so an object that touches the
        // prefs while being destroyed still finds it.
        EngineFixture::TearDown();
        engine::PlayerPrefs::Close();
    }
    // Looks the manager up on each call because a scene load replaces it; the result is null while
    // the boot scene is up.
    static GameManager* Manager() { return engine::World::Get().FindObjectOfType<GameManager>(); }
};

TEST_F(GameLoadingTest, BootFillsTheBarForOneSecondThenOpensTheSavedStageSelect) {
    engine::PlayerPrefs::SetInt("CurrentStageIndex", 2);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    auto* bar = engine::World::Get().FindByPath("Canvas/Bar/Fill")->GetComponent<engine::Image>();
    // Half of the one-second fill, so the bar must be strictly between empty and full. The next
    // run brings the total to 1.1 seconds, just past the scene change.
    RunFor(0.5f);
    EXPECT_GT(bar->fillAmount(), 0.0f);
    EXPECT_LT(bar->fillAmount(), 1.0f);
    EXPECT_EQ(UserData::currentStageIndex, 2) << "progress is loaded first";
    ASSERT_NE(SoundManager::instance.get(), nullptr);
    EXPECT_EQ(Manager(), nullptr);
    RunFor(0.6f);
    ASSERT_NE(Manager(), nullptr) << "the game scene replaced the boot scene";
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    EXPECT_TRUE(Manager()->isCampaign);
    EXPECT_FALSE(Manager()->inGame) << "campaign opens on the stage select";
    EXPECT_TRUE(Manager()->currentMap);
    EXPECT_NE(SoundManager::instance.get(), nullptr) << "the audio manager survives the load";
}

TEST_F(GameLoadingTest, ModeMenuStartsCampaignOrVersus) {
    for (const bool campaign : {true, false}) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1));
        // Found again in each pass, since reloading scene 1 builds a new menu.
        auto* menu = engine::World::Get().FindObjectOfType<GameModeUI>();
        ASSERT_NE(menu, nullptr);
        Step();
        (campaign ? menu->btnCampaign : menu->btnPVP)->onClick.Invoke();
        // The click only requests the load; a few frames let the game scene come up and its
        // manager start.
        Step(3);
        GameManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->isCampaign, campaign);
        EXPECT_EQ(manager->inGame, !campaign) << "versus starts its battle at once";
    }
}

} // namespace

#include "game/support/BootFixture.h"

namespace {

class BootTest : public gametest::BootFixture {};

TEST_F(BootTest, AFreshBootStoresFullVolumesPlaysTheLobbyMusicAndOpensStageZero) {
    Boot();
    for (const char* key : {"Master", "Music", "SFX"}) {
        ASSERT_TRUE(engine::PlayerPrefs::HasKey(key)) << key;
        // The default of -1 cannot be mistaken for a stored 1. Full volume is a gain of 1, which
        // is 0 decibels.
        EXPECT_EQ(engine::PlayerPrefs::GetFloat(key, -1.0f), 1.0f) << key;
        EXPECT_EQ(MixerDecibels(key), 0.0f) << key;
    }
    const auto voices = engine::NullAudio::Voices();
    ASSERT_FALSE(voices.empty());
    bool lobbyLoops = false;
    for (const auto& voice : voices) lobbyLoops = lobbyLoops || (voice.clip == "bgm_lobby" && voice.loop);
    EXPECT_TRUE(lobbyLoops) << "the stage select loops the lobby music";
    EXPECT_TRUE(Shown("Canvas/StageUI"));
    EXPECT_EQ(UserData::currentStageIndex, 0);
    EXPECT_TRUE(Manager()->isCampaign);
    EXPECT_FALSE(Manager()->inGame);
}

TEST_F(BootTest, ASavedStageOpensOnItsStageSelect) {
    // Written before Boot, which reads them. The last check compares stage ids, so the manager
    // must have opened entry 2 of the stage data and not merely kept the index.
    engine::PlayerPrefs::SetInt("CurrentStageIndex", 2);
    engine::PlayerPrefs::SetInt("CurrentStageUnlocked", 2);
    Boot();
    EXPECT_EQ(UserData::currentStageIndex, 2);
    EXPECT_TRUE(Shown("Canvas/StageUI"));
    ASSERT_TRUE(Manager()->currentMap);
    EXPECT_EQ(Manager()->stage.id, Manager()->data()->stageData[2].id);
}

} // namespace
