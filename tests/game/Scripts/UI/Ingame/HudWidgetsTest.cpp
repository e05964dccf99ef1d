// Ability buttons of the match HUD and the health bars over units, in the real game scene.
#include "Scripts/Ability/Ability.h"
#include "Scripts/UI/Ingame/IGSkillUI.h"
#include "engine/render/Screen.h"
#include "game/support/MatchFixture.h"

namespace {

// Checks the ability buttons and the bars over units in a running stage 0 match. The tests spawn
// units through the game manager, then set timers, death or hit points directly. The widgets pick
// such changes up during a frame, so a Step stands between a change and the assertion on it.
class HudWidgetsTest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartCampaign(0);
        Step();
    }
    // Gives null unless exactly one button lies under the skill holder, so a caller's null check
    // also checks the count.
    IGSkillUI* MeteorButton() {
        std::vector<IGSkillUI*> buttons;
        gm->ingameUI->skillHolder->gameObject()->GetComponentsInChildren(buttons);
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }
    EntityController* Spawn(const std::string& id, int team, glm::vec3 at) {
        auto units = gm->SpawnUnits(id, team, 1, at, glm::vec3(0.0f), 1.0f, 1.0f, true);
        return units.empty() ? nullptr : units[0];
    }
    // Looks the ability up by its current id and gives null when the unit has none. The shared
    // pointer keeps the ability alive as long as the test holds it.
    std::shared_ptr<Ability> AbilityOf(EntityController& unit, const std::string& id) {
        for (const auto& a : unit.abilities)
            if (a->currentInfo.id == id) return a;
        return nullptr;
    }
};

TEST_F(HudWidgetsTest, OneButtonPerManualAbilityLightsWhenReadyAndFiresOnPress) {
    IGSkillUI* button = MeteorButton();
    ASSERT_NE(button, nullptr) << "the mage's meteor is the only manual ability of the six cards";
    EXPECT_EQ(button->glyrName->text, "meteor");
    EXPECT_FALSE(button->btn->interactable) << "no mage yet";
    EntityController* mage = Spawn("unit5", 0, glm::vec3(0, 0, -5));
    ASSERT_NE(mage, nullptr);
    Step(2);
    EXPECT_FALSE(button->btn->interactable) << "the meteor needs a target";
    Spawn("unit4", 1, glm::vec3(0, 0, 0));
    std::shared_ptr<Ability> meteor = AbilityOf(*mage, "meteor");
    ASSERT_TRUE(meteor);
    // A timer of 0 ends the wait, which leaves the target as the only open condition. The steps
    // then let currentTargets fill and the button read it.
    meteor->timer = 0.0f;
    Step(2);
    ASSERT_FALSE(meteor->currentTargets.empty());
    EXPECT_TRUE(button->btn->interactable) << "timer 0 and a target: ready";
    EXPECT_EQ(button->currentUnit(), mage);
    ClickWidget(*button->btn);
    // The bound is 0.9 and not 1 because the restarted timer may already have run for a frame or
    // so of the click.
    EXPECT_GT(meteor->timer, 0.9f) << "used: the timer restarts at 1";
    EXPECT_FALSE(button->btn->interactable);
    EXPECT_GT(button->fill->fillAmount(), 0.9f);
}

// The click fires on release, and the unit dies between press and release. The button still
// carries the lit state of the last frame, so firing has to look at the unit again rather than
// rely on what is displayed.
TEST_F(HudWidgetsTest, APressWhoseUnitDiedSinceTheLastFrameDoesNothing) {
    IGSkillUI* button = MeteorButton();
    ASSERT_NE(button, nullptr);
    EntityController* mage = Spawn("unit5", 0, glm::vec3(0, 0, -5));
    Spawn("unit4", 1, glm::vec3(0, 0, 0));
    std::shared_ptr<Ability> meteor = AbilityOf(*mage, "meteor");
    meteor->timer = 0.0f;
    Step(2);
    ASSERT_TRUE(button->btn->interactable);
    const glm::vec2 centre = engine::ComputeUiNode(*button->gameObject()).ScreenRectPixels().center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
    Step(); // pressed while the mage was alive
    mage->isDead = true;
    // Put back to 0 so that a use would show: it would restart the timer at 1 and break the check
    // below.
    meteor->timer = 0.0f;
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre);
    Step();
    EXPECT_LE(meteor->timer, 0.0f) << "the dead mage used nothing";
}

TEST_F(HudWidgetsTest, HealthBarsFollowTheirUnitsOnScreenAndHideAtFullHp) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetHeadlessSize(size.x, size.y);
        EntityController* unit = Spawn("unit1", 0, glm::vec3(2, 0, -10));
        ASSERT_NE(unit, nullptr);
        Step();
        HealthBarUI* bar = unit->hpBar.get();
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->content->activeSelf()) << "full hp";
        Effect hit;
        hit.type = EffectType::PhysicalHit;
        // The unit has 90 hit points, so a flat 30 leaves 60 and a fill of 60/90, about 0.667.
        hit.mod = Modifier{30.0f, ModifierType::Flat};
        unit->ApplyEffect(hit);
        Step();
        EXPECT_TRUE(bar->content->activeSelf());
        EXPECT_NEAR(bar->hpFill->fillAmount(), 60.0f / 90.0f, 1e-4f);
        for (glm::vec3 at : {glm::vec3(2, 0, -10), glm::vec3(-6, 0, 8)}) {
            // The unit is moved through its agent, and the steps give the bar time to follow
            // before both are measured.
            unit->agent->Warp(at);
            Step(2);
            const glm::vec3 projected =
                gm->cam->WorldToScreenPoint(unit->transform()->position() + unit->hpBarOffset);
            // The bar is centred on the point sideways but rests on it with its y edge, so x is
            // compared with the centre and y with the edge.
            const engine::ScreenRect rect = bar->rectTransform->ScreenRectPixels();
            EXPECT_NEAR(rect.center().x, projected.x, 1.0f);
            EXPECT_NEAR(rect.y, projected.y, 1.0f) << "the bar stands on the projected point";
        }
        // Ends this unit before the next screen size spawns its own at the same place.
        unit->Dead();
    }
    // The headless size is global, so it is put back for the tests that follow.
    engine::Screen::SetHeadlessSize(1280, 720);
}

} // namespace
