/*
 * Checks that tweens reach their end values, fire callbacks and follow the time scale, the life of
 * their target and the order of work within a frame. Values are driven either through
 * TransformTweens on a transform or through Tweens::To with a getter and a setter. Time moves on
 * by Step or RunFor at 60 frames a second, and the tests read values partway and after the end.
 */
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTest : public testsupport::EngineFixture {};

TEST_F(TweenTest, MoveReachesTargetAndCallsBackOnce) {
    auto& t = GameObject::Create("a")->transform();
    int completions = 0;
    TransformTweens::Move(t, {0, 0, 10}, 0.5f).OnComplete([&] { ++completions; });
    RunFor(0.25f);
    // Halfway through, just the bounds are checked, because the exact position depends on the
    // easing.
    EXPECT_GT(t.position().z, 0.0f);
    EXPECT_LT(t.position().z, 10.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(t.position().z, 10.0f);
    // The run went a quarter second past the end, so a count of one also shows that the callback
    // does not repeat.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksFireInCreationOrder) {
    std::vector<std::string> order;
    float a = 0, b = 0;
    // Both tweens have the same length and end in the same frame, which leaves creation order to
    // decide which callback comes first.
    Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.2f).OnComplete([&] {
        order.push_back("first");
    });
    Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.2f).OnComplete([&] {
        order.push_back("second");
    });
    RunFor(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, ScaledTweenHoldsAtTimeScaleZeroUnlessIgnoring) {
    float scaled = 0, real = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.2f);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.2f).SetIgnoreTimeScale();
    Time::SetTimeScale(0.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, KeepsRunningOnInactiveObjectsEndsWithDestroyedOnes) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // Axis 1 is y. Unlike a routine, a tween goes on while its object is inactive.
    TransformTweens::LocalMoveAxis(go->transform(), 1, 5.0f, 0.2f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 5.0f);

    auto* doomed = GameObject::Create("b");
    bool called = false;
    TransformTweens::Move(doomed->transform(), {1, 1, 1}, 0.2f).OnComplete([&] { called = true; });
    GameObject::Destroy(doomed);
    RunFor(0.5f);
    // Destroying the target drops the tween without calling it complete, so the callback must not
    // count on being run.
    EXPECT_FALSE(called);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, SequenceRunsStepsInTurn) {
    auto& t = GameObject::Create("a")->transform();
    bool done = false;
    Sequence& s = Tweens::NewSequence();
    s.Append(TransformTweens::Scale(t, glm::vec3(2.0f), 0.1f));
    // This tween already exists when it is appended, yet it must hold until the first is done;
    // otherwise the two would fight over the scale.
    s.Append(TransformTweens::Scale(t, glm::vec3(1.0f), 0.1f));
    s.AsTween().OnComplete([&] { done = true; });
    // The first step takes exactly this long, so the scale should have arrived at 2 without yet
    // turning back to 1.
    RunFor(0.1f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(done);
    RunFor(0.15f);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweensAdvanceBeforeRoutinesInAFrame) {
    struct Host : Component {
        float* value = nullptr;
        // -1 tells a routine that never resumed apart from one that read the starting value 0.
        float seen = -1.0f;
        Routine Watch() {
            co_await NextFrame{};
            seen = *value;
        }
    };
    float value = 0.0f;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->value = &value;
    // The tween lasts one frame, so a single Step completes it. If routines ran first, Watch would
    // see 0 instead of 1.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f / 60.0f).SetEase(Ease::Linear);
    host->StartRoutine(host->Watch());
    Step();
    EXPECT_FLOAT_EQ(host->seen, 1.0f);
}

} // namespace
