// Every unit and ability template of the content: the parts the controller and the instances rely on, and a
// short fight between real templates.
#include <set>

#include "BattleFixture.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"

using namespace gametest;

namespace {

// Each test gets its own freshly loaded content, because GoogleTest builds a new fixture object
// per test.
class TemplatesTest : public BattleFixture {
protected:
    std::shared_ptr<GameData> content;
    // The base fixture is set up first. The fatal assertion on content makes GoogleTest skip the
    // test body, so the tests below dereference content without checking it again.
    void SetUp() override {
        BattleFixture::SetUp();
        std::string error;
        content = GameData::Load("gamedata", error);
        ASSERT_TRUE(content) << error;
    }
};

TEST_F(TemplatesTest, EveryUnitTemplateCarriesItsParts) {
    // Without this check an empty table would let the loop below pass without testing a single
    // template.
    ASSERT_FALSE(content->unitControllerData.empty());
    for (const auto& [id, prefab] : content->unitControllerData) {
        SCOPED_TRACE(id);
        EntityController* unit = prefab.Instantiate();
        ASSERT_NE(unit, nullptr);
        // The result of Find is dereferenced at once, so each controller id must also have a row
        // in unitInfoData under the same id.
        const UnitInfo& info = *content->unitInfoData.Find(id);
        EXPECT_EQ(unit->isResource, id == "crystal");
        ASSERT_TRUE(unit->agent);
        EXPECT_GT(unit->agent->radius, 0.2f);
        EXPECT_FALSE(unit->agent->updateRotation);
        ASSERT_TRUE(unit->anim);
        EXPECT_TRUE(unit->eventReceiver);
        EXPECT_EQ(unit->eventReceiver->owner.get(), unit);
        EXPECT_TRUE(unit->audioSource);
        ASSERT_TRUE(unit->getHit);
        // The hit clip's name doubles as its key in audioClipData, so renaming one without the
        // other fails here.
        EXPECT_TRUE(content->audioClipData.Contains(unit->getHit->name)) << unit->getHit->name;
        EXPECT_GT(unit->hpBarOffset.y, 1.0f);
        ASSERT_EQ(unit->textures.size(), 2u);
        EXPECT_TRUE(unit->textures[0] && unit->textures[1]);
        // Both slots must hold different textures; the same texture assigned twice would pass the
        // checks above.
        EXPECT_NE(unit->textures[0].get(), unit->textures[1].get());
        ASSERT_GE(unit->skinMeshRenders.size(), 3u);
        // The part lists run in parallel: index i names the same body part in the renderers,
        // bodies, positions and rotations. The positions may have extra entries after the parts,
        // which is why that check is GE and not EQ, and the loop below reads just the leading
        // ones.
        EXPECT_EQ(unit->physicBodies.size(), unit->skinMeshRenders.size());
        EXPECT_GE(unit->originalPosParts.size(), unit->skinMeshRenders.size());
        EXPECT_EQ(unit->originalRotParts.size(), unit->skinMeshRenders.size());
        for (size_t i = 0; i < unit->skinMeshRenders.size(); ++i) {
            engine::SkinnedMeshRenderer* skinned = unit->skinMeshRenders[i].get();
            ASSERT_NE(skinned, nullptr);
            engine::GameObject* part = skinned->gameObject();
            EXPECT_EQ(part->layer, kUnitLayer);
            EXPECT_TRUE(skinned->mesh);
            ASSERT_NE(skinned->sharedMaterial(), nullptr);
            EXPECT_TRUE(skinned->sharedMaterial()->HasProperty("_BaseMap"));
            EXPECT_TRUE(skinned->sharedMaterial()->HasProperty("_ColorAdd"));
            EXPECT_EQ(unit->physicBodies[i]->gameObject(), part);
            EXPECT_TRUE(unit->physicBodies[i]->isKinematic);
            EXPECT_NE(part->GetComponent<engine::Collider>(), nullptr);
            ASSERT_NE(part->GetComponent<EntityPart>(), nullptr);
            // The part points back to its controller, and it must be this instance rather than the
            // template or another copy.
            EXPECT_EQ(part->GetComponent<EntityPart>()->entity.get(), unit);
            // Compared exactly, so the stored position has to be the part's own local position at
            // instantiation and not a recomputed one.
            EXPECT_EQ(part->transform().localPosition(), unit->originalPosParts[i]) << "rest pose";
        }
        // Resources and bases stop here: the clip, attack point and ability checks below do not
        // apply to them.
        if (unit->isResource || info.type == UnitType::Base) {
            if (info.type == UnitType::Base) {
                // One low part is enough. A part at y 0.3 counts, one at y 1.5 does not, and a
                // base whose parts are all that high fails.
                bool groundPoint = false;
                for (const glm::vec3& p : unit->originalPosParts)
                    groundPoint = groundPoint || std::fabs(p.y) < 0.5f;
                EXPECT_TRUE(groundPoint) << "a base needs delivery points a worker on the ground can reach";
            }
            continue;
        }
        // Moving units: a clip per state, and for each ability clip a release event.
        ASSERT_EQ(unit->defaultAnimClips.size(), 4u);
        for (const auto& clip : unit->defaultAnimClips) {
            ASSERT_TRUE(clip);
            EXPECT_TRUE(unit->anim->HasState(clip->name)) << clip->name;
        }
        EXPECT_TRUE(unit->attackTrans);
        for (const std::string& abilityId : info.abilities) {
            const AbilityInfo& ability = *content->abilityInfoData.Find(abilityId);
            for (const std::string& name : ability.animations) {
                ASSERT_TRUE(unit->anim->HasState(name)) << abilityId << " " << name;
                const engine::AnimationClip* played = nullptr;
                // The animator is asked for the state by name above, but the events live on the
                // clip, so the clip with that name is looked up here.
                for (const auto& c : unit->anim->clips)
                    if (c && c->name == name) played = c.get();
                ASSERT_NE(played, nullptr);
                // The release has to be the first event of the clip; a different event placed
                // before it would fail the next check.
                ASSERT_FALSE(played->events.empty());
                EXPECT_EQ(played->events[0].function, "OnAbilitySpawn");
                // The release must fall strictly inside the clip. For a clip of length 1.0 a time
                // of 0.4 passes, while 0.0 and 1.0 both fail.
                EXPECT_GT(played->events[0].time, 0.0f);
                EXPECT_LT(played->events[0].time, played->length);
            }
        }
        if (info.type == UnitType::Worker) {
            EXPECT_TRUE(unit->resourceGFX);
        }
    }
}

TEST_F(TemplatesTest, EveryAbilityTemplateCarriesItsHitbox) {
    ASSERT_FALSE(content->abilityBehaviourData.empty());
    for (const auto& [id, prefab] : content->abilityBehaviourData) {
        SCOPED_TRACE(id);
        AbilityBehaviour* instance = prefab.Instantiate();
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->gameObject()->layer, kAbilityLayer);
        // Only x has to be positive; y and z are not checked for either shape.
        EXPECT_GT(instance->halfExtent.x, 0.0f);
        EXPECT_TRUE(instance->hitboxShape == HitboxShape::Sphere ||
                    instance->hitboxShape == HitboxShape::Box);
        std::vector<engine::MeshRenderer*> visuals;
        instance->gameObject()->GetComponentsInChildren(visuals);
        EXPECT_FALSE(visuals.empty());
    }
}

