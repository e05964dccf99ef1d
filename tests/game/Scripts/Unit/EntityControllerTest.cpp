// Unit set-up, effects, hits, flash, death and health-bar ownership, through the real frame loop.
#include <cmath>

#include "BattleFixture.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "engine/time/Routine.h"

using namespace gametest;

namespace {

class EntityControllerTest : public BattleFixture {};

TEST_F(EntityControllerTest, FirstInitBuildsStaticCopiesOnceAndColoursByTeam) {
    UnitOptions o;
    o.parts = {{0, 1, 0}, {0, 2, 0}};
    EntityController* unit = MakeUnitObject("u", {0, 0, 0}, o);
    gm->currentUnits.emplace_back(unit);
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 1, *gm, true);
    ASSERT_EQ(unit->meshRenders.size(), 2u);
    ASSERT_EQ(unit->meshFilters.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(unit->meshRenders[i]->enabled());
        EXPECT_TRUE(unit->skinMeshRenders[i]->enabled());
        EXPECT_EQ(unit->meshRenders[i]->material()->GetTexture("_BaseMap").get(), teamTextures[1].get());
        EXPECT_EQ(unit->skinMeshRenders[i]->material()->GetTexture("_BaseMap").get(), teamTextures[1].get());
        EXPECT_EQ(unit->meshFilters[i]->mesh.get(), unit->skinMeshRenders[i]->mesh.get());
    }
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 0, *gm, true);
    EXPECT_EQ(unit->meshRenders.size(), 2u);
    EXPECT_EQ(unit->meshFilters.size(), 2u);
    EXPECT_EQ(unit->skinMeshRenders[0]->material()->GetTexture("_BaseMap").get(), teamTextures[0].get());
    EXPECT_TRUE(unit->gameObject()->activeSelf());
    EXPECT_FALSE(unit->isDead);
    EXPECT_FALSE(unit->agent->enabled()) << "enabling the unit disables its agent";
}

TEST_F(EntityControllerTest, ANullSkinnedPartKeepsThePartListsParallel) {
    UnitOptions o;
    o.parts = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    EntityController* unit = MakeUnitObject("u", {0, 0, 0}, o);
    engine::GameObject* lastPart = unit->skinMeshRenders[2]->gameObject();
    unit->skinMeshRenders[1].Reset(); // a part the template left empty
    gm->currentUnits.emplace_back(unit);
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 1, *gm, true);
    ASSERT_EQ(unit->meshRenders.size(), 3u);
    ASSERT_EQ(unit->meshFilters.size(), 3u);
    EXPECT_EQ(unit->meshRenders[1].get(), nullptr);
    EXPECT_EQ(unit->meshFilters[1].get(), nullptr);
    ASSERT_NE(unit->meshRenders[2].get(), nullptr);
    EXPECT_EQ(unit->meshRenders[2]->gameObject(), lastPart) << "entry 2 is still the third body part";

    // The next life puts the third part back at its own rest pose, not the missing one's.
    lastPart->transform().SetLocalPosition({9, 9, 9});
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 0, *gm, true);
    EXPECT_EQ(unit->meshRenders.size(), 3u);
    EXPECT_EQ(lastPart->transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(unit->skinMeshRenders[2]->material()->GetTexture("_BaseMap").get(), teamTextures[0].get());
}

TEST_F(EntityControllerTest, APooledUnitOfATeamWithoutATextureShowsTheTemplatesNotTheLastTeams) {
    UnitOptions o;
    o.parts = {{0, 1, 0}, {0, 2, 0}};
    EntityController* unit = MakeUnitObject("u", {0, 0, 0}, o);
    const auto templateTexture = engine::Texture::Solid({0.5f, 0.5f, 0.5f, 1});
    auto shared = std::make_shared<engine::Material>();
    shared->SetTexture("_BaseMap", templateTexture);
    for (const auto& part : unit->skinMeshRenders) part->SetSharedMaterial(shared);
    gm->currentUnits.emplace_back(unit);
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 1, *gm, true);
    ASSERT_EQ(unit->skinMeshRenders[0]->material()->GetTexture("_BaseMap").get(), teamTextures[1].get());

    for (const int team : {2, -1}) { // past the texture list, and no team at all
        unit->Disable();
        unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), team, *gm, true);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(unit->skinMeshRenders[i]->material()->GetTexture("_BaseMap").get(),
                      templateTexture.get())
                << "team " << team << ", part " << i;
            EXPECT_EQ(unit->meshRenders[i]->material()->GetTexture("_BaseMap").get(), templateTexture.get())
                << "team " << team << ", part " << i;
        }
        EXPECT_EQ(shared->GetTexture("_BaseMap").get(), templateTexture.get()) << "the template is untouched";
    }
}

