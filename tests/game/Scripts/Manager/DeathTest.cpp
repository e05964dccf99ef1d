/*
 * Follows what KillUnit sets off, from the flags and coins that change at once to the effects that
 * arrive when its delay runs out. An ordinary unit leaves a short-lived drop and is later returned
 * to the pool; a base stops the match, darkens the screen and ends in the win or lose screen, or
 * in a scene change for versus. The tests call KillUnit and then advance the clock to just before
 * and just after the five-second delay. Coins gather in currentCoinDropped during the match and
 * reach the static UserData purses, and the saved prefs, through the end screens.
 */
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityDrop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/support/MatchFixture.h"

namespace {

class DeathTest : public gametest::MatchFixture {
protected:
    // Spawns a single unit exactly at the given spot and returns null if nothing was spawned.
    EntityController* SpawnOne(const std::string& id, int team, glm::vec3 at) {
        auto units = gm->SpawnUnits(id, team, 1, at, glm::vec3(0.0f), 1, 1, true);
        return units.empty() ? nullptr : units[0];
    }
};

TEST_F(DeathTest, AKilledOpponentDropsItsCoinsAndIsFreedAfterTheDelay) {
    StartCampaign(0);
    gm->inGame = false;
    EntityController* enemy = SpawnOne("unit2", 1, glm::vec3(2, 0, 10)); // drop 3
    ASSERT_NE(enemy, nullptr);
    // The 5 is the delay in seconds before the unit's object is deactivated; isDead and the coin
    // total change within the call. The checks below fall at 0.5, 1.05 and 5.05 seconds, so the
    // drop is gone long before the body.
    gm->KillUnit(*enemy, 5.0f);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 3.0f);
    ASSERT_EQ(gm->entityDropInstances.size(), 1u);
    EntityDrop* drop = gm->entityDropInstances[0].get();
    EXPECT_NEAR(drop->transform()->position().x, 2.0f, 1e-4f);
    RunFor(0.5f);
    EXPECT_GT(drop->transform()->position().y, 0.5f) << "rising toward 5";
    RunFor(0.55f);
    EXPECT_FALSE(drop->gameObject()->activeSelf()) << "hidden after one second";
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
    RunFor(4.0f);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());

    // The freed unit comes back with the same id for the other team, so teamIndex and isDead must
    // both be set anew on reuse.
    EntityController* mine = SpawnOne("unit2", 0, glm::vec3(0, 0, -10));
    EXPECT_EQ(mine, enemy) << "the pool reuses the freed unit by id, whatever its team";
    EXPECT_EQ(mine->teamIndex, 0);
    EXPECT_FALSE(mine->isDead);
    gm->KillUnit(*mine, 5.0f);
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 3.0f) << "the player's units drop nothing";
}

TEST_F(DeathTest, DropsAreReusedAsAnyFreeEntryAndTheSameFrameMakesTwo) {
    StartCampaign(0);
    gm->inGame = false;
    EntityController* a = SpawnOne("unit1", 1, glm::vec3(0, 0, 10));
    EntityController* b = SpawnOne("unit2", 1, glm::vec3(4, 0, 10));
    gm->KillUnit(*a, 5.0f);
    gm->KillUnit(*b, 5.0f);
    EXPECT_EQ(gm->entityDropInstances.size(), 2u);
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 2.0f + 3.0f);
    // Longer than a drop's one-second life, so both drops are free again while the two units are
    // still dying. The third death must then reuse entry 0 and leave the list at two.
    RunFor(1.1f);
    EntityController* c = SpawnOne("unit4", 1, glm::vec3(-4, 0, 12));
    gm->KillUnit(*c, 5.0f);
    EXPECT_EQ(gm->entityDropInstances.size(), 2u);
    EXPECT_TRUE(gm->entityDropInstances[0]->gameObject()->activeSelf()) << "the first free drop is taken";
    EXPECT_NEAR(gm->entityDropInstances[0]->transform()->position().x, -4.0f, 1e-4f);
}

