/*
 * Checks how gm reuses units and ability instances, and which parent they have afterwards.
 * Switching a game object off is what frees it; the next request for the same unit id or ability
 * takes it back instead of adding another. A reused unit keeps the parent it had, while a freed
 * ability instance is detached one frame later, so the tests use Step to let that frame pass.
 */
#include "Scripts/Ability/Ability.h"
#include "Scripts/Ability/AbilityBehaviour.h"
#include "game/support/MatchFixture.h"

namespace {

class PoolsTest : public gametest::MatchFixture {
protected:
    // An instance as Ability::SpawnInstance leaves it: placed, then given the ability that released it.
    AbilityBehaviour* Release(const std::string& abilityId, engine::Transform* parent) {
        const AbilityInfo& info = *gd().abilityInfoData.Find(abilityId);
        AbilityBehaviour* instance =
            gm->SpawnAbilityInstance(info, glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0), parent);
        // The result can be null, so a caller has to check it before use.
        if (!instance) return nullptr;
        auto ability = std::make_shared<Ability>();
        ability->baseInfo = info;
        instance->ability = ability;
        instance->gameManager.Reset(gm);
        return instance;
    }
};

TEST_F(PoolsTest, NewUnitsAreChildrenOfTheCurrentMapAndReusedOnesKeepTheirParent) {
    StartCampaign(0);
    gm->inGame = false;
    EntityController* unit =
        gm->SpawnUnits("unit4", 1, 1, glm::vec3(3, 0, 5), glm::vec3(0.0f), 1, 1, true)[0];
    EXPECT_EQ(unit->transform()->parent(), map().transform());
    EXPECT_NEAR(glm::length(unit->transform()->position() - glm::vec3(3, 0, 5)), 0.0f, 1e-4f) << "no scatter";
    unit->gameObject()->SetActive(false);
    // Detached by hand so that a spawn which re-parented reused units would be noticed.
    unit->transform()->SetParent(nullptr, true);
    EntityController* again =
        gm->SpawnUnits("unit4", 0, 1, glm::vec3(-3, 0, -5), glm::vec3(0.0f), 1, 1, true)[0];
    // Taken back although it last fought for team 1: the team plays no part in the match and is
    // set anew.
    EXPECT_EQ(again, unit);
    EXPECT_EQ(again->transform()->parent(), nullptr) << "a reused unit is not re-parented";
    EXPECT_EQ(again->teamIndex, 0);
    EntityController* other =
        gm->SpawnUnits("unit4", 0, 1, glm::vec3(0, 0, -5), glm::vec3(0.0f), 1, 1, true)[0];
    EXPECT_NE(other, unit) << "an active unit is not free";
}

TEST_F(PoolsTest, InstancesAreReusedByTheirAbilityAndDetachedOneFrameAfterTheyAreFreed) {
    StartCampaign(0);
    AbilityBehaviour* arrow = Release("arrow", map().transform());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(gm->currentAbilityInstances.size(), 1u);
    arrow->gameObject()->SetActive(false);
    EXPECT_EQ(arrow->transform()->parent(), map().transform());
    Step();
    EXPECT_EQ(arrow->transform()->parent(), nullptr) << "detached one frame later";

    AbilityBehaviour* slash = Release("melee_slash", map().transform());
    // The arrow is free at this moment, so getting a different object shows that instances are
    // matched by ability.
    EXPECT_NE(slash, arrow) << "another ability's instance is not reused";
    AbilityBehaviour* second = Release("arrow", map().transform());
    EXPECT_EQ(second, arrow);
    // Three releases but two entries: the second arrow release took the existing instance and
    // listed nothing new.
    EXPECT_EQ(gm->currentAbilityInstances.size(), 2u);

    // Freed and taken again in the same frame: the pending step leaves it under its new parent.
    second->gameObject()->SetActive(false);
    AbilityBehaviour* third = Release("arrow", map().transform());
    EXPECT_EQ(third, arrow);
    // Enough frames for a detach still pending from the switch-off to run, if it were going to act
    // on the new parent.
    Step(2);
    EXPECT_EQ(third->transform()->parent(), map().transform());
}

TEST_F(PoolsTest, GetEnemyUnitsTestsOnlyTeamAndDeath) {
    StartCampaign(0);
    const auto enemies = gm->GetEnemyUnits(0);
    int nodes = 0;
    for (EntityController* u : enemies) {
        EXPECT_NE(u->teamIndex, 0);
        nodes += u->isResource ? 1 : 0;
    }
    EXPECT_EQ(nodes, 2) << "the other team's resource nodes are included";
}

} // namespace