TEST_F(EntityControllerTest, ShortListsAndMissingPartsNeverCrash) {
    UnitOptions o;
    o.parts = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    o.withAgent = false;
    EntityController* unit = MakeUnitObject("u", {0, 0, 0}, o);
    unit->textures.resize(1); // no texture for team 1
    unit->originalPosParts.resize(1);
    unit->originalRotParts.clear();
    unit->defaultAnimClips.clear();
    gm->currentUnits.emplace_back(unit);
    unit->Init(MakeUnitInfo("u", UnitType::Aggressive, 10), 1, *gm, true);
    unit->StartBattle(1, nullptr);
    EXPECT_EQ(unit->AgentRadius(), 0.0f);
    Step(3);
    EXPECT_EQ(unit->anim->currentStateName(), "Empty");
    // A default entity never initialised: its per-frame step and death do nothing harmful.
    EntityController* raw = MakeUnitObject("raw", {5, 0, 0});
    raw->gameObject()->SetActive(true);
    raw->Dead();
    raw->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 5));
    Step(2);
    EXPECT_FALSE(raw->isDead);
}

TEST_F(EntityControllerTest, ResourceNodeKeepsItsTeamAndTakesNoBar) {
    UnitOptions o;
    o.isResource = true;
    EntityController* node = MakeUnitObject("node", {0, 0, 0}, o);
    node->teamIndex = 0;
    auto* gfx = engine::GameObject::Create("Load", node->transform());
    node->resourceGFX.Reset(gfx);
    node->Init(MakeUnitInfo("crystal", UnitType::Passive, 1), 1, *gm, true);
    EXPECT_EQ(node->teamIndex, 0);
    EXPECT_TRUE(node->gameObject()->activeSelf());
    EXPECT_FALSE(node->hpBar);
    EXPECT_TRUE(node->abilities.empty());
    EXPECT_FALSE(gfx->activeSelf());
    EXPECT_TRUE(ui->currentHealthBars.empty());
}

