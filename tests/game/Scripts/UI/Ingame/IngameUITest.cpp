// The match HUD through the real frame loop: resource number and bar, speed-up budget, gestures.
#include <cmath>

#include "engine/text/NumberText.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/support/MatchFixture.h"

namespace {

// Runs the match HUD frame by frame and checks what the player sees and how gestures move the
// view. SetUp starts stage 0 and keeps the HUD and the player's base, whose resource and capacity
// feed the bar. The speed-up tests follow a budget in UserData and the global time scale. A drag
// moves the camera holder while a pinch moves the camera inside it, so panning is checked on the
// holder's position and zoom on the camera's local position.
class IngameUITest : public gametest::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        StartCampaign(0);
        Step();
        hud = gm->ingameUI.get();
        base = BaseOf(0);
        ASSERT_NE(base, nullptr);
    }
    // The resource bar is drawn by its width and not by a fill amount, so the width is what the
    // tests measure.
    float BarWidth() {
        return hud->resFill->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.x;
    }
    // A one-finger drag of `frames` frames moving `perFrame` pixels each frame.
    void Drag(glm::vec2 from, glm::vec2 perFrame, int frames) {
        // Each touch event gets its own frame, since the HUD works from the change between frames.
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            // Points are computed from the start and not added up: with (0, -20) per frame, frame
            // 10 lies 200 pixels below `from`.
            engine::Input::InjectTouch(0, engine::TouchPhase::Moved, from + perFrame * static_cast<float>(i));
            Step();
        }
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended,
                                   from + perFrame * static_cast<float>(frames));
        Step();
    }
    IngameUI* hud = nullptr;
    EntityController* base = nullptr;
};

TEST_F(IngameUITest, TheResourceShowsAsANumberAndABarThatSlidesOneWidthPerSecond) {
    const float full = hud->resourceBarFullWidth();
    ASSERT_GT(full, 100.0f);
    base->resourceCarried = 0.0f;
    Step(2);
    EXPECT_FLOAT_EQ(BarWidth(), 0.0f);
    base->resourceCarried = base->currentInfo.capacity;
    Step(30);
    EXPECT_NEAR(BarWidth(), full * 30.0f * kDt, 0.01f) << "half way after half a second";
    // 30 + 31 frames is one more than the full slide needs, so an overshoot past the target would
    // show.
    Step(31);
    EXPECT_FLOAT_EQ(BarWidth(), full) << "stops exactly on the target";
    EXPECT_EQ(hud->glyrRes->text, engine::FloatToString(base->resourceCarried));
    base->resourceCarried = 12.5f;
    Step();
    EXPECT_EQ(hud->glyrRes->text, "12.5");
}

TEST_F(IngameUITest, ABaseWithoutAStorageLimitShowsFullWhileItHoldsAnything) {
    const float full = hud->resourceBarFullWidth();
    // A capacity of 0 means no limit, so there is no ratio to draw: any positive resource fills
    // the bar and everything else empties it. NaN is not above zero, so it counts as empty.
    base->currentInfo.capacity = 0.0f;
    struct Case {
        float resource;
        float width;
    } cases[] = {{5.0f, full}, {0.0f, 0.0f}, {1e9f, full}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        base->resourceCarried = c.resource;
        // Longer than the one second that a slide from end to end takes, so the bar has come to
        // rest.
        RunFor(1.2f);
        EXPECT_FLOAT_EQ(BarWidth(), c.width);
        EXPECT_GE(BarWidth(), 0.0f);
        EXPECT_LE(BarWidth(), full);
    }
    base->currentInfo.capacity = 10.0f;
    // 50 of 10 would be five bar widths; the width is held at one.
    base->resourceCarried = 50.0f; // above the limit: still never wider than the frame
    RunFor(1.2f);
    EXPECT_FLOAT_EQ(BarWidth(), full);
}

TEST_F(IngameUITest, SpeedUpTicksItsBudgetDownInRealSecondsThenTurnsOffAndHides) {
    // With no budget left, the click fills remainBoostTime from this value, so 10 keeps the
    // countdown short.
    gm->maxBoostTime = 10.0f;
    engine::Text& label = *hud->glyrBoostTimer;
    EXPECT_FALSE(label.gameObject()->activeSelf()) << "no budget: hidden at battle start";
    RunFor(0.5f);
    ClickWidget(*hud->btnAdsTimeX2);
    EXPECT_TRUE(gm->isBoostTime);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), gm->boostTimeScale);
    EXPECT_FLOAT_EQ(UserData::remainBoostTime, 10.0f);
    std::vector<std::string> shown;
    // The first sample, one second after the click, still reads 10 and the tenth reads 1. The
    // eleventh finds the label hidden, so eleven samples give ten texts. A budget counted in
    // sped-up time would run out sooner.
    for (int second = 0; second < 11; ++second) {
        RunFor(1.0f);
        if (label.gameObject()->activeSelf()) shown.push_back(label.text);
    }
    const std::vector<std::string> expected = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(label.gameObject()->activeSelf());
    EXPECT_FALSE(gm->isBoostTime);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "falls back to 1";
}