TEST_F(TemplatesTest, RealUnitsFightToADeath) {
    // The manager is switched to the loaded content before any unit is initialised with it.
    gm->gameData = engine::Asset<GameData>(content, "gamedata");
    // Capturing starts before the units are created, so errors logged while they initialise count
    // in the final check too.
    engine::LogCapture log;
    const char* roster[] = {"unit1", "unit2", "unit5", "unit4", "unit6"};
    std::vector<EntityController*> units;
    for (int team = 0; team < 2; ++team) {
        // Each team forms a row at x -6, -3, 0, 3 and 6. The rows stand at z -4 and 4, so every
        // unit starts 8 away from the same template on the other team.
        for (int k = 0; k < 5; ++k) {
            EntityController* unit = content->unitControllerData.Find(roster[k])->Instantiate(
                glm::vec3(float(k * 3 - 6), 0.0f, team == 0 ? -4.0f : 4.0f), glm::quat(1, 0, 0, 0));
            ASSERT_NE(unit, nullptr);
            gm->currentUnits.emplace_back(unit);
            unit->Init(*content->unitInfoData.Find(roster[k]), team, *gm, true);
            units.push_back(unit);
        }
    }
    // A separate loop, so that all ten units are registered and initialised before the first one
    // starts its battle.
    for (EntityController* unit : units) unit->StartBattle(unit->teamIndex, nullptr);
    int dead = 0;
    // Stops at the first frame with a death, or after 1800 frames if nobody dies. The count is
    // rebuilt from zero each frame, so it may exceed one when several units fall together.
    for (int f = 0; f < 60 * 30 && dead == 0; ++f) {
        Step(1);
        dead = 0;
        for (EntityController* unit : units) dead += unit->isDead ? 1 : 0;
    }
    EXPECT_GT(dead, 0) << "the armies meet, release their instances and land their hits";
    EXPECT_FALSE(gm->currentAbilityInstances.empty());
    EXPECT_EQ(log.CountErrors(), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

} // namespace