TEST_F(EntityControllerTest, StandingEffectsApplyFlatThenPercentageThenOverride) {
    data->stageBuffs = {{"b0", 1.0f, 2.0f}, {"b1", 1.0f, 1.0f}};
    BuffInfo hpBuff;
    hpBuff.id = "b0";
    hpBuff.targetTag = static_cast<UnitTag>(1);
    hpBuff.effectsOfLevel = {EffectList{{MakeEffect("b0", EffectType::Capacity, 50, ModifierType::Override),
                                         MakeEffect("b0", EffectType::Heal, 0.5f, ModifierType::Percentage),
                                         MakeEffect("b0", EffectType::Heal, 10, ModifierType::Flat)}}};
    BuffInfo namedBuff;
    namedBuff.id = "b1";
    namedBuff.targetTag = static_cast<UnitTag>(16);
    namedBuff.additionalTargets = {"u"};
    namedBuff.effectsOfLevel = {EffectList{{MakeEffect("b1", EffectType::Heal, 5, ModifierType::Flat)}}};
    data->buffData.Set("b0", hpBuff);
    data->buffData.Set("b1", namedBuff);
    UserData::currentStageIndex = 0;
    UserData::stages = {StageUserData{{{"b0", 0}, {"b1", 3}}, 0.0f}};

    UnitInfo info = MakeUnitInfo("u", UnitType::Aggressive, 100);
    info.tag = static_cast<UnitTag>(1);
    info.hp = 20; // hurt record: heals show the order
    info.capacity = 7;
    struct Case {
        bool campaign;
        std::vector<ModifierType> order;
        float hp;
        float capacity;
    };
    // Campaign: the level-0 slot adds its listed values (Flat 10), the named boost at level 3 adds
    // Flat 5 + 1 x 3; then Percentage 0.5 x maxHp, then Override 50 (+2 x 0 at level 0). Versus: none.
    const Case cases[] = {
        {true,
         {ModifierType::Flat, ModifierType::Flat, ModifierType::Percentage, ModifierType::Override},
         20.0f + 10.0f + 8.0f + 50.0f,
         50.0f},
        {false, {}, 20.0f, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.campaign ? "campaign" : "versus");
        gm->isCampaign = c.campaign;
        EntityController* unit = Spawn(info, 0, {0, 0, 0}, {}, false);
        ASSERT_EQ(unit->currentEffects.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(unit->currentEffects[i].mod.type, c.order[i]);
        EXPECT_FLOAT_EQ(unit->currentInfo.hp, c.hp);
        EXPECT_FLOAT_EQ(unit->currentInfo.capacity, c.capacity);
    }
    UserData::stages.clear();
}

TEST_F(EntityControllerTest, HealsClampToMaxHpAndDoNotFlash) {
    AbilityInfo heal = MakeAbilityInfo("heal", TargetType::Allies, 5);
    AddAbility(heal, {MakeEffect("heal", EffectType::Heal, 40)});
    EntityController* healer = Spawn(MakeUnitInfo("h", UnitType::Passive, 50, {"heal"}), 0, {0, 0, 0});
    EntityController* hurt = Spawn(MakeUnitInfo("t", UnitType::Passive, 100), 0, {3, 0, 0});
    hurt->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 30));
    EXPECT_FLOAT_EQ(hurt->currentInfo.hp, 70.0f);
    EXPECT_TRUE(hurt->hpBar->content->activeSelf());
    hurt->GetHit(*healer->abilities[0], *healer);
    EXPECT_FLOAT_EQ(hurt->currentInfo.hp, 100.0f);
    EXPECT_FALSE(hurt->hpBar->content->activeSelf()) << "full again: the bar hides its content";
    EXPECT_EQ(ColorAdd(hurt), glm::vec4(0.0f));
}

TEST_F(EntityControllerTest, HitScalesByAttackerAndGatheringFeedsTheWorker) {
    AbilityInfo gather = MakeAbilityInfo("gather", TargetType::Resource, 2);
    AddAbility(gather,
               {MakeEffect("gather", EffectType::PhysicalHit, 2), MakeEffect("gather", EffectType::Heal, 3)});
    UnitInfo workerInfo = MakeUnitInfo("w", UnitType::Passive, 50, {"gather"});
    workerInfo.abilityEffectMulti = 1.5f;
    EntityController* worker = Spawn(workerInfo, 0, {0, 0, 0});
    UnitOptions o;
    o.isResource = true;
    EntityController* node = MakeUnitObject("node", {2, 0, 0}, o);
    node->Init(MakeUnitInfo("crystal", UnitType::Passive, 1), 0, *gm, true);
    node->GetHit(*worker->abilities[0], *worker);
    EXPECT_FLOAT_EQ(worker->resourceCarried, 7.5f);
    EXPECT_FLOAT_EQ(node->currentInfo.hp, 0.0f) << "the node's record is untouched (never initialised)";
    EXPECT_EQ(ColorAdd(node), glm::vec4(1.0f)) << "a PhysicalHit row flashes the node";
    EXPECT_FLOAT_EQ(worker->abilities[0]->currentEffects[0].mod.value, 2.0f);

    EntityController* target = Spawn(MakeUnitInfo("t", UnitType::Passive, 100), 1, {1, 0, 0});
    target->GetHit(*worker->abilities[0], *worker);
    // 100 - 3 + 4.5 is clamped to maxHp.
    EXPECT_FLOAT_EQ(target->currentInfo.hp, 100.0f);
}

