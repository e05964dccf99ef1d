// The stage select and the match HUD at 16:9 and 19.5:9: every shown label fits its rectangle, stays on
// screen and overlaps no other label; touch targets are at least 88 reference pixels tall.
#include <algorithm>

#include "Scripts/UI/StageSelect/StageUI.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Font.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/support/MatchFixture.h"
#include "game/support/ScreenLayoutCheck.h"

namespace {

// Shows the stage select and the match HUD at two screen sizes in two languages and passes each
// root object to the shared layout check. The size is set before the match fixture builds the
// scene, and the locale is switched afterwards. Both are global, so TearDown puts them back. A
// second fixture without parameters checks what the default camera view frames.
struct Case {
    glm::ivec2 size;
    const char* locale;
};

class LayoutTest : public gametest::MatchFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        engine::Screen::SetHeadlessSize(GetParam().size.x, GetParam().size.y);
        MatchFixture::SetUp();
        previousLocale = engine::Localization::SelectedLocale();
        ASSERT_TRUE(engine::Localization::SetLocale(GetParam().locale));
    }
    // Runs even when an assertion in the test has failed, so neither locale nor size carries over
    // into other tests.
    void TearDown() override {
        engine::Localization::SetLocale(previousLocale);
        MatchFixture::TearDown();
        engine::Screen::SetHeadlessSize(1280, 720);
    }

    std::string previousLocale;

    // Checks the shown labels and buttons under `root`.
    void CheckScreen(engine::GameObject& root) {
        // The scale factor relates reference pixels to screen pixels: at a factor of 1.5, 88
        // reference pixels are 132 on screen.
        gametest::CheckScreenLayout(root, gm->canvas->scaleFactor(), GetParam().size, 10);
    }
};

TEST_P(LayoutTest, TheStageSelectReadsCleanly) {
    gm->Init(true);
    RunFor(0.6f);
    // A five-digit amount gives the currency label a long text to fit.
    gm->UpdateCurrency(12345.0f);
    CheckScreen(*gm->stageUI->gameObject());
}

TEST_P(LayoutTest, TheMatchHudReadsCleanly) {
    StartCampaign(0);
    UserData::remainBoostTime = 60.0f;
    // The decimal part makes the resource label longer than a whole number of the same size would.
    BaseOf(0)->resourceCarried = 388.5f;
    gm->ingameUI->UpdateCardStatus();
    RunFor(1.1f); // the speed-up budget label and the resource number show
    CheckScreen(*gm->ingameUI->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Case{{1280, 720}, "en"}, Case{{2340, 1080}, "en"},
                                           Case{{1280, 720}, "vi"}, Case{{2340, 1080}, "vi"}),
                         [](const auto& info) {
                             // Builds names such as 1280x720_en. They must be unique within the
                             // suite and hold only characters that a test name allows.
                             return std::to_string(info.param.size.x) + "x" +
                                    std::to_string(info.param.size.y) + "_" + info.param.locale;
                         });

// Kept apart from the parameterized fixture because its pixel bounds are absolute and hold for
// 1280x720 only.
class DefaultViewTest : public gametest::MatchFixture {};

TEST_F(DefaultViewTest, TheCameraFramesTheBaseAtTheBottomTheLaneAndTheEnemyBase) {
    StartCampaign(0);
    Step();
    EntityController* unit =
        gm->SpawnUnits("unit1", 0, 1, glm::vec3(0.0f), glm::vec3(0.0f), 1.0f, 1.0f, true)[0];
    Step();
    // The unit's height from its parts.
    std::vector<engine::RenderComponent*> parts;
    unit->gameObject()->GetComponentsInChildren(parts);
    float top = 0.0f;
    // The unit stands at height 0, so the highest world-space bound of its parts is also its
    // height.
    for (engine::RenderComponent* part : parts) top = std::max(top, part->bounds().max().y);
    const glm::vec3 feet = gm->cam->WorldToScreenPoint(unit->transform()->position());
    const glm::vec3 head = gm->cam->WorldToScreenPoint(unit->transform()->position() + glm::vec3(0, top, 0));
    EXPECT_GE(head.y - feet.y, 24.0f) << "a swordsman in the middle of the lane at 1280x720";
    // Screen y grows upward here, so the lower number is nearer the player: the own base has to
    // fall between 196 and 300, and the enemy base above it.
    const glm::vec3 own = gm->cam->WorldToScreenPoint(BaseOf(0)->transform()->position());
    const glm::vec3 enemy = gm->cam->WorldToScreenPoint(BaseOf(1)->transform()->position());
    EXPECT_GT(own.y, 196.0f) << "the base stands just above the card row";
    EXPECT_LT(own.y, 300.0f) << "at the bottom of the view";
    EXPECT_GT(enemy.y, own.y);
    EXPECT_LT(enemy.y, 720.0f) << "the enemy base is in view";
    // A point behind the camera can also project to coordinates within the screen, so the depth is
    // checked as well.
    EXPECT_GT(enemy.z, 0.0f) << "in front of the camera";
    const glm::vec3 area = gm->cam->WorldToScreenPoint(Area0Centre());
    EXPECT_EQ(engine::EventSystem::Raycast(glm::vec2(area)), nullptr)
        << "the spawn area's centre is free to tap";
}

} // namespace
