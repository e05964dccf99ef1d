/*
 * Drives gm through stage entry, stage switching, map reset, time scale, currency display and
 * battle start, and checks the state each leaves behind. Some tests call Init and InitStage
 * themselves and use RunFor to carry the slide to its end; others take a ready match from
 * StartCampaign. The steps of a test share currentMap, currentBase, currentUnits and the static
 * UserData, so their order matters.
 */
#include "engine/time/Time.h"
#include "game/support/MatchFixture.h"

namespace {

class MapsTest : public gametest::MatchFixture {};

TEST_F(MapsTest, CampaignEntrySlidesTheStageMapInAndSetsTheCards) {
    // The list is static, so it is emptied first: the six ids checked below then have to come from
    // Init.
    UserData::equippededUnits.clear();
    gm->Init(true);
    ASSERT_TRUE(gm->currentMap);
    EXPECT_EQ(gm->currentMap->gameObject()->name, "map_grassland");
    EXPECT_TRUE(gm->isScrolling);
    // The map starts 50 units out along z and ends at the origin. 0.55 s is long enough for the
    // whole slide.
    EXPECT_NEAR(gm->currentMap->transform()->position().z, 50.0f, 1e-4f);
    EXPECT_EQ(gm->glyrCurrency->text, "0");
    ASSERT_EQ(UserData::equippededUnits.size(), 6u);
    EXPECT_EQ(*UserData::equippededUnits[2], "unit5");
    RunFor(0.55f);
    EXPECT_FALSE(gm->isScrolling);
    EXPECT_NEAR(glm::length(gm->currentMap->transform()->position()), 0.0f, 1e-4f);
    EXPECT_TRUE(gm->currentBase);
    EXPECT_EQ(gm->currentBase->teamIndex, 0);
}

TEST_F(MapsTest, SwitchingStagesSlidesOutAndReusesAFinishedInstance) {
    gm->Init(true);
    RunFor(0.6f);
    LevelMap* first = gm->currentMap.get();
    // The offset is where the outgoing map ends up: with (-50, 0, 0) the first map is left at x =
    // -50 and switched off.
    gm->InitStage(1, glm::vec3(-50, 0, 0));
    LevelMap* second = gm->currentMap.get();
    EXPECT_NE(first, second);
    RunFor(0.55f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_NEAR(first->transform()->position().x, -50.0f, 1e-3f);
    gm->InitStage(0, glm::vec3(50, 0, 0));
    EXPECT_EQ(gm->currentMap.get(), first) << "the slid-out instance is reused";
    EXPECT_NEAR(first->transform()->position().x, -50.0f, 1e-3f) << "it comes in from the negated offset";
    EXPECT_EQ(gm->maps.size(), 2u);
    RunFor(0.55f);
    // Stage 0 is already showing here, so the same call neither scrolls nor adds to maps.
    gm->InitStage(0, glm::vec3(50, 0, 0));
    EXPECT_FALSE(gm->isScrolling) << "the shown map: no slide";
    EXPECT_EQ(gm->maps.size(), 2u);
}

TEST_F(MapsTest, ResetPutsDefaultEntitiesBackAndLeavesResourceNodes) {
    StartCampaign(0);
    LevelMap& m = map();
    EntityController* base = gm->currentBase.get();
    // Moved and damaged so that the reset has something to undo on an entity that belongs to the
    // map.
    base->transform()->SetPosition(glm::vec3(7, 0, 7));
    base->currentInfo.hp = 1.0f;
    EntityController* extra =
        gm->SpawnUnits("unit1", 0, 1, glm::vec3(0, 0, -10), glm::vec3(0.0f), 1, 1, true).front();
    // Counted after the extra unit is in the list. An unchanged size therefore also shows that the
    // reset keeps the extra listed, only inactive and without a parent.
    const size_t listed = gm->currentUnits.size();
    gm->ResetMap();
    EXPECT_EQ(gm->currentUnits.size(), listed) << "listed entities are not added again";
    EXPECT_FALSE(extra->gameObject()->activeSelf());
    EXPECT_EQ(extra->transform()->parent(), nullptr);
    for (size_t i = 0; i < m.defaultEntities.size(); ++i) {
        EntityController* e = m.defaultEntities[i].get();
        EXPECT_TRUE(e->gameObject()->activeSelf());
        EXPECT_EQ(e->transform()->parent(), m.transform());
        // entityPositions runs parallel to defaultEntities and holds positions local to the map,
        // hence the parent check just before.
        EXPECT_NEAR(glm::length(e->transform()->localPosition() - m.entityPositions[i]), 0.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(base->currentInfo.hp, base->currentInfo.maxHp) << "initialised again";
    EXPECT_EQ(gm->currentBase.get(), base);
}

TEST_F(MapsTest, TimeScaleRule) {
    gm->boostTimeScale = 2.0f;
    gm->SetPause(true);
    // A speed-up asked for during a pause is refused, not remembered, so it has to be requested
    // again once the pause is over.
    gm->SetBoostTime(true);
    EXPECT_FALSE(gm->isBoostTime);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    gm->SetPause(false);
    gm->SetBoostTime(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
    gm->SetPause(true);
    gm->SetPause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f) << "leaving the pause keeps speed-up";
    gm->SetBoostTime(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MapsTest, UpdateCurrencySetsTheCurrentPurseShowsItsFloorAndSaves) {
    gm->Init(true);
    // 12.75 tells flooring from rounding: the label shows 12 where rounding would give 13, while
    // the purse and the saved text keep the fraction.
    gm->UpdateCurrency(12.75f);
    EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 12.75f);
    EXPECT_EQ(gm->glyrCurrency->text, "12");
    EXPECT_NE(engine::PlayerPrefs::GetString("Stages", "").find("12.75"), std::string::npos);
}

TEST_F(MapsTest, ASavedStageIndexOutsideTheTableIsClamped) {
    UserData::currentStageIndex = 99;
    gm->Init(true);
    EXPECT_EQ(UserData::currentStageIndex, static_cast<int>(gd().stageData.size()) - 1);
    EXPECT_TRUE(gm->currentMap);
}

TEST_F(MapsTest, NodeHandOutRotatesAndAWorkerWithoutNodesStillLetsTheRestStart) {
    StartCampaign(0);
    gm->inGame = false;
    // The map has two team-0 workers and two team-0 nodes; add two more workers and one of a team the map
    // does not have.
    gm->SpawnUnits("unit_worker", 0, 2, glm::vec3(0, 0, -20), glm::vec3(0.0f), 1, 1, true);
    EntityController* stray =
        gm->SpawnUnits("unit_worker", 0, 1, glm::vec3(0, 0, -20), glm::vec3(0.0f), 1, 1, true).front();
    stray->teamIndex = 7;
    stray->currentInfo.type = UnitType::Worker;
    // StartBattle sets inGame as it finishes. Because the flag was cleared above, finding it true
    // proves that the worker without a node did not end the hand-out early.
    gm->StartBattle(true);
    std::vector<EntityController*> nodes, targets;
    for (const auto& u : gm->currentUnits) {
        if (u->isResource && u->teamIndex == 0) nodes.push_back(u.get());
        if (u->currentInfo.type == UnitType::Worker && u->teamIndex == 0)
            targets.push_back(u->originalTarget.get());
    }
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(targets.size(), 4u);
    // Both lists follow the order of currentUnits, so worker k gets node k % 2: 0, 1, 0, 1 for
    // four workers and two nodes.
    EXPECT_EQ(targets, (std::vector<EntityController*>{nodes[0], nodes[1], nodes[0], nodes[1]}));
    EXPECT_EQ(stray->originalTarget.get(), nullptr);
    EXPECT_TRUE(gm->inGame) << "the battle start ran to its end";
}

} // namespace
