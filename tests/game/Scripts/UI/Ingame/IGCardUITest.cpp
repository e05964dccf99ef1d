// The unit cards of the match HUD, played the player's way: clicks on the cards and taps on the lane.
#include <cmath>

#include "Scripts/Level/SpawnArea.h"
#include "Scripts/Utils/Utils.h"
#include "engine/text/NumberText.h"
#include "engine/ui/EventSystem.h"
#include "game/support/MatchFixture.h"

namespace {

// Plays the unit cards of stage 0 with injected clicks and taps, then checks units, resource and
// card display. The player's base holds the purse: a sale lowers its resourceCarried, and
// SetResource sets it. UpdateCardStatus brings prices, counts, grey state and selection up to
// date, so tests that change caps, tables or unit numbers by hand call it before they assert. A
// fighting card is first selected and then spawns on a lane tap, while the worker card buys at
// once.
class IGCardUITest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartCampaign(0);
        Step();
        base = BaseOf(0);
        ASSERT_NE(base, nullptr);
    }
    // The index must name a filled slot: 0 to 4 are the fighting cards, 5 is the worker.
    IGCardUI& Slot(int i) { return *gm->ingameUI->units[static_cast<size_t>(i)]; }
    // Refreshes the cards in the same call, so a test sees the new state without stepping a frame,
    // during which income or cooldowns could move.
    void SetResource(float amount) {
        base->resourceCarried = amount;
        gm->ingameUI->UpdateCardStatus();
    }
    EntityController* base = nullptr;
};

TEST_F(IGCardUITest, CardsShowTheirUnitPriceAndCountFromTheSlots) {
    // Slot order is not id order: unit5 sits in slot 2 and unit4 in slot 3. The slot numbers in
    // the other tests rely on this.
    const char* ids[] = {"unit1", "unit2", "unit5", "unit4", "unit6", "unit_worker"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        IGCardUI& card = Slot(i);
        EXPECT_EQ(card.info.id, ids[i]);
        ASSERT_TRUE(card.icon->sprite) << "the icon atlas has the unit";
        EXPECT_EQ(card.icon->sprite.path(), "sprites/icons/" + std::string(ids[i]));
        EXPECT_EQ(card.glyrName->entry, ids[i]);
    }
    EXPECT_EQ(Slot(0).glyrCost->text, engine::FloatToString(gd().unitInfoData.Find("unit1")->cost));
    EXPECT_EQ(Slot(2).glyrCount->text, "0/4");
    EXPECT_EQ(Slot(5).glyrCount->text, "2/8") << "the map's two workers count";
    EXPECT_EQ(Slot(5).glyrCost->text, engine::FloatToString(gd().desiredWorkerWaitTimes[2] * 2.0f))
        << "worker table entry 2 times 2";
    EXPECT_FALSE(Slot(5).remainCooldownFill->gameObject()->activeSelf()) << "workers have no cooldown";
    EXPECT_TRUE(Slot(0).remainCooldownFill->gameObject()->activeSelf());
    // The name label's entry is the unit id, while the Text on the same object holds the
    // translated name that the player reads.
    EXPECT_EQ(Slot(0).glyrName->gameObject()->GetComponent<engine::Text>()->text, "Swordsman");
}

TEST_F(IGCardUITest, AClickSelectsATapInAreaZeroSpawnsPaysAndStartsTheRadialCooldown) {
    SetResource(100.0f);
    IGCardUI& card = Slot(0);
    const float cooldown = card.info.spawnCooldown;
    ClickWidget(card);
    EXPECT_EQ(gm->currentSelected.get(), &card);
    EXPECT_TRUE(card.toggle->isOn());
    EXPECT_TRUE(map().spawnAreas[0].spawnPoints[0]->activeSelf()) << "the spawn area shows while selected";
    const glm::vec2 point = ScreenOf(Area0Centre());
    // A tap that hits a widget does not reach the lane, so this must hold or the spawn checks
    // below would fail for the wrong reason.
    ASSERT_EQ(engine::EventSystem::Raycast(point), nullptr) << "nothing of the HUD over the area's centre";
    TapScreen(point);
    EXPECT_EQ(CountUnits("unit1", 0), 2) << "spawnCount 2";
    EXPECT_FLOAT_EQ(base->resourceCarried, 100.0f - card.info.cost);
    // The cooldown has already run for one frame when the tap helper returns, hence the single
    // kDt.
    EXPECT_NEAR(card.remainCooldown, cooldown - kDt, 1e-4f);
    RunFor(1.0f);
    // The fill is the share of the cooldown still to wait: one second plus that first frame is
    // gone.
    EXPECT_NEAR(card.remainCooldownFill->fillAmount(), (cooldown - 1.0f - kDt) / cooldown, 0.02f);
    TapScreen(point);
    EXPECT_EQ(CountUnits("unit1", 0), 2) << "still cooling down";
    // Waits out the rest with 0.1 s to spare, so frame rounding cannot leave a sliver of cooldown.
    RunFor(cooldown - 1.0f + 0.1f);
    EXPECT_FLOAT_EQ(card.remainCooldownFill->fillAmount(), 0.0f);
    TapScreen(point);
    // The refused tap added nothing, so two sales of two units make 4.
    EXPECT_EQ(CountUnits("unit1", 0), 4);
    EXPECT_EQ(Slot(0).glyrCount->text, "4/" + engine::FloatToString(card.info.spawnCap));
}