TEST_F(EntityControllerTest, FlashSetsAndClearsColorAddAndLeavesNoTintOnTheNextLife) {
    AbilityInfo hit = MakeAbilityInfo("hit", TargetType::Enemy, 2);
    AddAbility(hit, {MakeEffect("hit", EffectType::PhysicalHit, 1)});
    UnitOptions o;
    o.parts = {{0, 1, 0}, {0, 2, 0}};
    EntityController* attacker = Spawn(MakeUnitInfo("a", UnitType::Passive, 50, {"hit"}), 0, {0, 0, 0});
    EntityController* target = Spawn(MakeUnitInfo("t", UnitType::Passive, 100), 1, {2, 0, 0}, o);
    target->GetHit(*attacker->abilities[0], *attacker);
    EXPECT_EQ(ColorAdd(target, 0), glm::vec4(1.0f));
    EXPECT_EQ(ColorAdd(target, 1), glm::vec4(1.0f));
    EXPECT_EQ(target->meshRenders[0]->material()->GetColor("_ColorAdd"), glm::vec4(0.0f))
        << "static copies never flash";
    Step(1);
    EXPECT_EQ(ColorAdd(target, 0), glm::vec4(0.0f));
    EXPECT_EQ(ColorAdd(target, 1), glm::vec4(0.0f));

    // Hits in two frames running: the older flash clears at the next routine point, the newer a frame later.
    target->GetHit(*attacker->abilities[0], *attacker);
    Step(1);
    EXPECT_EQ(ColorAdd(target), glm::vec4(0.0f));

    // Cut short by deactivation: the next life starts untinted.
    target->GetHit(*attacker->abilities[0], *attacker);
    EXPECT_EQ(ColorAdd(target), glm::vec4(1.0f));
    target->Disable();
    EXPECT_EQ(ColorAdd(target), glm::vec4(0.0f));
    target->Init(MakeUnitInfo("t", UnitType::Passive, 100), 1, *gm, true);
    Step(2);
    EXPECT_EQ(ColorAdd(target), glm::vec4(0.0f));
}

TEST_F(EntityControllerTest, DoubleDamageHitKillsOnceAndReturnsTheBar) {
    AbilityInfo hit = MakeAbilityInfo("double", TargetType::Enemy, 2);
    AddAbility(hit, {MakeEffect("double", EffectType::PhysicalHit, 60),
                     MakeEffect("double", EffectType::MagicalHit, 60)});
    EntityController* attacker = Spawn(MakeUnitInfo("a", UnitType::Passive, 50, {"double"}), 0, {0, 0, 0});
    EntityController* target = Spawn(MakeUnitInfo("t", UnitType::Passive, 100), 1, {2, 0, 0});
    HealthBarUI* bar = target->hpBar.get();
    ASSERT_NE(bar, nullptr);
    const size_t routinesBefore = engine::RoutineScheduler::Get().Count();
    target->GetHit(*attacker->abilities[0], *attacker);
    EXPECT_TRUE(target->isDead);
    EXPECT_EQ(engine::RoutineScheduler::Get().Count(), routinesBefore + 1) << "one death routine";
    EXPECT_FALSE(target->hpBar);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    target->GetHit(*attacker->abilities[0], *attacker); // a later hit before the body is gone
    EXPECT_EQ(engine::RoutineScheduler::Get().Count(), routinesBefore + 1);
    target->Dead();
    EXPECT_EQ(engine::RoutineScheduler::Get().Count(), routinesBefore + 1);
}

