/*
 * Checks how coroutine routines run against the frame loop: when they start, when each kind of
 * wait resumes and what ends them early. The routines on Host append labels to one shared log, so
 * a test can compare both what ran and in which order. Each test starts with an empty log and a
 * new Host, then moves time on with Step or RunFor.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// This outlives a single test, so SetUp has to clear it.
std::vector<std::string> log;

class Host : public Component {
public:
    // The name is taken by value because a coroutine keeps its own copy of such a parameter. A
    // reference to the caller's temporary would dangle after the first wait.
    Routine Steps(std::string name) {
        log.push_back(name + ".0");
        co_await NextFrame{};
        log.push_back(name + ".1");
        co_await NextFrame{};
        log.push_back(name + ".2");
    }
    Routine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
        // The frame number in the label shows exactly when the wait ended.
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine StopsEverything() {
        co_await NextFrame{};
        // This stops the calling routine too, but it runs on to its next co_await and ends there,
        // so "after-stop" is logged and "never" is not.
        StopAllRoutines();
        log.push_back("after-stop");
        StartRoutine(Steps("fresh"));
        co_await NextFrame{};
        log.push_back("never");
    }
};

class RoutineTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        log.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrame) {
    host->StartRoutine(host->Steps("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a.0"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.0", "a.1"}));
    Step();
    // The routine finished in the step before; this extra one shows that it is not resumed again.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.0", "a.1", "a.2"}));
    EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
}

TEST_F(RoutineTest, ZeroWaitResumesNextFrameNeverInline) {
    host->StartRoutine(host->Scaled(0.0f));
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"scaled@1"}));
}

TEST_F(RoutineTest, ScaledWaitHeldByTimeScaleZeroRealWaitNot) {
    host->StartRoutine(host->Scaled(0.5f));
    host->StartRoutine(host->Real(0.5f));
    Time::SetTimeScale(0.0f);
    RunFor(1.0f);
    // Frames last 1/60 s, so half a second of real time ends at frame 30. The scaled wait made no
    // progress in these 60 frames.
    EXPECT_EQ(log, (std::vector<std::string>{"real@30"}));
    Time::SetTimeScale(1.0f);
    RunFor(0.6f);
    ASSERT_EQ(log.size(), 2u);
    // With the scale back at 1, the scaled wait needs its full 30 frames, counted from frame 60.
    EXPECT_EQ(log[1], "scaled@90");
}

TEST_F(RoutineTest, StopAllFromInsideARoutineKeepsRoutinesStartedAfterIt) {
    // This one is started first, so it also steps first in the frame where the other routine stops
    // everything.
    host->StartRoutine(host->Steps("other"));
    host->StartRoutine(host->StopsEverything());
    Step();
    // "other.1" ran before the stop in the same frame; the fresh routine survives the stop.
    EXPECT_EQ(log, (std::vector<std::string>{"other.0", "other.1", "after-stop", "fresh.0"}));
    Step();
    Step();
    EXPECT_EQ(log.back(), "fresh.2");
    for (const auto& line : log) EXPECT_NE(line, "never");
    EXPECT_EQ(std::find(log.begin(), log.end(), "other.2"), log.end()) << "other.2 must not run";
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutines) {
    host->StartRoutine(host->Steps("a"));
    host->gameObject()->SetActive(false);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.0"}));
    // Waking the object does not bring back a routine that ended when it was put to sleep.
    host->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.0"}));
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    host->gameObject()->SetActive(false);
    // An id of 0 reports the refusal. The empty log also shows that calling Steps alone runs none
    // of its body.
    EXPECT_EQ(host->StartRoutine(host->Steps("a")), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    host->StartRoutine(host->Steps("a"));
    GameObject::Destroy(host->gameObject());
    // The routine uses its Host through this, so resuming it now would touch a destroyed
    // component.
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.0"}));
}

} // namespace
