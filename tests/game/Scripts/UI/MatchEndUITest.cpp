// The win and lose screens of campaign: the first clear, the payout into the right purse, the second
// payout of the double-reward button, and both buttons back to the stage select, pressed by a finger.
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "engine/render/Screen.h"
#include "engine/text/NumberText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/support/MatchFixture.h"

namespace {

// Drives the win and lose screens in two ways: directly, by calling Init on them after setting the
// coins dropped, and through a campaign match in which a base is brought down and the end delay
// runs out. Every test then compares three places that must agree: the purses in UserData, the
// stage indices, and what PlayerPrefs would give back. UserData is static and shared by the
// screens and the checks, so the tests set the purses they rely on first. Taps turn an object's
// path into a pixel centre and send it through the input system, with frames stepped in between.
class MatchEndUITest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Layout and input must share one size, or the pixel centre worked out from a button's
        // rectangle would be a different point for the injected touch.
        engine::Screen::SetHeadlessSize(1280, 720);
        engine::Input::SetScreenSize(1280, 720);
        // The tests index stages 1 and 2 directly, so the table needs at least three entries.
        ASSERT_GE(gd().stageData.size(), 3u);
    }
    void Tap(const std::string& path) {
        engine::GameObject* object = engine::World::Get().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        TapGroundless(engine::ComputeUiNode(*object).ScreenRectPixels().center());
    }
    // Press and release go into separate frames, each followed by a step, so the UI sees a touch
    // begin and then end at the same point.
    void TapGroundless(glm::vec2 point) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, point);
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, point);
        Step();
    }
    static float Purse(int stage) { return UserData::stages[static_cast<size_t>(stage)].currentCoin; }
    // The purses as the next boot reads them from the store.
    float SavedPurse(int stage) {
        // A full copy, since the vector is emptied next and Init has to rebuild it from what was
        // stored.
        const auto live = UserData::stages;
        UserData::stages.clear();
        UserData::Init(gd());
        const float saved = Purse(stage);
        // Puts the live purses back so that the rest of the test goes on with the game's own state
        // and not the reloaded one.
        UserData::stages = live;
        return saved;
    }
    // False for a path that finds nothing, for a hidden object, and for an active one under a
    // hidden parent.
    bool Shown(const char* path) {
        engine::GameObject* object = engine::World::Get().FindByPath(path);
        return object && object->activeInHierarchy();
    }
    // The placeholder matches none of the expected labels, so a screen without a coin label fails
    // the comparison instead of dereferencing null.
    std::string RewardText(MatchEndUI& screen) { return screen.glyrCoin ? screen.glyrCoin->text : "(none)"; }
};

TEST_F(MatchEndUITest, PayoutsGoIntoThePurseOfTheStageThatIsCurrentAfterwards) {
    const int last = static_cast<int>(gd().stageData.size()) - 1;
    // The columns current and unlocked are set before the screen opens; the ones after dropped are
    // what must hold afterwards. Only a win on the newest unlocked stage with another one behind
    // it moves both indices on. In the first clear, stage 0 is won with 7 coins: both indices
    // become 1, purse 1 goes from 3 to 10 and purse 0 stays at 3.
    struct Case {
        const char* what;
        bool win;
        int current, unlocked;
        float dropped;
        int paidStage, currentAfter, unlockedAfter;
        const char* label;
    } cases[] = {
        {"first clear", true, 0, 0, 7.0f, 1, 1, 1, "+7"},
        {"replayed stage", true, 0, 2, 7.0f, 0, 0, 2, "+7"},
        {"last stage", true, last, last, 7.0f, last, last, last, "+7"},
        {"loss", false, 1, 1, 7.0f, 1, 1, 1, "+7"},
        {"unfloored reward", false, 0, 0, 12.5f, 0, 0, 0, "+12.5"},
        {"no coins", true, 1, 2, 0.0f, 1, 1, 2, "+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A start value other than zero shows that the payout is added and does not replace the
        // purse. The amounts are exact in binary floating point, so sums such as 3 + 12.5 can be
        // compared with plain equality.
        for (auto& stage : UserData::stages) stage.currentCoin = 3.0f;
        UserData::currentStageIndex = c.current;
        UserData::currentStageUnlocked = c.unlocked;
        gm->currentCoinDropped = c.dropped;
        const int writes = engine::PlayerPrefs::WriteCount();
        // The two screens are different pointer types, so one side is cast to the shared base to
        // give the conditional a common type.
        MatchEndUI* screen = c.win ? static_cast<MatchEndUI*>(gm->winUI.get()) : gm->loseUI.get();
        if (c.win)
            gm->winUI->Init(*gm);
        else
            gm->loseUI->Init(*gm);
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_EQ(RewardText(*screen), c.label);
        EXPECT_EQ(screen->coin, c.dropped);
        EXPECT_EQ(UserData::currentStageIndex, c.currentAfter);
        EXPECT_EQ(UserData::currentStageUnlocked, c.unlockedAfter);
        // The index is written only when it changes. A first clear from stage 0 stores 1, while a
        // replay leaves the key absent and the fallback of -1 comes back.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentStageIndex", -1),
                  c.currentAfter == c.current ? -1 : c.currentAfter);
        for (int s = 0; s <= last; ++s)
            EXPECT_EQ(Purse(s), s == c.paidStage ? 3.0f + c.dropped : 3.0f) << "stage " << s;
        EXPECT_EQ(SavedPurse(c.paidStage), 3.0f + c.dropped) << "the purses are saved";
        // Holds for the case with no coins too: the screen writes to the store even when the purse
        // does not change.
        EXPECT_GT(engine::PlayerPrefs::WriteCount(), writes);
        // Hidden again so that the active check of the next case depends on its own Init.
        screen->gameObject()->SetActive(false);
        // Without this the index stored by the first clear would still be there for the replay
        // case, which expects an absent key.
        engine::PlayerPrefs::DeleteKey("CurrentStageIndex");
    }
}

