/*
 * Feeds touches to gm and checks when a tap turns the selected card into units. SelectUnit1 starts
 * a match and selects the card, the test sets the base's resourceCarried and the card's
 * remainCooldown, and TapGround delivers the tap. A spawn needs a selected card, a point inside
 * area 0, a finished cooldown and enough resource. The "Touch" log line comes earlier than these
 * last three checks, so it tells a refused tap from one that was not taken up at all.
 */
#include "engine/log/Debug.h"
#include "game/support/MatchFixture.h"

namespace {

class TapToSpawnTest : public gametest::MatchFixture {
protected:
    // Campaign stage 0 with the unit1 card (two units a spawn, with a cooldown) selected.
    IGCardUI* SelectUnit1() {
        StartCampaign(0);
        IGCardUI* card = Card("unit1");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(card, nullptr);
        gm->currentSelected.Reset(card);
        return card;
    }
};

TEST_F(TapToSpawnTest, PaysExactlyTheCostStartsTheCooldownAndSpawnsTheCardsCount) {
    IGCardUI* card = SelectUnit1();
    // Exactly the price: this shows that equality is enough to pay and that the purse ends at 0.
    gm->currentBase->resourceCarried = card->info.cost;
    engine::LogCapture log;
    TapGround(Area0Centre());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Touch"), 1);
    EXPECT_EQ(CountUnits("unit1", 0), 2);
    EXPECT_FLOAT_EQ(gm->currentBase->resourceCarried, 0.0f);
    EXPECT_GT(card->remainCooldown, card->info.spawnCooldown - 0.1f); // restarted and ran down for a frame
    for (const auto& u : gm->currentUnits) {
        if (!u || u->baseInfo.id != "unit1") continue;
        const glm::vec3 p = u->transform()->position();
        EXPECT_LE(std::abs(p.x - Area0Centre().x), 2.0f + 1e-3f); // scattered up to 2 around the tap
        EXPECT_TRUE(u->countToCap);
        EXPECT_FLOAT_EQ(u->currentInfo.hp, u->currentInfo.maxHp);
    }
}

// A tap that has to be refused, with the state set up before it. Each case breaks one condition
// and meets the others, so the refusal has a single cause.
struct Refusal {
    const char* name;
    float resource;
    float cooldown;
    glm::vec3 offset; // from the centre of area 0
};

TEST_F(TapToSpawnTest, RefusesOutsideTheAreaDuringCooldownAndWhenShort) {
    IGCardUI* card = SelectUnit1();
    const Refusal cases[] = {
        {"outside area 0", 100.0f, 0.0f, glm::vec3(0, 0, 20)},
        {"cooling down", 100.0f, 1.5f, glm::vec3(0.0f)},
        {"short of resource", card->info.cost - 0.5f, 0.0f, glm::vec3(0.0f)},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        gm->currentBase->resourceCarried = c.resource;
        card->remainCooldown = c.cooldown;
        card->info.spawnCooldown = 0.0f; // keep the cooldown where the case puts it
        gm->currentSelected.Reset(card);
        engine::LogCapture log;
        TapGround(Area0Centre() + c.offset);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Touch"), 1);
        EXPECT_EQ(CountUnits("unit1", 0), 0);
        // A refusal charges nothing; the purse must not be touched before every check has passed.
        EXPECT_FLOAT_EQ(gm->currentBase->resourceCarried, c.resource);
        EXPECT_EQ(gm->currentSelected.get(), card) << "a refused tap keeps the selection";
    }
}

TEST_F(TapToSpawnTest, TwoFingersOrNoSelectionDoNothing) {
    IGCardUI* card = SelectUnit1();
    gm->currentBase->resourceCarried = 100.0f;
    const glm::vec2 p(gm->cam->WorldToScreenPoint(Area0Centre()));
    engine::LogCapture log;
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, p);
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, p + glm::vec2(50, 0));
    Step();
    // The first finger lifts while the second is still down, so this does not count as a tap.
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, p);
    Step();
    // Now the second finger is the only one, and it lifts at the centre of the area, not at the
    // shifted point where it went down. This gives the one "Touch" and the two units.
    engine::Input::InjectTouch(1, engine::TouchPhase::Ended, p);
    Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Touch"), 1)
        << "only the last finger's lift is a single touch";
    EXPECT_EQ(CountUnits("unit1", 0), 2);
    gm->currentSelected.Reset();
    // With the cooldown cleared, the missing selection is what stops the next tap. The count of 2
    // is left from the first spawn.
    card->remainCooldown = 0.0f;
    log.Clear();
    TapGround(Area0Centre());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Touch"), 0);
    EXPECT_EQ(CountUnits("unit1", 0), 2);
}

TEST_F(TapToSpawnTest, ABaseThatCannotPayOrIsMissingRefusesWithoutFailing) {
    IGCardUI* card = SelectUnit1();
    // Every ordered comparison with NaN is false, so a test such as "carried < cost, then refuse"
    // would let this purse pay. The check has to be phrased so that NaN fails it.
    gm->currentBase->resourceCarried = std::nanf("");
    TapGround(Area0Centre());
    EXPECT_EQ(CountUnits("unit1", 0), 0) << "a NaN purse cannot pay";
    gm->currentBase.Reset();
    gm->currentSelected.Reset(card);
    TapGround(Area0Centre());
    EXPECT_EQ(CountUnits("unit1", 0), 0);
}

TEST_F(TapToSpawnTest, MarkersShowExactlyWhileACardIsSelected) {
    StartCampaign(0);
    engine::GameObject* marker = map().spawnAreas[0].spawnPoints[0].get();
    ASSERT_NE(marker, nullptr);
    // Marker visibility is updated by the frame step, not by the assignment to currentSelected, so
    // each change needs a Step before it can be seen.
    Step();
    EXPECT_FALSE(marker->activeSelf());
    gm->currentSelected.Reset(Card("unit2"));
    Step();
    EXPECT_TRUE(marker->activeSelf());
    gm->currentSelected.Reset();
    Step();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(TapToSpawnTest, TheFrameStepBeforeAnyMapDoesNothing) {
    // No campaign is started here, so the card is built by hand and filled from the unit table.
    // The tap is still logged, but without a map it goes no further.
    IGCardUI* card = engine::GameObject::Create("Card")->AddComponent<IGCardUI>();
    card->info = *gd().unitInfoData.Find("unit1");
    gm->currentSelected.Reset(card);
    engine::LogCapture log;
    TapGround(glm::vec3(0.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Touch"), 1);
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_TRUE(gm->currentUnits.empty());
}

} // namespace
