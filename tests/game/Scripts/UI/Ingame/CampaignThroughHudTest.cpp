// Campaign stage 0 played only through what a player can touch: Play on the stage select, clicks on the
// unit cards and taps on the lane inside the spawn area.
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/WinUI.h"
#include "game/support/MatchFixture.h"

namespace {

class CampaignThroughHudTest : public gametest::MatchFixture {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void PressPlay() {
        gm->Init(true);
        RunFor(0.6f);
        ClickWidget(*gm->stageUI->btnPlay);
        ASSERT_TRUE(gm->inGame);
    }
    bool Decided() { return gm->winUI->gameObject()->activeSelf() || gm->loseUI->gameObject()->activeSelf(); }
    void TapAt(glm::vec2 point) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, point);
        Step(1, kFrame);
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, point);
        Step(1, kFrame);
    }
};

TEST_F(CampaignThroughHudTest, SwordsmenSentThroughTheCardsWinStageZero) {
    PressPlay();
    IGCardUI& swordsman = *gm->ingameUI->units[0];
    ASSERT_EQ(swordsman.info.id, "unit1");
    const glm::vec2 card = engine::ComputeUiNode(*swordsman.gameObject()).ScreenRectPixels().center();
    const glm::vec2 lane = ScreenOf(Area0Centre());
    int sent = 0;
    float t = 0.0f;
    for (; t < 300.0f && !Decided(); t += 4 * kFrame) {
        // What the player sees: the card lit (usable) and its cooldown wheel empty.
        const bool lit = swordsman.icon->color == glm::vec4(1.0f);
        const bool ready = swordsman.remainCooldownFill->fillAmount() == 0.0f;
        if (lit && ready) {
            if (!swordsman.toggle->isOn()) TapAt(card);
            TapAt(lane);
            ++sent;
        } else {
            Step(2, kFrame);
        }
        Step(2, kFrame);
    }
    EXPECT_GT(sent, 5);
    EXPECT_GT(t, 30.0f) << "a real fight";
    EXPECT_TRUE(gm->winUI->gameObject()->activeSelf()) << "the enemy base fell";
    EXPECT_FALSE(gm->loseUI->gameObject()->activeSelf());
    EXPECT_EQ(UserData::currentStageUnlocked, 1) << "the next stage opens";
}

TEST_F(CampaignThroughHudTest, AnIdlePlayerLosesStageZero) {
    PressPlay();
    float t = 0.0f;
    for (; t < 300.0f && !Decided(); t += 1.0f) RunFor(1.0f, kFrame);
    EXPECT_GT(t, 60.0f) << "the waves need a while";
    EXPECT_TRUE(gm->loseUI->gameObject()->activeSelf()) << "the waves take the base";
    EXPECT_FALSE(gm->winUI->gameObject()->activeSelf());
    EXPECT_EQ(UserData::currentStageUnlocked, 0);
}

} // namespace