TEST_F(EntityControllerTest, DeathPushesPartsAlongRestOffsetsAndANewLifeRestoresTheRestPose) {
    engine::Physics::SetGroundPlane(false);
    engine::Physics::SetGravity(glm::vec3(0.0f));
    UnitOptions o;
    o.parts = {{3, 0, 4}, {0, 1, 0}, {-3, 0, 4}};
    // The third part's mesh is centred at (7, 0, -4) in its own space: it is pushed along (-3,0,4) +
    // (7,0,-4).
    std::string error;
    o.meshes = {nullptr, nullptr, std::make_shared<engine::Mesh>()};
    ASSERT_TRUE(
        o.meshes[2]->SetGeometry({{6, -0.5f, -4.5f}, {8, -0.5f, -4.5f}, {7, 0.5f, -3.5f}, {7, -0.5f, -3.5f}},
                                 {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2}, {}, {}, {}, error))
        << error;
    ASSERT_EQ(o.meshes[2]->bounds().center, glm::vec3(7, 0, -4));
    EntityController* unit = Spawn(MakeUnitInfo("u", UnitType::Passive, 10), 1, {0, 5, 0}, o);
    unit->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 10));
    ASSERT_TRUE(unit->isDead);
    for (const auto& body : unit->physicBodies) EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(unit->meshRenders[0]->enabled());
    EXPECT_FALSE(unit->skinMeshRenders[0]->enabled());
    Step(1);
    // A push of 200 along (0.6, 0, 0.8) on a body of mass 1 over one 1/60 s substep.
    const glm::vec3 v = unit->physicBodies[0]->velocity();
    EXPECT_NEAR(v.x, 120.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 160.0f / 60.0f, 1e-3f);
    const glm::vec3 offCentre = unit->physicBodies[2]->velocity();
    EXPECT_NEAR(offCentre.x, 200.0f / 60.0f, 1e-3f) << "rest offset plus the mesh's bounds centre: along +x";
    EXPECT_NEAR(offCentre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(offCentre.z, 0.0f, 1e-3f);
    Step(30);
    EXPECT_GT(glm::length(unit->physicBodies[0]->transform()->localPosition() - glm::vec3(3, 0, 4)), 0.5f);

    unit->Init(MakeUnitInfo("u", UnitType::Passive, 10), 1, *gm, true);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(unit->meshRenders[i]->transform()->localPosition(), o.parts[i]);
        EXPECT_TRUE(unit->physicBodies[i]->isKinematic);
        EXPECT_TRUE(unit->skinMeshRenders[i]->enabled());
        EXPECT_FALSE(unit->meshRenders[i]->enabled());
    }
    EXPECT_FALSE(unit->isDead);
    engine::Physics::ResetSettings();
}

TEST_F(EntityControllerTest, HealthBarsAreOwned) {
    EntityController* a = Spawn(MakeUnitInfo("a", UnitType::Passive, 100), 0, {0, 0, 0});
    EntityController* b = Spawn(MakeUnitInfo("b", UnitType::Base, 100), 1, {4, 0, 0});
    HealthBarUI* barA = a->hpBar.get();
    ASSERT_NE(barA, nullptr);
    EXPECT_TRUE(b->hpBar->icon->gameObject()->activeSelf()) << "a base's bar shows the icon";
    EXPECT_FALSE(barA->icon->gameObject()->activeSelf());

    // Disable gives the bar back; a new life takes one again without leaking the old.
    a->Disable();
    EXPECT_FALSE(barA->gameObject()->activeSelf());
    EXPECT_FALSE(a->hpBar);
    a->Init(MakeUnitInfo("a", UnitType::Passive, 100), 0, *gm, true);
    EXPECT_EQ(a->hpBar.get(), barA);
    a->Init(MakeUnitInfo("a", UnitType::Passive, 100), 0, *gm, true);
    EXPECT_EQ(a->hpBar.get(), barA) << "the old bar went back first";
    EXPECT_EQ(ui->currentHealthBars.size(), 2u);

    // After the HUD takes every bar back, a bar handed to another unit is never written by the old holder.
    ui->RecycleAllHealthBar();
    EntityController* c = Spawn(MakeUnitInfo("c", UnitType::Passive, 100), 0, {8, 0, 0});
    ASSERT_EQ(c->hpBar.get(), barA);
    a->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 50));
    EXPECT_FLOAT_EQ(barA->hpFill->fillAmount(), 1.0f);
    EXPECT_FALSE(barA->content->activeSelf());
    a->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 60)); // dies: must not return c's bar
    EXPECT_TRUE(barA->gameObject()->activeSelf());
    EXPECT_EQ(c->hpBar.get(), barA);
    c->ApplyEffect(MakeEffect("x", EffectType::PhysicalHit, 25));
    EXPECT_FLOAT_EQ(barA->hpFill->fillAmount(), 0.75f);
}

} // namespace
