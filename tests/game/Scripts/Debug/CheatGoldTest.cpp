/*
 * Taps the cheat button in the booted game and checks the selected stage's purse, the saved
 * "Stages" text and the widgets that depend on the purse. DeveloperCorner::shown is static state
 * shared by the tests: those that need the button set it before Boot(), and the fixture clears it
 * afterwards. The last test calls the click handler directly, in a scene that has no match
 * manager.
 */
#include <string>

#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/DeveloperCorner.h"
#include "Scripts/Debug/btnCheatGold.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/support/BootFixture.h"

namespace {

const std::string kCheat = "Canvas/StageUI/DevCorner/btnCheatGold";

class CheatGoldTest : public gametest::BootFixture {
protected:
    void TearDown() override {
        // The flag outlives the test, so a leftover true would show the button to the test that
        // expects it hidden.
        DeveloperCorner::shown = false;
        BootFixture::TearDown();
    }
};

TEST_F(CheatGoldTest, HiddenUnlessTheDeveloperToolsAreOn) {
    Boot();
    EXPECT_FALSE(Shown(kCheat));
    const float coins = UserData::stages[0].currentCoin;
    Tap(kCheat);
    EXPECT_EQ(UserData::stages[0].currentCoin, coins);
}

TEST_F(CheatGoldTest, SetsTheCurrentStagesPurseSavesItAndRefreshesTheBoostCards) {
    DeveloperCorner::shown = true;
    Boot();
    ASSERT_TRUE(Shown(kCheat));
    // 37.5 leaves the first boost card disabled, so finding it enabled later proves that the cheat
    // refreshed the cards.
    Manager()->UpdateCurrency(37.5f);
    EXPECT_FALSE(Widget<engine::Button>("Canvas/StageUI/BoostCards/Boost0")->interactable);
    // The second tap tells setting from adding: a cheat that added would hold at least 20000 by
    // then.
    for (int click = 0; click < 2; ++click) {
        Tap(kCheat);
        EXPECT_EQ(UserData::stages[0].currentCoin, 10000.0f) << "set, not added";
    }
    EXPECT_NE(engine::PlayerPrefs::GetString("Stages").find("\"currentCoin\":10000.0"), std::string::npos);
    EXPECT_EQ(Widget<engine::Text>("Canvas/StageUI/Currency/Label")->text, "10000");
    EXPECT_TRUE(Widget<engine::Button>("Canvas/StageUI/BoostCards/Boost0")->interactable);
}

TEST_F(CheatGoldTest, ChangesOnlyTheSelectedStage) {
    DeveloperCorner::shown = true;
    Boot();
    const float first = UserData::stages[0].currentCoin;
    Tap("Canvas/StageUI/btnRight");
    RunFor(1.0f);
    ASSERT_EQ(UserData::currentStageIndex, 1);
    Tap(kCheat);
    EXPECT_EQ(UserData::stages[1].currentCoin, 10000.0f);
    EXPECT_EQ(UserData::stages[0].currentCoin, first);
}

TEST_F(CheatGoldTest, DoesNothingButLogWithoutAMatchManager) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(3));
    Step();
    ASSERT_EQ(Manager(), nullptr);
    engine::LogCapture log;
    btnCheatGold::OnClick();
    EXPECT_TRUE(log.Contains("btnCheatGold: no match manager is loaded"));
}

} // namespace