// Panning the view puts one screen point over both a card and the spawn area. The touch must then
// belong to the HUD alone: the selected slot 0 does not spawn, although the ground under the
// finger would allow it.
TEST_F(IGCardUITest, ATapOnACardOverTheSpawnAreaNeitherSpawnsNorPays) {
    SetResource(100.0f);
    ClickWidget(Slot(0));
    ASSERT_EQ(gm->currentSelected.get(), &Slot(0));
    // Pan the view so that the spawn area lies under the card row.
    gm->camHolder->transform().SetPosition(gm->originalCamPos + glm::vec3(0, 0, 12));
    Step();
    const glm::vec2 onCard = engine::ComputeUiNode(*Slot(3).gameObject()).ScreenRectPixels().center();
    const engine::Ray ray = gm->cam->ScreenPointToRay(onCard);
    // Follows the ray to the plane y = 0. From a height of 10 with a direction y of -0.5 the
    // factor is 20, and 10 + 20 * -0.5 = 0.
    const glm::vec3 ground = ray.origin + (-ray.origin.y / ray.direction.y) * ray.direction;
    ASSERT_TRUE(map().spawnAreas[0].Contains(ground)) << "the card lies over the spawn area";
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, onCard);
    Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, onCard);
    // Asked after the release is injected but before the step that handles it, because the lifted
    // finger must still count as over the card in that frame.
    EXPECT_TRUE(Utils::IsPointerOverUIObject(0)) << "the finger is over the card";
    Step();
    EXPECT_EQ(CountUnits("unit1", 0), 0);
    EXPECT_FLOAT_EQ(base->resourceCarried, 100.0f) << "nothing paid, not even for the card under the finger";
}