TEST_F(MatchEndUITest, AFirstClearThroughTheMatchThenTheDoubleRewardButton) {
    for (auto& stage : UserData::stages) stage.currentCoin = 0.0f;
    // The next stage already holds coins, so the expected sum tells adding from overwriting.
    UserData::stages[1].currentCoin = 3.0f;
    StartCampaign(0);
    EntityController* enemyBase = BaseOf(1);
    ASSERT_NE(enemyBase, nullptr);
    enemyBase->currentInfo.hp = 0.0f;
    enemyBase->Dead();
    // 4.9 s and then 0.2 s more bracket the 5 s delay: still hidden at 4.9 s, shown by 5.1 s.
    RunFor(4.9f);
    EXPECT_FALSE(Shown("Canvas/WinUI"));
    RunFor(0.2f);
    ASSERT_TRUE(Shown("Canvas/WinUI")) << "5 s after the base fell";
    // Read from the match because the drop comes from the game data; the expectations below are
    // all built from it.
    const float reward = gm->currentCoinDropped;
    EXPECT_GT(reward, 0.0f) << "the enemy base drops coins";
    EXPECT_EQ(RewardText(*gm->winUI), "+" + engine::FloatToString(reward));
    EXPECT_EQ(UserData::currentStageIndex, 1);
    EXPECT_EQ(UserData::currentStageUnlocked, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentStageIndex", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentStageUnlocked", -1), 1);
    EXPECT_EQ(Purse(1), 3.0f + reward) << "the newly unlocked stage's purse";
    EXPECT_EQ(Purse(0), 0.0f) << "not the purse of the stage just won";

    Step(); // the screen starts: its buttons are wired
    Tap("Canvas/WinUI/Panel/btnAds");
    EXPECT_FALSE(Shown("Canvas/WinUI"));
    // Opening the screen paid once into purse 1 and the button pays the same amount again. With a
    // reward of 7 the purse goes 3, 10, 17.
    EXPECT_EQ(Purse(1), 3.0f + 2.0f * reward) << "the reward is paid a second time";
    EXPECT_EQ(SavedPurse(1), 3.0f + 2.0f * reward);
    EXPECT_TRUE(Shown("Canvas/StageUI")) << "back to the stage select";
    EXPECT_EQ(gm->stage.id, gd().stageData[1].id) << "of the newly unlocked stage";
}

TEST_F(MatchEndUITest, TheLoseScreenCreditsTheStagePlayedAndItsMenuButtonReturnsToIt) {
    for (auto& stage : UserData::stages) stage.currentCoin = 0.0f;
    UserData::currentStageUnlocked = 2;
    StartCampaign(2);
    // Set after the match has started. The label of +4 further down also shows that the player's
    // own falling base adds nothing to it.
    gm->currentCoinDropped = 4.0f;
    EntityController* base = BaseOf(0);
    ASSERT_NE(base, nullptr);
    base->currentInfo.hp = 0.0f;
    base->Dead();
    RunFor(5.1f);
    ASSERT_TRUE(Shown("Canvas/LoseUI"));
    EXPECT_EQ(RewardText(*gm->loseUI), "+4");
    EXPECT_EQ(Purse(2), 4.0f);
    Step();
    Tap("Canvas/LoseUI/Panel/btnMenu");
    EXPECT_FALSE(Shown("Canvas/LoseUI"));
    EXPECT_EQ(Purse(2), 4.0f) << "the menu button pays nothing more";
    EXPECT_TRUE(Shown("Canvas/StageUI"));
    EXPECT_EQ(gm->stage.id, gd().stageData[2].id);
    EXPECT_EQ(UserData::currentStageIndex, 2);
}

TEST_F(MatchEndUITest, AFirstClearOnAShortSavedStageListAddsTheMissingStagesFirst) {
    UserData::stages.resize(1); // a save from before the later stages existed
    UserData::stages[0].currentCoin = 5.0f;
    gm->currentCoinDropped = 7.0f;
    gm->winUI->Init(*gm);
    // The payout goes to index 1, which a list of one entry does not have, so the list must reach
    // the table's length before the coins are added.
    ASSERT_EQ(UserData::stages.size(), gd().stageData.size());
    EXPECT_EQ(Purse(0), 5.0f);
    EXPECT_EQ(Purse(1), 7.0f);
    // An added stage gets one entry per boost in the table, so that boosts can be looked up by the
    // same index as in older stages.
    EXPECT_EQ(UserData::stages[1].unlockedBuffs.size(), gd().stageBuffs.size());
    EXPECT_EQ(SavedPurse(1), 7.0f);
}

} // namespace
