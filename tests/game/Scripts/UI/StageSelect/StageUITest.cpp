// The stage select and its boost shop, pressed the player's way.
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/Ability/Ability.h"
#include "Scripts/UI/StageSelect/StageBoostCardUI.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberText.h"
#include "game/support/MatchFixture.h"

namespace {

// Works the stage select through its own widgets and reads the outcome from UserData, the store
// and the game manager. SetUp opens the campaign and waits until the map has settled, because
// arrows and the play button are ignored during a slide; the tests wait the same 0.6 s after an
// arrow for the same reason. Where a test changes game data or saved levels directly, the screen
// has to be refreshed before its labels are read. A purchase must come before the units that are
// to carry it.
class StageUITest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        gm->Init(true);
        RunFor(0.6f);
        ui = gm->stageUI.get();
        ASSERT_TRUE(ui->gameObject()->activeSelf());
    }
    // The index is the boost's position in the stage table, the same one used for unlockedBuffs;
    // it must be below the number of cards.
    StageBoostCardUI& Card(int k) { return *ui->buffCards[static_cast<size_t>(k)]; }
    // Borrowed from the game manager, which holds the screen; set anew in SetUp for every test.
    StageUI* ui = nullptr;
};

TEST_F(StageUITest, ArrowsSlideTheMapsAndStopAtBothEnds) {
    EXPECT_FALSE(ui->btnLeft->interactable) << "stage 0";
    EXPECT_EQ(ui->glyrStageName->gameObject()->GetComponent<engine::Text>()->text, "Green Fields");
    EXPECT_EQ(ui->glyrStageNumber->gameObject()->GetComponent<engine::Text>()->text, "Stage 1");
    // The left arrow is already disabled at stage 0, so the click must leave the index alone.
    ClickWidget(*ui->btnLeft);
    EXPECT_EQ(UserData::currentStageIndex, 0);
    ClickWidget(*ui->btnRight);
    EXPECT_EQ(UserData::currentStageIndex, 1);
    EXPECT_TRUE(gm->isScrolling);
    ClickWidget(*ui->btnRight); // during the slide
    EXPECT_EQ(UserData::currentStageIndex, 1) << "arrows do nothing while the map slides";
    RunFor(0.6f);
    EXPECT_EQ(gm->currentMap->gameObject()->name, "map_riverside");
    // Two stages remain after stage 1, so two of the four clicks move and the other two land on
    // the disabled arrow.
    for (int i = 0; i < 4; ++i) {
        ClickWidget(*ui->btnRight);
        RunFor(0.6f);
    }
    EXPECT_EQ(UserData::currentStageIndex, 3) << "stops at the last stage";
    EXPECT_FALSE(ui->btnRight->interactable);
    EXPECT_TRUE(ui->btnLeft->interactable);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentStageIndex", -1), 3);
}

TEST_F(StageUITest, TheRightArrowStopsAtTheLastStageBothTheSaveAndTheTableHold) {
    // The last reachable stage is set by the shorter of the two lists: two saved stages end at
    // index 1, and six saved ones against a table of four end at index 3.
    UserData::stages.resize(2); // a save that knows fewer stages than the table
    ClickWidget(*ui->btnRight);
    RunFor(0.6f);
    EXPECT_EQ(UserData::currentStageIndex, 1);
    EXPECT_FALSE(ui->btnRight->interactable);
    UserData::stages.resize(6, UserData::NewStage(gd())); // and one that knows more
    // The list was changed behind the screen's back; opening the stage select again makes it work
    // out its limits anew.
    gm->Init(true);
    RunFor(0.6f);
    // Five clicks would be enough to reach index 5, the end of the saved list, if the table did
    // not stop them.
    for (int i = 0; i < 5; ++i) {
        ClickWidget(*ui->btnRight);
        RunFor(0.6f);
    }
    EXPECT_EQ(UserData::currentStageIndex, 3) << "the stage table ends at 3";
    EXPECT_FALSE(ui->btnRight->interactable);
}

TEST_F(StageUITest, ALockedStageGreysPlayShowsTheOffLookAndHidesTheBoostCards) {
    ClickWidget(*ui->btnRight);
    RunFor(0.6f);
    ASSERT_EQ(UserData::currentStageIndex, 1);
    EXPECT_FALSE(ui->btnPlay->interactable);
    // The button holds its graphic as a general type, while the greyscale state belongs to Image.
    auto* graphic = dynamic_cast<engine::Image*>(ui->btnPlay->targetGraphic.get());
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->greyscale());
    EXPECT_FALSE(ui->btnPlayOn->activeSelf());
    EXPECT_TRUE(ui->btnPlayOff->activeSelf());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Card(k).gameObject()->activeSelf());
    ClickWidget(*ui->btnPlay);
    EXPECT_FALSE(gm->inGame) << "a locked stage cannot be played";
    ClickWidget(*ui->btnLeft);
    RunFor(0.6f);
    EXPECT_TRUE(ui->btnPlay->interactable);
    EXPECT_FALSE(graphic->greyscale());
    EXPECT_TRUE(ui->btnPlayOn->activeSelf());
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Card(k).gameObject()->activeSelf());
}

