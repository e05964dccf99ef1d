/*
 * Steps an Animator with a fixed frame time and checks which events fire, in which frame, and how
 * clip keys pose transforms. The fixture puts an Animator and then a Recorder on one object; a
 * test adds clips, calls Play and steps frames. Delivered events go through Recorder into the
 * shared calls list, which tests compare with an expected list, while poses are read straight from
 * the transforms. Tests that loop over cases call TearDown and SetUp themselves, so that each case
 * starts with an empty list and a new object.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Binary-exact frame time, so crossings land exactly on event times.
constexpr float kStep = 0.125f;

// One delivered event. The defaulted equality compares all four fields, so an expected list pins
// receiver, function, parameter and frame together.
struct Call {
    std::string receiver;
    std::string function;
    int parameter;
    uint64_t frame;
    bool operator==(const Call&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as, for
// example, r.Swing(7)@2 instead of raw bytes.
void PrintTo(const Call& c, std::ostream* out) {
    *out << c.receiver << "." << c.function << "(" << c.parameter << ")@" << c.frame;
}
// Shared by all Recorders, so its order is the delivery order across receivers. It outlives a
// test, which is why SetUp clears it.
std::vector<Call> calls;

class Recorder : public Component, public AnimationEventReceiver {
public:
    std::string label = "r";
    std::function<void(const std::string&, int)> react;
    void OnAnimationEvent(const std::string& function, int parameter) override {
        // Recorded before react runs, so a reaction that destroys the object still leaves its own
        // call in the list.
        calls.push_back({label, function, parameter, Time::frameCount()});
        if (react) react(function, parameter);
    }
};

// A component that is not an event receiver; delivery has to pass over it.
class Bystander : public Component {};

// Events may be listed out of order, because SortEvents runs before the clip is returned.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, bool loop,
                                        std::vector<AnimationClip::Event> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    clip->SortEvents();
    return clip;
}

std::vector<std::string> Functions() {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.function);
    return out;
}

std::vector<uint64_t> Frames() {
    std::vector<uint64_t> out;
    for (const Call& c : calls) out.push_back(c.frame);
    return out;
}

// 0 for equal rotations, 1 for rotations 180 degrees apart. The absolute value is needed because q
// and -q are the same rotation but have opposite dot products.
float QuatDistance(const glm::quat& a, const glm::quat& b) {
    return 1.0f - std::abs(glm::dot(a, b));
}

class AnimatorTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
        // Objects are created only after the base SetUp has run. The Recorder is added here, so it
        // comes before receivers that a test adds later.
        unit = GameObject::Create("Unit");
        animator = unit->AddComponent<Animator>();
        recorder = unit->AddComponent<Recorder>();
    }
    void StepClip(int frames = 1) { Step(frames, kStep); }

public: // the case tables below reach these through the fixture
    GameObject* unit = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, EventsFireOncePerCrossingWithTheirInt) {
    animator->AddClip(MakeClip("attack", 1.0f, false, {{0.25f, "Swing", 7}, {0.5f, "OnAbilitySpawn", 2}}));
    animator->Play("attack");
    StepClip(); // t = 0.125
    EXPECT_TRUE(calls.empty());
    StepClip(); // t = 0.25: on the event's time counts as crossing it
    EXPECT_EQ(calls, (std::vector<Call>{{"r", "Swing", 7, 2}}));
    StepClip(2); // t = 0.5
    // 20 more frames would carry t to 3.0; a clip that does not loop stops at its length, so
    // nothing fires twice and the time stays at 1.0.
    StepClip(20);
    EXPECT_EQ(calls, (std::vector<Call>{{"r", "Swing", 7, 2}, {"r", "OnAbilitySpawn", 2, 4}}));
    EXPECT_TRUE(animator->isDone());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 1.0f);
}

TEST_F(AnimatorTest, LoopingClipFiresOnEveryLoopIncludingItsStartEvent) {
    animator->AddClip(MakeClip("walk", 1.0f, true, {{0.0f, "Step", 1}, {0.5f, "Step", 2}}));
    animator->Play("walk");
    // 2 s in steps of 0.25: time 0 fires in frame 1, 0.5 in frame 2, 1.0 in frame 4, 1.5 in frame
    // 6 and 2.0 in frame 8.
    Step(8, 0.25f);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{1, 2, 4, 6, 8}));
    std::vector<int> params;
    for (const Call& c : calls) params.push_back(c.parameter);
    EXPECT_EQ(params, (std::vector<int>{1, 2, 1, 2, 1}));
    // Counts completed loops too: 2 s of a 1 s clip give 2.0, not 0.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.0f);
    EXPECT_FALSE(animator->isDone());
}

TEST_F(AnimatorTest, EventAtTheEndOfALoopAndAtTheStartOfTheNextBothFire) {
    animator->AddClip(MakeClip("spin", 1.0f, true, {{0.0f, "Begin", 0}, {1.0f, "End", 0}}));
    animator->Play("spin");
    // Frame 2 lands on t = 1.0, which is both the end of the first loop and the start of the
    // second, so End fires and then Begin. Frame 4 does the same at 2.0.
    Step(4, 0.5f);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Begin", "End", "Begin", "End", "Begin"}));
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{1, 2, 2, 4, 4}));
}

TEST_F(AnimatorTest, BigStepCrossingTwoLoopsFiresEachCrossingInOrder) {
    animator->AddClip(MakeClip("walk", 1.0f, true, {{0.75f, "B", 2}, {0.5f, "A", 1}}));
    animator->Play("walk");
    // One step from 0 to 2.25 crosses 0.5, 0.75, 1.5 and 1.75. The third loop has only reached
    // 0.25, short of A.
    Step(1, 2.25f);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"A", "B", "A", "B"}));
    // stateTime is the time within the current loop, while normalizedTime keeps the loops already
    // played.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.25f);
}

TEST_F(AnimatorTest, PlayingAgainRestartsFromZeroAndFiresAgain) {
    animator->AddClip(MakeClip("attack", 1.0f, false, {{0.0f, "Start", 0}, {0.5f, "OnAbilitySpawn", 3}}));
    animator->Play("attack");
    StepClip(5); // t = 0.625
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Start", "OnAbilitySpawn"}));

    animator->Play("attack");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    StepClip(2); // t = 0.25: the start event again, not the spawn yet
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Start", "OnAbilitySpawn", "Start"}));

    animator->Play("attack"); // restart before the event (frame 7): it comes 0.5 s after this restart
    // Frames 8 to 10 reach t = 0.375, so only the start event fires. Frame 11 reaches 0.5 and
    // fires the spawn.
    StepClip(3);
    EXPECT_EQ(Functions(), (std::vector<std::string>{"Start", "OnAbilitySpawn", "Start", "Start"}));
    StepClip(1);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), (Call{"r", "OnAbilitySpawn", 3, 11}));
}

TEST_F(AnimatorTest, TimeScaleAndSpeedScalePlayback) {
    animator->AddClip(MakeClip("attack", 1.0f, false, {{0.5f, "Hit", 0}}));
    animator->speed = 2.0f;
    animator->Play("attack");
    Time::SetTimeScale(0.0f);
    // With time scale 0 the frame counter still advances while the clip time stands still, so the
    // hit lands in frame 12, not 2.
    StepClip(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    StepClip(2); // 2 x 0.125 x 2 = 0.5
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{12}));
}

// A receiver that restarts, stops or destroys the player ends that step: later events of the step wait.
TEST_F(AnimatorTest, AReceiverThatInterruptsPlaybackEndsTheStep) {
    struct Case {
        const char* name;
        std::function<void(AnimatorTest&)> interrupt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"restart", [](AnimatorTest& t) { t.animator->Play("attack"); }, {"A", "A"}},
        {"disable", [](AnimatorTest& t) { t.animator->SetEnabled(false); }, {"A"}},
        {"deactivate", [](AnimatorTest& t) { t.unit->SetActive(false); }, {"A"}},
        {"destroy", [](AnimatorTest& t) { GameObject::Destroy(t.unit); }, {"A"}},
    };
    for (const bool loop : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loop ? ", looping" : ""));
            // GoogleTest has already called SetUp and will call TearDown after the body, so this
            // order keeps the two paired for each case.
            TearDown();
            SetUp();
            animator->AddClip(MakeClip("attack", 1.0f, loop, {{0.25f, "A", 0}, {0.5f, "B", 0}}));
            animator->Play("attack");
            // Only the first A interrupts. Without this flag the restart case would restart again
            // when A fires the second time.
            bool once = true;
            recorder->react = [&](const std::string&, int) {
                if (once) c.interrupt(*this);
                once = false;
            };
            Step(1, 0.75f); // crosses A and B at once
            // After a restart this step takes the clip from 0 to 0.25, which fires A again but not
            // B at 0.5. In the other cases nothing plays any more.
            Step(1, 0.25f);
            EXPECT_EQ(Functions(), c.expected);
        }
}

TEST_F(AnimatorTest, DisabledAnimatorOrInactiveObjectDoesNotAdvance) {
    struct Case {
        const char* name;
        std::function<void(AnimatorTest&, bool)> set;
    };
    const Case cases[] = {
        {"animator disabled", [](AnimatorTest& t, bool on) { t.animator->SetEnabled(on); }},
        {"object inactive", [](AnimatorTest& t, bool on) { t.unit->SetActive(on); }},
        {"parent inactive",
         [](AnimatorTest& t, bool on) { t.unit->transform().parent()->gameObject()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* parent = GameObject::Create("Parent");
        // Done for all cases, although only the last one switches the parent. The root track
        // writes the local position, so the parent does not alter the expected values.
        unit->transform().SetParent(&parent->transform());
        auto clip = MakeClip("move", 1.0f, false, {{0.25f, "Hit", 0}});
        clip->tracks.push_back({"", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 4}}}, {}, {}});
        animator->AddClip(clip);
        animator->Play("move");
        StepClip(1); // t = 0.125
        c.set(*this, false);
        // Eight frames would have carried the clip to 1.125, past the event and the last key, if
        // time had advanced.
        StepClip(8);
        EXPECT_TRUE(calls.empty());
        EXPECT_FLOAT_EQ(animator->stateTime(), 0.125f);
        // The key runs from z = 0 to 4 over 1 s, so 0.125 s gives 0.5. After one more step t is
        // 0.25, which gives 1.0 and fires Hit.
        EXPECT_FLOAT_EQ(unit->transform().localPosition().z, 0.5f);
        c.set(*this, true);
        StepClip(1); // resumes where it stopped
        EXPECT_EQ(Functions(), (std::vector<std::string>{"Hit"}));
        EXPECT_FLOAT_EQ(unit->transform().localPosition().z, 1.0f);
    }
}

TEST_F(AnimatorTest, UnknownStatePlaysEmptyAndLogsOncePerName) {
    auto clip = MakeClip("idle", 1.0f, true, {{0.0f, "Idle", 0}});
    animator->AddClip(clip);
    animator->Play("idle");
    StepClip();
    ASSERT_EQ(calls.size(), 1u);

    // Created after the idle clip has played, so it counts only the errors of the unknown names.
    LogCapture capture;
    animator->Play("dance");
    EXPECT_EQ(animator->currentStateName(), "Empty");
    EXPECT_EQ(animator->currentClip(), nullptr);
    animator->Play("dance");
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.Contains("dance"));
    EXPECT_TRUE(capture.Contains("Unit"));
    animator->Play("fly");
    EXPECT_EQ(capture.CountErrors(), 2);
    // 2.5 s would have brought idle round to its start event twice more, so an unchanged call
    // count shows that the old clip was dropped.
    StepClip(20);
    EXPECT_EQ(calls.size(), 1u) << "Empty plays nothing";
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);

    for (const char* empty : {"", "Empty"}) {
        animator->Play(empty);
        EXPECT_EQ(animator->currentStateName(), "Empty");
    }
    EXPECT_EQ(capture.CountErrors(), 2) << "Empty and no name are not errors";
    EXPECT_TRUE(animator->HasState("idle"));
    EXPECT_TRUE(animator->HasState("Empty"));
    EXPECT_FALSE(animator->HasState("dance"));
}

TEST_F(AnimatorTest, UnknownStateIsReportedAgainAfterEveryAnimatorIsGone) {
    {
        LogCapture capture;
        animator->Play("dance");
        EXPECT_EQ(capture.CountErrors(), 1);
    }
    // Removes the animator, and the test is that the memory of reported names goes with it. Within
    // one animator's life the second Play("dance") would stay silent.
    TearDown();
    SetUp();
    LogCapture capture;
    animator->Play("dance");
    EXPECT_EQ(capture.CountErrors(), 1);
}

TEST_F(AnimatorTest, TracksPoseTheObjectAndItsChildrenAsKeyed) {
    GameObject* body = GameObject::Create("Body", &unit->transform());
    GameObject* arm = GameObject::Create("ArmR", &body->transform());
    // Body has no track of its own, so this offset must survive all the steps below.
    body->transform().SetLocalPosition({0, 1, 0});
    auto clip = MakeClip("attack", 1.0f, false);
    clip->tracks.push_back({"Body/ArmR",
                            {},
                            {{0.0f, EulerToQuat({0, 0, 0})}, {1.0f, EulerToQuat({-90, 0, 0})}},
                            {{0.5f, {1, 1, 1}}, {1.0f, {2, 2, 2}}}});
    // An empty path addresses the Animator's own object. Each of the three key lists has its own
    // times and is sampled separately.
    clip->tracks.push_back({"", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 2}}, {1.0f, {4, 0, 2}}}, {}, {}});
    animator->AddClip(clip);
    animator->Play("attack");

    // A quarter of the way through: rotation is a quarter of -90, and position is halfway between
    // its keys at 0 and 0.5, so z is 1.
    StepClip(2); // t = 0.25
    EXPECT_LT(QuatDistance(arm->transform().localRotation(), EulerToQuat({-22.5f, 0, 0})), 1e-6f);
    EXPECT_EQ(arm->transform().localScale(), glm::vec3(1, 1, 1)) << "before the first key: its value";
    EXPECT_EQ(unit->transform().localPosition(), glm::vec3(0, 0, 1));
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0, 1, 0)) << "an unkeyed transform is left alone";

    // Scale is halfway between its keys at 0.5 and 1.0, which gives 1.5. Position is halfway
    // between (0, 0, 2) and (4, 0, 2). These values are exact in binary, so plain equality works.
    StepClip(4); // t = 0.75
    EXPECT_LT(QuatDistance(arm->transform().localRotation(), EulerToQuat({-67.5f, 0, 0})), 1e-6f);
    EXPECT_EQ(arm->transform().localScale(), glm::vec3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(unit->transform().localPosition(), glm::vec3(2, 0, 2));

    StepClip(10); // past the end: the last pose holds
    EXPECT_LT(QuatDistance(arm->transform().localRotation(), EulerToQuat({-90, 0, 0})), 1e-6f);
    EXPECT_EQ(unit->transform().localPosition(), glm::vec3(4, 0, 2));
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(AnimatorTest, RotationKeysTakeTheShorterWayRound) {
    GameObject* head = GameObject::Create("Head", &unit->transform());
    auto clip = MakeClip("look", 1.0f, false);
    // From 170 to -170 is 20 degrees across 180 but 340 degrees through 0. Halfway along the short
    // way is 180, along the long way 0.
    clip->tracks.push_back(
        {"Head", {}, {{0.0f, EulerToQuat({0, 170, 0})}, {1.0f, EulerToQuat({0, -170, 0})}}, {}});
    animator->AddClip(clip);
    animator->Play("look");
    Step(1, 0.5f);
    EXPECT_LT(QuatDistance(head->transform().localRotation(), EulerToQuat({0, 180, 0})), 1e-6f);
}

TEST_F(AnimatorTest, ATrackWhosePathIsMissingIsSkippedAndReportedOnce) {
    GameObject* arm = GameObject::Create("ArmR", &unit->transform());
    auto clip = MakeClip("attack", 1.0f, true);
    // The missing target must not fall back to the Animator's own object, which is why its
    // position is checked against the origin below.
    clip->tracks.push_back({"Body/ArmL", {{0.0f, {9, 9, 9}}}, {}, {}});
    clip->tracks.push_back({"ArmR", {{0.0f, {0, 3, 0}}}, {}, {}});
    animator->AddClip(clip);
    LogCapture capture;
    animator->Play("attack");
    // The second Play and the steps after it meet the same missing path, yet the error count stays
    // at 1.
    animator->Play("attack");
    StepClip(3);
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.Contains("Body/ArmL"));
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(unit->transform().localPosition(), glm::vec3(0, 0, 0));
}

TEST_F(AnimatorTest, PathsResolveOnceUntilRebind) {
    auto clip = MakeClip("attack", 1.0f, true);
    clip->tracks.push_back({"Arm", {{0.0f, {0, 3, 0}}}, {}, {}});
    animator->AddClip(clip);
    LogCapture capture;
    animator->Play("attack");
    EXPECT_EQ(capture.CountErrors(), 1);
    StepClip();
    GameObject* arm = GameObject::Create("Arm", &unit->transform()); // added after the first play
    // Playing again does not look the path up again, so the new Arm stays at the origin.
    animator->Play("attack");
    StepClip();
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0, 0, 0));
    // Looks the paths up again; the next step poses Arm without another Play.
    animator->Rebind();
    StepClip();
    EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0, 3, 0));
}

TEST_F(AnimatorTest, EveryReceiverOnTheObjectGetsTheEventInComponentOrder) {
    // Placed between the two receivers, so delivery has to continue past a component that does not
    // take events.
    unit->AddComponent<Bystander>();
    auto* second = unit->AddComponent<Recorder>();
    second->label = "second";
    GameObject* child = GameObject::Create("Child", &unit->transform());
    // Events go to the Animator's own object only, so this child's label must be absent from
    // calls.
    child->AddComponent<Recorder>()->label = "child";
    recorder->label = "first";
    animator->AddClip(MakeClip("attack", 1.0f, false, {{0.25f, "OnAbilitySpawn", 1}}));
    animator->Play("attack");
    StepClip(2);
    EXPECT_EQ(calls,
              (std::vector<Call>{{"first", "OnAbilitySpawn", 1, 2}, {"second", "OnAbilitySpawn", 1, 2}}));
}

TEST_F(AnimatorTest, ReceiversOfAnObjectDestroyedByAnEarlierReceiverGetNothing) {
    auto* second = unit->AddComponent<Recorder>();
    second->label = "second";
    // Destroys the object while its event is still being delivered; delivery must check before it
    // goes on to the next receiver.
    recorder->react = [this](const std::string&, int) { GameObject::Destroy(unit); };
    animator->AddClip(MakeClip("attack", 1.0f, false, {{0.0f, "OnAbilitySpawn", 0}}));
    animator->Play("attack");
    StepClip();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].receiver, "r");
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsReportedOnce) {
    // The fixture's unit has a Recorder, so this test needs an object without one.
    GameObject* lonely = GameObject::Create("Lonely");
    auto* player = lonely->AddComponent<Animator>();
    player->AddClip(MakeClip("loop", 0.5f, true, {{0.25f, "OnAbilitySpawn", 0}}));
    player->Play("loop");
    LogCapture capture;
    // 1.5 s of a 0.5 s loop crosses the event three times, at 0.25, 0.75 and 1.25, and gives one
    // error.
    StepClip(12);
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.Contains("OnAbilitySpawn"));
}

TEST_F(AnimatorTest, DefaultStatePlaysOnFirstActivationUnlessPlayCameFirst) {
    GameObject* spinner = GameObject::Create("Spinner");
    // Inactive while it is being set up, so the clips and defaultState are in place when
    // activation reads them.
    spinner->SetActive(false);
    auto* player = spinner->AddComponent<Animator>();
    spinner->AddComponent<Recorder>();
    player->AddClip(MakeClip("spin", 1.0f, true, {{0.0f, "Spin", 0}}));
    player->AddClip(MakeClip("other", 1.0f, true, {{0.0f, "Other", 0}}));
    player->defaultState = "spin";
    spinner->SetActive(true);
    EXPECT_EQ(player->currentStateName(), "spin");

    GameObject* second = GameObject::Create("Second");
    second->SetActive(false);
    auto* early = second->AddComponent<Animator>();
    early->AddClip(MakeClip("spin", 1.0f, true));
    early->AddClip(MakeClip("other", 1.0f, true));
    early->defaultState = "spin";
    // Played while still inactive; the activation that follows must keep this choice rather than
    // replace it with defaultState.
    early->Play("other");
    second->SetActive(true);
    EXPECT_EQ(early->currentStateName(), "other");
}

} // namespace