TEST_F(IGCardUITest, UnaffordableOrCappedCardsGreyAndSwitchOff) {
    // The mage costs 40, so 39 is one short. The later 40 shows that the test is "at least the
    // price" and not "more than the price".
    SetResource(39.0f);
    IGCardUI& mage = Slot(2);
    EXPECT_EQ(mage.icon->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "grey while unaffordable";
    ClickWidget(mage);
    EXPECT_FALSE(mage.toggle->isOn());
    EXPECT_FALSE(gm->currentSelected);
    SetResource(40.0f);
    EXPECT_EQ(mage.icon->color, glm::vec4(1.0f)) << "exactly the price is affordable";
    ClickWidget(mage);
    EXPECT_EQ(gm->currentSelected.get(), &mage);
    // Another spend leaves it short: the next refresh switches the selection off.
    SetResource(10.0f);
    // Toggle and currentSelected must clear together, or a lane tap could still spawn from a card
    // that looks switched off.
    EXPECT_FALSE(mage.toggle->isOn());
    EXPECT_FALSE(gm->currentSelected);
    // The priest's cap of 2: at the cap it is not usable, even with resource to spare.
    SetResource(500.0f);
    // The priests are spawned directly and not bought, and 500 rules out the price, so the cap is
    // what disables the card.
    gm->SpawnUnits("unit6", 0, 2, Area0Centre(), glm::vec3(1.0f), 1.0f, 1.0f, true);
    gm->ingameUI->UpdateCardStatus();
    IGCardUI& priest = Slot(4);
    EXPECT_EQ(priest.glyrCount->text, "2/2");
    EXPECT_FLOAT_EQ(priest.fillCount->fillAmount(), 1.0f);
    ClickWidget(priest);
    EXPECT_FALSE(gm->currentSelected);
    EXPECT_EQ(priest.icon->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(IGCardUITest, TheWorkerCardPaysThePriceTableAndStopsAtItsEnd) {
    IGCardUI& worker = Slot(5);
    // The price is the table entry at the current worker count, times that count: entry 2 times 2
    // for the third worker, entry 3 times 3 for the fourth.
    const float third = gd().desiredWorkerWaitTimes[2] * 2.0f;
    SetResource(third - 1.0f);
    EXPECT_FALSE(worker.button->interactable) << "one short of the third worker";
    ClickWidget(worker);
    EXPECT_EQ(CountUnits("unit_worker", 0), 2);
    SetResource(100.0f);
    ClickWidget(worker);
    EXPECT_EQ(CountUnits("unit_worker", 0), 3);
    EXPECT_FLOAT_EQ(base->resourceCarried, 100.0f - third) << "paid the table entry 2 x 2";
    EXPECT_EQ(worker.glyrCost->text, engine::FloatToString(gd().desiredWorkerWaitTimes[3] * 3.0f))
        << "entry 3 x 3 next";
    EXPECT_FALSE(gm->currentSelected) << "the worker card spawns at once, it selects nothing";
    // A table that ends before the cap: the count at its end is not for sale, never read past the end.
    gd().desiredWorkerWaitTimes.resize(3);
    // Three workers are alive and entries 0 to 2 remain, so the next price would need entry 3. The
    // cost becomes infinite instead, which no resource can meet, and the label shows a dash.
    gm->ingameUI->UpdateCardStatus();
    EXPECT_TRUE(std::isinf(worker.GetRealCost()));
    EXPECT_EQ(worker.glyrCost->text, "-");
    EXPECT_FALSE(worker.button->interactable);
}

TEST_F(IGCardUITest, ACapOfZeroShowsAnEmptyCountFill) {
    Slot(0).info.spawnCap = 0.0f; // no cap
    // A fill of 0.7 is planted first, so the 0 below must come from the refresh and not from an
    // untouched default. Count over cap would be 3/0 here.
    Slot(0).fillCount->SetFillAmount(0.7f);
    gm->SpawnUnits("unit1", 0, 3, Area0Centre(), glm::vec3(1.0f), 1.0f, 1.0f, true);
    gm->ingameUI->UpdateCardStatus();
    EXPECT_EQ(Slot(0).glyrCount->text, "3/0");
    EXPECT_FLOAT_EQ(Slot(0).fillCount->fillAmount(), 0.0f);
}

TEST_F(IGCardUITest, CardsCarryTheStageBoostsAtTheirLevel) {
    BuffInfo& haul = *gd().buffData.Find("boost_haul");
    // Cleared to defaults first, so nothing of the loaded effect mixes with the type and modifier
    // set next.
    haul.effectsOfLevel[0].effects[0] = Effect{};
    haul.effectsOfLevel[0].effects[0].type = EffectType::SpawnCap;
    haul.effectsOfLevel[0].effects[0].mod = Modifier{2.0f, ModifierType::Flat};
    // unit4 sits in slot 3, so that card gains the boost and the mage in slot 2 keeps its cap of
    // 4.
    haul.additionalTargets = {"unit4"};
    gd().stageBuffs[2].effectAddedPerLevel = 1.0f;
    struct Case {
        int level;
        float knightCap;
    } cases[] = {{0, 5.0f}, {3, 8.0f}};
    // Level 0 gives 3 + 2 + 0 = 5 and level 3 gives 3 + 2 + 3 * 1 = 8. The second pass also shows
    // that Init starts from the unboosted cap: building on the first pass's 5 would give 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level sits at index 2, the same index as the stageBuffs entry changed above; the two
        // lists are matched by position.
        UserData::stages[0].unlockedBuffs[2].levelIndex = c.level;
        gm->ingameUI->Init(*gm);
        EXPECT_FLOAT_EQ(Slot(3).info.spawnCap, c.knightCap) << "cap 3 plus 2 plus 1 per level";
        EXPECT_FLOAT_EQ(Slot(2).info.spawnCap, 4.0f) << "the mage is not a target";
    }
}

TEST_F(IGCardUITest, TheFreeWorkerSpawnsOneUncountedWorkerOncePerMatch) {
    IngameUI& hud = *gm->ingameUI;
    ASSERT_TRUE(hud.btnAdsSpawn->interactable);
    ClickWidget(*hud.btnAdsSpawn);
    EXPECT_EQ(CountUnits("unit_worker", 0), 3);
    EXPECT_FALSE(hud.btnAdsSpawn->interactable);
    ClickWidget(*hud.btnAdsSpawn);
    EXPECT_EQ(CountUnits("unit_worker", 0), 3) << "once per match";
    hud.UpdateCardStatus();
    // CountUnits sees all three workers on the field, but unitCount leaves out a unit whose
    // countToCap is false. The next worker is therefore still priced at a count of 2.
    EXPECT_EQ(Slot(5).unitCount(), 2) << "the free worker counts toward neither cap nor price";
    bool near = false;
    // The free worker is recognised by countToCap being false. If there is none, near stays false
    // and the check fails as well.
    for (const auto& u : gm->currentUnits)
        if (u && u->baseInfo.id == "unit_worker" && !u->countToCap)
            near = glm::distance(u->transform()->position(),
                                 base->transform()->position() + glm::vec3(0, 0, 2)) < 0.5f;
    EXPECT_TRUE(near) << "2 units in front of the base";
}

} // namespace
