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

TEST_F(CampaignThroughHudTest, AnArmySentThroughTheCardsWinsStageZero) {
    PressPlay();
    // Workers first; then the fighting cards in turn, each sent when it comes up lit (usable) with its
    // cooldown wheel empty, as a player reads them; a card at its cap is passed over. One card type alone
    // does not take the stage.
    std::vector<IGCardUI*> cards;
    for (const auto& unit : gm->ingameUI->units)
        if (unit && unit->toggle) cards.push_back(unit.get());
    ASSERT_EQ(cards.size(), 5u);
    IGCardUI& worker = *gm->ingameUI->units[5];
    ASSERT_TRUE(worker.button);
    const glm::vec2 lane = ScreenOf(Area0Centre());
    int sent = 0;
    size_t next = 0;
    float t = 0.0f;
    for (; t < 360.0f && !Decided(); t += 4 * kFrame) {
        if (worker.unitCount() < 6 && worker.button->interactable) { // workers first, up to a crew of six
            TapAt(engine::ComputeUiNode(*worker.gameObject()).ScreenRectPixels().center());
            continue;
        }
        IGCardUI& card = *cards[next % cards.size()];
        const bool lit = card.icon->color == glm::vec4(1.0f);
        const bool ready = card.remainCooldownFill->fillAmount() == 0.0f;
        const bool capped =
            card.info.spawnCap > 0.0f && static_cast<float>(card.unitCount()) >= card.info.spawnCap;
        if (capped) {
            ++next;
            Step(2, kFrame);
        } else if (lit && ready) {
            if (!card.toggle->isOn())
                TapAt(engine::ComputeUiNode(*card.gameObject()).ScreenRectPixels().center());
            TapAt(lane);
            ++sent;
            ++next;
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