TEST_F(IngameUITest, HidingTheHudTurnsSpeedUpOff) {
    // A budget far from spent, so hiding the HUD is the only thing that can end the boost here.
    UserData::remainBoostTime = 30.0f;
    ClickWidget(*hud->btnAdsTimeX2);
    ASSERT_TRUE(gm->isBoostTime);
    hud->gameObject()->SetActive(false);
    EXPECT_FALSE(gm->isBoostTime);
    // The time scale is global and would otherwise stay raised with no HUD left to count it down.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(IngameUITest, AOneFingerDragPansTheRigAndStopsOnThePanLimits) {
    const glm::vec3 home = gm->originalCamPos;
    engine::Transform& rig = gm->camHolder->transform();
    Drag({640, 400}, {0, -20}, 10); // finger down the screen: the view moves up the lane
    EXPECT_GT(rig.position().z, home.z);
    EXPECT_FLOAT_EQ(rig.position().y, home.y);
    // 60 frames of 60 pixels make 3600, far more than the range needs, so the end position is the
    // limit itself. Limits are offsets from the starting position, and their y applies to world z.
    Drag({640, 600}, {0, -60}, 60);
    EXPECT_FLOAT_EQ(rig.position().z, home.z + hud->maxPan.y) << "held on the far limit";
    // The view moves against the finger: dragging right ends on the smallest x.
    Drag({300, 400}, {60, 0}, 60);
    EXPECT_FLOAT_EQ(rig.position().x, home.x + hud->minPan.x);
    // A diagonal drag reaches a limit on both axes: left gives the largest x, up the smallest z.
    Drag({300, 100}, {-60, 60}, 80);
    EXPECT_FLOAT_EQ(rig.position().x, home.x + hud->maxPan.x);
    EXPECT_FLOAT_EQ(rig.position().z, home.z + hud->minPan.y);
}

TEST_F(IngameUITest, ATwoFingerPinchZoomsAlongTheViewWithinItsLimits) {
    engine::Transform& camera = *gm->cam->transform();
    const glm::vec2 c(640, 400);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, c - glm::vec2(50, 0));
    engine::Input::InjectTouch(1, engine::TouchPhase::Began, c + glm::vec2(50, 0));
    Step();
    EXPECT_FLOAT_EQ(camera.localPosition().z, 0.0f) << "the first frame of a pinch moves nothing";
    // The first frame only records the distance between the fingers, 50 + 50 = 100, because there
    // is no earlier one to compare with.
    EXPECT_FLOAT_EQ(hud->lastFrameMagtitude, 100.0f);
    for (int i = 1; i <= 40; ++i) { // spreading: forward, up to the zoom limit
        engine::Input::InjectTouch(0, engine::TouchPhase::Moved, c - glm::vec2(50.0f + 10.0f * i, 0));
        engine::Input::InjectTouch(1, engine::TouchPhase::Moved, c + glm::vec2(50.0f + 10.0f * i, 0));
        Step();
        EXPECT_GE(camera.localPosition().z, 0.0f);
        EXPECT_LE(camera.localPosition().z, hud->maxZoom);
    }
    EXPECT_FLOAT_EQ(camera.localPosition().z, hud->maxZoom);
    EXPECT_NEAR(camera.localPosition().y, 0.0f, 1e-3f) << "moves along its own view only";
    // The distance falls from 880 to 20 pixels, less than the 100 it began with, so without the
    // lower limit the camera would end up behind the rig.
    for (int i = 39; i >= -4; --i) { // pinching: back to the rig and no further
        engine::Input::InjectTouch(0, engine::TouchPhase::Moved, c - glm::vec2(50.0f + 10.0f * i, 0));
        engine::Input::InjectTouch(1, engine::TouchPhase::Moved, c + glm::vec2(50.0f + 10.0f * i, 0));
        Step();
    }
    EXPECT_FLOAT_EQ(camera.localPosition().z, 0.0f);
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, c);
    engine::Input::InjectTouch(1, engine::TouchPhase::Ended, c);
    Step(2);
    // Back at 0, the next pinch begins with a recording frame again and does not jump from this
    // one's last distance.
    EXPECT_FLOAT_EQ(hud->lastFrameMagtitude, 0.0f) << "no pinch under way";
}

} // namespace