TEST_F(DeathTest, TheOpponentBaseFreezesTheMatchAndTheWinScreenPaysTheNextStageAndSaves) {
    StartCampaign(0);
    EntityController* base1 = BaseOf(1);
    // A purse of 3 in the next stage shows that the reward is added and does not overwrite: 3 + 50
    // = 53. Stage 0, the one just won, gets nothing.
    UserData::stages[1].currentCoin = 3.0f;
    gm->KillUnit(*base1, 5.0f);
    EXPECT_FALSE(gm->inGame);
    EXPECT_FALSE(gm->ingameUI->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 50.0f) << "the base's own drop is part of the reward";
    // 4.9 and then 5.1 seconds bracket the delay: the screen is nearly dark with no win screen
    // yet, then the fade is cleared and the screen is up.
    RunFor(4.9f);
    EXPECT_FALSE(gm->winUI->gameObject()->activeSelf());
    EXPECT_GT(gm->fadeImage->color.a, 0.7f);
    RunFor(0.2f);
    EXPECT_TRUE(gm->winUI->gameObject()->activeSelf());
    EXPECT_FALSE(gm->loseUI->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gm->fadeImage->color.a, 0.0f);
    EXPECT_EQ(UserData::currentStageUnlocked, 1);
    EXPECT_EQ(UserData::currentStageIndex, 1);
    EXPECT_FLOAT_EQ(UserData::stages[1].currentCoin, 53.0f);
    EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 0.0f);
    ASSERT_TRUE(gm->winUI->glyrCoin);
    EXPECT_EQ(gm->winUI->glyrCoin->text, "+50");
    EXPECT_NE(engine::PlayerPrefs::GetString("Stages", "").find("53.0"), std::string::npos) << "saved";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentStageUnlocked", 0), 1);
    EXPECT_TRUE(base1->gameObject()->activeSelf()) << "the win screen reset the map";
}

TEST_F(DeathTest, ABaseDeathBringsTheCameraHomeWhileTheScreenDarkens) {
    StartCampaign(0);
    const glm::vec3 home = gm->originalCamPos;
    EXPECT_EQ(home, gm->camHolder->transform().position()) << "taken when the manager started";
    // Moves the holder and also the camera inside it, because the return has to undo both: the
    // holder goes back to its start position and the camera to local zero.
    gm->camHolder->transform().SetPosition(home + glm::vec3(6, 0, 10));
    gm->cam->transform()->SetLocalPosition(glm::vec3(0, 0, 8));
    gm->KillUnit(*BaseOf(0), 5.0f);
    EXPECT_TRUE(gm->fadeImage->gameObject()->activeSelf());
    // Half of the delay, so the fade has to be partway; a jump straight to dark would fail the
    // upper bound.
    RunFor(2.5f);
    EXPECT_GT(gm->fadeImage->color.a, 0.1f);
    EXPECT_LT(gm->fadeImage->color.a, 0.8f);
    RunFor(2.55f);
    EXPECT_NEAR(glm::length(gm->camHolder->transform().position() - home), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(gm->cam->transform()->localPosition()), 0.0f, 1e-3f);
    EXPECT_FALSE(gm->fadeImage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gm->fadeImage->color.a, 0.0f);
}

TEST_F(DeathTest, TheFirstOfTwoBaseDeathsDecides) {
    StartCampaign(0);
    gm->KillUnit(*BaseOf(0), 5.0f);
    // The second base dies one second later, so its own end would come at 6 seconds. The lose
    // screen is checked at 5.1 seconds, and the run goes on to 7.1 to show that the later win
    // screen never appears.
    RunFor(1.0f);
    gm->KillUnit(*BaseOf(1), 5.0f);
    RunFor(4.1f);
    EXPECT_TRUE(gm->loseUI->gameObject()->activeSelf());
    RunFor(2.0f);
    EXPECT_FALSE(gm->winUI->gameObject()->activeSelf())
        << "the lose screen's reset cancelled the other death";
    EXPECT_EQ(UserData::currentStageUnlocked, 0);
    // The opponent base's drop came before the lose screen paid: the lost stage's purse gets it.
    EXPECT_FLOAT_EQ(UserData::stages[0].currentCoin, 50.0f);
    ASSERT_TRUE(gm->loseUI->glyrCoin);
    EXPECT_EQ(gm->loseUI->glyrCoin->text, "+50");
}

TEST_F(DeathTest, InVersusTheHomeSceneIsRequestedInstead) {
    // Init(false) starts versus, which has no end screen: the same delay leads from scene 2 to
    // scene 1.
    gm->Init(false);
    gm->KillUnit(*BaseOf(1), 5.0f);
    RunFor(4.9f);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    RunFor(0.2f);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    // The manager leaves with its scene, so the check asks the World and does not go through gm.
    EXPECT_EQ(engine::World::Get().FindObjectOfType<GameManager>(true), nullptr);
}

} // namespace
