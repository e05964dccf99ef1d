/*
 * Measures heap use of the animation phase for many animated units at once. Each unit has an
 * Animator playing one shared looping clip and a receiver that counts its events. A few frames run
 * first so buffers can grow. The allocation count must then stay level over the next fifty frames,
 * while the event total proves the clips were really playing. A last test checks that the
 * allocation count does rise.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "support/alloc/AllocationCounter.h"

using namespace engine;

namespace {

struct Counter : public Component, public AnimationEventReceiver {
    int events = 0;
    void OnAnimationEvent(const std::string&, int) override { ++events; }
};

class AnimationAllocationTest : public testsupport::EngineFixture {};

TEST_F(AnimationAllocationTest, TheAnimationPhaseAllocatesNothingOnceWarm) {
    auto walk = std::make_shared<AnimationClip>();
    // At 32 characters this exceeds the usual small-string buffer, so copying the name during a
    // frame would show up as an allocation.
    walk->name = "unit_walk_with_a_long_state_name";
    walk->length = 0.5f;
    walk->loop = true;
    // Already in time order, as SortEvents is not called here.
    walk->events = {{0.0f, "OnFootstepWithALongFunctionName", 0}, {0.25f, "OnAbilitySpawn", 1}};
    walk->tracks.push_back({"", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 1}}}, {}, {}});
    walk->tracks.push_back(
        {"Body/ArmR", {}, {{0.0f, EulerToQuat({0, 0, 0})}, {0.5f, EulerToQuat({-90, 0, 0})}}, {}});

    std::vector<Counter*> counters;
    for (int i = 0; i < 200; ++i) {
        GameObject* unit = GameObject::Create("Unit");
        GameObject* body = GameObject::Create("Body", &unit->transform());
        GameObject::Create("ArmR", &body->transform());
        auto* animator = unit->AddComponent<Animator>();
        counters.push_back(unit->AddComponent<Counter>());
        animator->AddClip(walk);
        animator->Play(walk->name);
    }
    // Warm-up: one-time growth happens here, before the count is taken.
    for (int frame = 0; frame < 3; ++frame) {
        Time::BeginFrame(0.1f);
        FrameHooks::Run(FramePhase::Animation);
    }
    const long before = testsupport::AllocationCount();
    for (int frame = 0; frame < 50; ++frame) {
        Time::BeginFrame(0.1f);
        FrameHooks::Run(FramePhase::Animation);
    }
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    // 53 frames of 0.1 s make 5.3 s, and events fall every 0.25 s from 0 to 5.25, so 22.
    EXPECT_EQ(counters.front()->events, 22) << "at 0, 0.25, 0.5 ... 5.25 s of 5.3 s";
}

} // namespace

// The counter itself must see allocations, or the tests above would pass for nothing.
TEST(AllocationCounter, SeesHeapAllocations) {
    const long before = testsupport::AllocationCount();
    // 64 characters do not fit a small-string buffer, so the text needs heap memory besides the
    // string object.
    auto value = std::make_unique<std::string>(64, 'x');
    EXPECT_GT(testsupport::AllocationCount(), before);
    EXPECT_EQ(value->size(), 64u);
}
