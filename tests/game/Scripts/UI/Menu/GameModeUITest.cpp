// The home scene after a versus match: its buttons, pressed by a finger, start either mode once.
#include "Scripts/Unit/EntityController.h"
#include "game/support/BootFixture.h"

namespace {

class GameModeUITest : public gametest::BootFixture {
protected:
    // The AI's base falls: 5 s later the versus match ends in the home scene.
    void WinVersus() {
        Manager()->Init(false);
        ASSERT_TRUE(Manager()->inGame);
        for (const auto& unit : Manager()->currentUnits)
            if (unit && unit->baseInfo.type == UnitType::Base && unit->teamIndex != 0 &&
                unit->gameObject()->activeInHierarchy()) {
                unit->currentInfo.hp = 0.0f;
                unit->Dead();
                break;
            }
        RunFor(5.2f);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1) << "the home scene follows a versus match";
        Step();
    }
};

TEST_F(GameModeUITest, AVersusMatchEndsInTheHomeSceneWhoseButtonsStartEitherMode) {
    Boot();
    WinVersus();
    ASSERT_TRUE(Shown("Canvas/HomeUI/btnCampaign"));
    Tap("Canvas/HomeUI/btnCampaign");
    Step(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_TRUE(Manager()->isCampaign);
    EXPECT_FALSE(Manager()->inGame) << "campaign opens the stage select";
    EXPECT_TRUE(Shown("Canvas/StageUI"));

    WinVersus();
    const int battleMusic = CountPlays("bgm_ingame");
    Tap("Canvas/HomeUI/btnPVP");
    Step(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_FALSE(Manager()->isCampaign);
    EXPECT_TRUE(Manager()->inGame) << "versus starts its battle at once";
    EXPECT_EQ(CountPlays("bgm_ingame"), battleMusic + 1);
}

TEST_F(GameModeUITest, ASecondClickWhileTheLoadRunsStartsNothing) {
    Boot();
    for (const char* second : {"Canvas/HomeUI/btnPVP", "Canvas/HomeUI/btnCampaign"}) {
        WinVersus();
        const int battles = CountPlays("start_game");
        // Two fingers lift in the same frame: the second click lands while the first one's load is
        // pending (a load is carried out at the start of the next frame).
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, CentreOf("Canvas/HomeUI/btnPVP"));
        engine::Input::InjectTouch(1, engine::TouchPhase::Began, CentreOf(second));
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, CentreOf("Canvas/HomeUI/btnPVP"));
        engine::Input::InjectTouch(1, engine::TouchPhase::Ended, CentreOf(second));
        Step(4);
        ASSERT_NE(Manager(), nullptr);
        EXPECT_FALSE(Manager()->isCampaign) << second;
        EXPECT_EQ(CountPlays("start_game"), battles + 1) << "one load, one battle start (" << second << ")";
    }
}

} // namespace