TEST_F(StageUITest, PlayIsIgnoredWhileTheMapSlidesThenStartsTheBattle) {
    // Stage 1 is unlocked first, so the slide is the only thing that can make the play button do
    // nothing.
    UserData::currentStageUnlocked = 1;
    ClickWidget(*ui->btnRight);
    ASSERT_TRUE(gm->isScrolling);
    ClickWidget(*ui->btnPlay);
    EXPECT_FALSE(gm->inGame);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    RunFor(0.6f);
    ClickWidget(*ui->btnPlay);
    EXPECT_TRUE(gm->inGame);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(gm->ingameUI->gameObject()->activeSelf());
}

TEST_F(StageUITest, BuyingAtExactlyThePriceRaisesTheLevelSavesAndShowsTheNextPrice) {
    StageBoostCardUI& blades = Card(0);
    gd().buffData.Find("boost_blades")->upgradeCost = 100.0f;
    gd().stageBuffs[0].costMultiPerLevel = 1.5f;
    // Each price is the base cost times 1.5 to the power of the level, with the fraction dropped:
    // 100, 150, 225, then 337.5 shown as 337. The fifth is 506.25 and shows 506. It comes from the
    // unrounded base, since 337 times 1.5 would give only 505.
    const float prices[] = {100.0f, 150.0f, 225.0f, 337.0f};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        // The purse is back at 0 after each purchase, so it holds exactly the price; affordable
        // has to include equal.
        gm->UpdateCurrency(prices[level]);
        EXPECT_EQ(blades.glyrCost->text, engine::FloatToString(prices[level]));
        EXPECT_TRUE(blades.btn->interactable);
        EXPECT_FALSE(blades.icon->greyscale());
        ClickWidget(*blades.btn);
        EXPECT_EQ(UserData::stages[0].unlockedBuffs[0].levelIndex, level + 1);
        EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 0.0f);
        // The closing brace is part of the search, so level 1 cannot be matched by a 10 or a 12.
        EXPECT_NE(engine::PlayerPrefs::GetString("Stages", "")
                      .find("\"levelIndex\":" + std::to_string(level + 1) + "}"),
                  std::string::npos);
        EXPECT_NE(engine::PlayerPrefs::GetString("Stages", "").find("\"currentCoin\":0.0"),
                  std::string::npos);
        EXPECT_FALSE(blades.btn->interactable) << "the next level is not affordable with 0 coins";
        EXPECT_TRUE(blades.icon->greyscale());
    }
    EXPECT_EQ(blades.glyrCost->text, "506");
    EXPECT_EQ(gm->glyrCurrency->text, "0");
}

TEST_F(StageUITest, TheEffectLabelShowsTheValueAtTheCurrentLevel) {
    BuffInfo& haul = *gd().buffData.Find("boost_haul");
    haul.effectsOfLevel[0].effects[0].mod.value = 5.0f;
    gd().stageBuffs[2].effectAddedPerLevel = 2.5f;
    // Level 2 adds two steps to the level-0 value: 5 + 2 * 2.5 = 10, shown with one decimal.
    UserData::stages[0].unlockedBuffs[2].levelIndex = 2;
    // The values above were set without a purchase, so nothing else would redraw the cards.
    ui->UpdateCards();
    EXPECT_EQ(Card(2).glyrEffect->text, "+10.0");
    EXPECT_EQ(Card(2).glyrTittle->entry, "boost_haul");
    ASSERT_TRUE(Card(2).icon->sprite);
    EXPECT_EQ(Card(2).icon->sprite.path(), "sprites/icons/boost_haul");
}

TEST_F(StageUITest, UnitsSpawnedAfterAPurchaseCarryTheBoost) {
    gm->UpdateCurrency(100.0f);
    ClickWidget(*Card(2).btn); // haul: what a worker's swing gathers
    ASSERT_EQ(UserData::stages[0].unlockedBuffs[2].levelIndex, 1);
    ClickWidget(*ui->btnPlay);
    ASSERT_TRUE(gm->inGame);
    auto units = gm->SpawnUnits("unit_worker", 0, 1, Area0Centre(), glm::vec3(0.0f), 1.0f, 1.0f, true);
    ASSERT_EQ(units.size(), 1u);
    const Ability& gather = *units[0]->abilities[0];
    const float base = gather.baseEffects[0].mod.value;
    const float levelZero = gd().buffData.Find("boost_haul")->effectsOfLevel[0].effects[0].mod.value;
    const float perLevel = gd().stageBuffs[2].effectAddedPerLevel;
    // With a step of zero, level 1 would equal level 0 and the comparison below could not tell
    // them apart.
    ASSERT_GT(perLevel, 0.0f);
    // The shares are added up before they multiply the base. For example, a base of 10 with a
    // level-0 share of 0.1 and a step of 0.05 gives 10 * 1.15 = 11.5.
    EXPECT_NEAR(gather.currentEffects[0].mod.value, base * (1.0f + levelZero + perLevel), 1e-3f)
        << "level 1: the level-0 share and one step more";
}

} // namespace
