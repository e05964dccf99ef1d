// The select_card script action goes through the card as a player's click does.
#include "Scripts/Debug/MatchScriptActions.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "engine/app/Script.h"
#include "game/support/MatchFixture.h"

namespace {

// Each test runs a single script line and then steps some frames before checking, because the
// action may wait and click in a later frame.
class SelectCardActionTest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        RegisterMatchScriptActions();
    }
    // The Script is destroyed on return, so an action still waiting for its card must live on
    // outside it. The line has t 0 and RunDue() gets a far later time, which makes it due at once.
    void RunAction(const std::string& line) {
        engine::Script script;
        std::string error;
        ASSERT_TRUE(script.LoadText(line + "\n", "test", error)) << error;
        ASSERT_TRUE(script.RunDue(1e9, error)) << error;
    }
    void InMatchWith(float resource) {
        StartCampaign(0);
        BaseOf(0)->resourceCarried = resource;
        // The cards have to take in the new resource before an action looks at them.
        gm->ingameUI->UpdateCardStatus();
        Step();
    }
    IGCardUI& Slot(int i) { return *gm->ingameUI->units[static_cast<size_t>(i)]; }
};

TEST_F(SelectCardActionTest, WaitsForTheMatchInsteadOfFailing) {
    gm->Init(true);
    RunFor(0.6f);
    RunAction(R"({"t":0,"do":"select_card","slot":0})");
    Step(10);
    EXPECT_FALSE(gm->currentSelected) << "no match yet: nothing to click";
    ClickWidget(*gm->stageUI->btnPlay);
    ASSERT_TRUE(gm->inGame);
    BaseOf(0)->resourceCarried = 100.0f;
    gm->ingameUI->UpdateCardStatus();
    Step(3);
    EXPECT_EQ(gm->currentSelected.get(), &Slot(0)) << "clicked once the card was shown";
}

TEST_F(SelectCardActionTest, AnUnaffordableOrCappedCardIsNotSelected) {
    InMatchWith(10.0f);
    RunAction(R"({"t":0,"do":"select_card","slot":0})");
    Step(3);
    EXPECT_FALSE(gm->currentSelected) << "15 with 10 in the base";
    // 500 in the base rules out the price as the reason, so the refusal below comes from the cap
    // that the two spawned units fill.
    BaseOf(0)->resourceCarried = 500.0f;
    gm->SpawnUnits("unit6", 0, 2, Area0Centre(), glm::vec3(1.0f), 1.0f, 1.0f, true);
    gm->ingameUI->UpdateCardStatus();
    RunAction(R"({"t":0,"do":"select_card","slot":4})");
    Step(3);
    EXPECT_FALSE(gm->currentSelected) << "the priest is at its cap of 2";
}

TEST_F(SelectCardActionTest, TheWorkerSlotPressesTheWorkerButtonAndPaysTheTablePrice) {
    InMatchWith(100.0f);
    RunAction(R"({"t":0,"do":"select_card","slot":5})");
    Step(3);
    EXPECT_EQ(CountUnits("unit_worker", 0), 3);
    const GameData& data = *gm->data();
    // Index 2 counts from zero and so belongs to the third worker: two exist before the press, and
    // the new one costs twice that entry.
    const float third = data.desiredWorkerWaitTimes[2] * 2.0f;
    ASSERT_NE(third, data.unitInfoData.Find("unit_worker")->cost)
        << "the table price differs from the record's";
    EXPECT_FLOAT_EQ(BaseOf(0)->resourceCarried, 100.0f - third)
        << "the third worker costs the table entry 2 x 2";
    EXPECT_FALSE(gm->currentSelected);
}

} // namespace
