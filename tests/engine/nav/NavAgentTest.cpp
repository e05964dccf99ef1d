/*
 * Drives NavAgent components over a small baked lane and checks where they end up, how fast they
 * move, and what they report or log. The tests build the scene through the fixture's helpers,
 * which configure a surface or agent while its object is inactive and then activate it, so the
 * surface has to exist before an agent can be placed on it. Frames are stepped by hand, and a
 * per-frame callback records extremes such as the closest approach to the box, because a check on
 * the final position alone would miss an agent that cut a corner.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A 40 x 10 lane along X with a 4 x 4 box in its middle: the passages beside the box are 3 wide.
constexpr float kBoxHalf = 2.0f;

// Drops the height, so an agent resting slightly above or below the goal's y still counts as
// arrived.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Distance from a point to the lane's middle box, in the x-z plane (0 inside it).
float ClearanceFromBox(const glm::vec3& p) {
    // Measures per axis how far the point lies beyond the box face, with 0 when it is within that
    // face's span. For (3, 0, 5) this gives dx = 1 and dz = 3, so the clearance is about 3.16. The
    // box is taken to be centred on the origin and aligned with the axes, so points on a moved or
    // turned lane must first be converted to lane space.
    const float dx = std::max(std::abs(p.x) - kBoxHalf, 0.0f), dz = std::max(std::abs(p.z) - kBoxHalf, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

class NavAgentTest : public testsupport::EngineFixture {
protected:
    // Returns a lane that is already active. Callers rely on it being ready at once, since agents
    // are created on it without a step in between.
    NavSurface* MakeLane(const glm::vec3& position = glm::vec3(0.0f), float yawDegrees = 0.0f,
                         const char* name = "Lane") {
        GameObject* go = GameObject::Create(name);
        // The size and the obstacle are written while the object is inactive, so they are in place
        // when activation prepares the surface. Adding the component to an active object would let
        // it wake with its default values.
        go->SetActive(false);
        go->transform().SetPositionAndRotation(position, EulerToQuat({0, yawDegrees, 0}));
        auto* surface = go->AddComponent<NavSurface>();
        surface->size = {40, 10};
        surface->obstacleBoxes.push_back({{0, 1, 0}, {4, 2, 4}, 0});
        go->SetActive(true);
        return surface;
    }
    // The position is set before activation because placement looks for a surface around the
    // object's position at that moment. The enabled flag is also set while inactive, so an agent
    // requested as disabled does not start up first. The position is in world space, even with a
    // parent.
    NavAgent* MakeAgent(const glm::vec3& position, Transform* parent = nullptr, bool enabled = true) {
        GameObject* go = GameObject::Create("Unit", parent);
        go->transform().SetPosition(position);
        go->SetActive(false);
        auto* agent = go->AddComponent<NavAgent>();
        agent->SetEnabled(enabled);
        go->SetActive(true);
        return agent;
    }
    // Steps frames until `done` holds or `seconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& eachFrame = {}) {
        // The division is truncated, so a partial last frame is dropped. Within a frame the order
        // is step, then eachFrame, then done, so the predicate sees whatever the callback has just
        // updated. Nothing is tested before the first step. Passing a predicate that returns false
        // turns this into a fixed-length run that samples every frame, and the result is then
        // ignored.
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(NavAgentTest, WalksAroundTheObstacleToTheFarEndAndStops) {
    NavSurface* lane = MakeLane();
    ASSERT_TRUE(lane->baked());
    NavAgent* agent = MakeAgent({-18, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    Transform& t = *agent->transform();
    const glm::vec3 goal(18, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 36.0f); // straight until the first step plans the path
    Step();
    EXPECT_GT(agent->remainingDistance(), 36.0f); // around the box

    // The extremes start at values that the first sample is bound to replace.
    float closest = 1e9f, widest = 0.0f, lowest = 1e9f, highest = -1e9f;
    const bool arrived = RunUntil(
        [&] {
            // Being close is not enough: the velocity must also be exactly zero, so the run
            // continues until braking has finished and the later check for staying put starts from
            // rest.
            return HorizontalDistance(t.position(), goal) < 0.1f && glm::length(agent->velocity()) == 0.0f;
        },
        20.0f,
        [&] {
            const glm::vec3 p = t.position();
            closest = std::min(closest, ClearanceFromBox(p));
            widest = std::max(widest, std::abs(p.z));
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        });
    EXPECT_TRUE(arrived) << "ended at " << t.position().x << ", " << t.position().z;
    EXPECT_GT(closest, 0.1f) << "the agent cut into the obstacle";
    // The start and goal both have z = 0, so a path that left the centre line by less than the
    // box's half width would have gone through it.
    EXPECT_GT(widest, kBoxHalf) << "the agent never went around the box";
    EXPECT_NEAR(lowest, 0.0f, 0.05f);
    EXPECT_NEAR(highest, 0.0f, 0.05f);
    // Arriving does not clear the path. It stays set, with almost no distance remaining, until it
    // is reset or the agent loses its surface.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(agent->remainingDistance(), 0.1f);
    // Arrived means staying put.
    const glm::vec3 rest = t.position();
    Step(30);
    EXPECT_EQ(t.position(), rest);
}

TEST_F(NavAgentTest, ObstacleAndAgentRadiusAreCarvedFromTheSurface) {
    NavSurface* lane = MakeLane();
    glm::vec3 hit;
    // The query is centred inside the obstacle, so a hit has to be a walkable point beside the
    // box. The check then requires at least 0.15 of clearance there.
    ASSERT_TRUE(lane->SamplePosition({0, 0, 0}, {5, 2, 5}, hit));
    EXPECT_GE(ClearanceFromBox(hit), 0.5f - 0.35f); // radius kept, less the contour simplification
    ASSERT_TRUE(lane->SamplePosition({0, 0, 4.9f}, {1, 2, 1}, hit));
    EXPECT_LE(hit.z, 5.0f - 0.5f + 0.01f); // the lane's edge is eroded by the radius
    // The lane ends at z = 5, far outside the reach of this query, so the sampling must fail
    // rather than return the nearest edge.
    EXPECT_FALSE(lane->SamplePosition({0, 0, 20}, {2, 2, 2}, hit));
}

TEST_F(NavAgentTest, VelocityIsZeroStandingAndPointsAlongTheWalk) {
    MakeLane();
    // z = 3.5 lies in the passage between the box face at 2 and the lane edge at 5. Walks along
    // this line run straight, which is why many tests start here when the detour is not what they
    // measure.
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    Step(10);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    ASSERT_TRUE(agent->SetDestination({-8, 0, 3.5f}));
    RunFor(0.5f);
    const glm::vec3 v = agent->velocity();
    EXPECT_GT(glm::length(v), 3.0f);
    EXPECT_LE(glm::length(v), agent->speed + 1e-3f);
    // A ratio of 0.9 allows the heading to be about 26 degrees off the x axis.
    EXPECT_GT(v.x, 0.9f * glm::length(v)); // heading down the lane toward +x
}

TEST_F(NavAgentTest, DisabledAgentIgnoresCallsAndTakesItsSpeedWhenEnabled) {
    MakeLane();
    // The object is active and just the component is disabled, so the refusals below come from the
    // agent's own state.
    NavAgent* agent = MakeAgent({-18, 0, 3.5f}, nullptr, false);
    Transform& t = *agent->transform();
    EXPECT_FALSE(agent->isOnNavMesh());
    {
        LogCapture log;
        EXPECT_FALSE(agent->SetDestination({10, 0, 3.5f}));
        agent->ResetPath();
        // One error for each refused call. ResetPath has no return value, so the log is the one
        // place its refusal shows.
        EXPECT_EQ(log.CountErrors(), 2);
        EXPECT_TRUE(
            log.Contains("\"SetDestination\" can only be called on an active agent that has been placed on "
                         "a NavMesh"));
        EXPECT_TRUE(log.Contains("\"ResetPath\""));
        EXPECT_TRUE(log.Contains("'Unit'"));
    }
    const glm::vec3 start = t.position();
    RunFor(1.0f);
    EXPECT_EQ(t.position(), start);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->radius, 0.5f); // editor values stay readable while disabled

    // Changed while disabled, so enabling has to read the field again instead of using a speed
    // remembered from creation.
    agent->speed = 8.0f;
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({15, 0, 3.5f}));
    float fastest = 0.0f;
    // At 8 units a second, 1.5 seconds cover at most 12 of the 33 units to the goal, so the agent
    // reaches full speed without having to brake for arrival.
    RunUntil([] { return false; }, 1.5f,
             [&] { fastest = std::max(fastest, glm::length(agent->velocity())); });
    EXPECT_NEAR(fastest, 8.0f, 0.05f);

    // Disabling mid-walk stops it on the spot and forgets the path.
    agent->SetEnabled(false);
    // Read without a step in between: disabling clears the velocity and the path immediately, not
    // at the next frame.
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    const glm::vec3 stopped = t.position();
    RunFor(0.5f);
    EXPECT_EQ(t.position(), stopped);
}

TEST_F(NavAgentTest, SpeedChangedWhileWalkingAppliesAtTheNextStep) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 3.5f}));
    RunFor(1.0f);
    // Confirms the default speed of 3.5 first, so the drop to 1 afterwards is clearly caused by
    // the new value.
    EXPECT_NEAR(glm::length(agent->velocity()), 3.5f, 0.05f);
    agent->speed = 1.0f;
    RunFor(0.5f);
    EXPECT_NEAR(glm::length(agent->velocity()), 1.0f, 0.05f);
}

TEST_F(NavAgentTest, AgentOffTheSurfaceStaysUnplacedUntilMovedOntoIt) {
    MakeLane();
    NavAgent* agent = nullptr;
    {
        LogCapture log;
        agent = MakeAgent({0, 0, 30});
        EXPECT_EQ(log.CountErrors(), 0); // reported at the next step, in case a surface is about to wake
        Step(3);
        EXPECT_EQ(log.CountErrors(), 1); // once
        EXPECT_TRUE(log.Contains(
            "'Unit': failed to place the agent: no navigation surface within 2 units of (0, 0, 30)"));
    }
    EXPECT_FALSE(agent->isOnNavMesh());
    {
        LogCapture log;
        // An enabled agent without a surface refuses destinations just as a disabled one does.
        EXPECT_FALSE(agent->SetDestination({10, 0, 0}));
        EXPECT_EQ(log.CountErrors(), 1);
    }
    Step(5);
    EXPECT_EQ(agent->transform()->position(), glm::vec3(0, 0, 30));

    // A unit set down on the lane by code (its spawn point) is placed there.
    agent->transform()->SetPosition({-15, 0, 2});
    // Moving the object does not place the agent by itself. The agent notices its new position
    // during the step, so the checks must come after it.
    Step();
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(HorizontalDistance(agent->transform()->position(), {-15, 0, 2}), 1e-3f);
    EXPECT_TRUE(agent->SetDestination({-10, 0, 2}));
}

TEST_F(NavAgentTest, ResetPathBrakesToAStop) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    Transform& t = *agent->transform();
    ASSERT_TRUE(agent->SetDestination({18, 0, 3.5f}));
    RunFor(1.0f);
    const glm::vec3 at = t.position();
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // At a deceleration of 40, a speed of 3.5 is gone after about 0.09 seconds, so half a second
    // is ample before demanding a velocity of exactly zero.
    RunFor(0.5f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    // Braking from 3.5 at 40 takes about 0.15 of a unit.
    EXPECT_LT(HorizontalDistance(t.position(), at), 0.3f);
    const glm::vec3 rest = t.position();
    RunFor(1.0f);
    EXPECT_EQ(t.position(), rest);
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    agent->stoppingDistance = 2.0f;
    const glm::vec3 goal(-8, 0, 3.5f);
    ASSERT_TRUE(agent->SetDestination(goal));
    // The walk is about 8 of the 10 units, roughly 2.3 seconds at 3.5, so after 6 seconds the
    // agent has long been standing. The lower bound of 1.5 below catches one that stops much too
    // early.
    RunFor(6.0f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    const float left = HorizontalDistance(agent->transform()->position(), goal);
    EXPECT_LE(left, 2.0f);
    EXPECT_GT(left, 1.5f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LE(agent->remainingDistance(), 2.0f);
}

TEST_F(NavAgentTest, RotationFollowsTheWalkOnlyWhenAsked) {
    MakeLane();
    NavAgent* turning = MakeAgent({-18, 0, 3.5f});
    NavAgent* fixed = MakeAgent({-18, 0, -3.5f});
    fixed->updateRotation = false;
    const glm::quat fixedStart = fixed->transform()->rotation();
    ASSERT_TRUE(turning->SetDestination({-8, 0, 3.5f}));
    ASSERT_TRUE(fixed->SetDestination({-8, 0, -3.5f}));
    RunFor(2.0f);
    const glm::vec3 forward = turning->transform()->forward();
    EXPECT_GT(forward.x, 0.99f); // facing +x, the way it walked (120 degrees a second turns 90 in 0.75 s)
    // Compared exactly: with updateRotation off, nothing may write the rotation, not even a tiny
    // rounding change.
    EXPECT_EQ(fixed->transform()->rotation(), fixedStart);
    // Two seconds at 3.5 cover at most 7 units, to x = -11. The bound leaves one unit for speeding
    // up.
    EXPECT_GT(fixed->transform()->position().x, -12.0f); // it did walk
}

TEST_F(NavAgentTest, SettingTheDestinationEveryFrameKeepsWalking) {
    MakeLane();
    NavAgent* same = MakeAgent({-18, 0, 3.5f});
    NavAgent* chaser = MakeAgent({-18, 0, -3.5f});
    // One steers to a fixed point each frame, the other to a point creeping along the lane (which it
    // trails a little while it creeps: the crowd slows agents down near their destination).
    glm::vec3 creeping(-10, 0, -3.5f);
    // The moving target is captured by reference in both callbacks, so the predicate compares the
    // chaser with the point set in that same frame. Creeping at 2 units a second from -10, the
    // target stops at 12 after 11 seconds, which leaves the chaser 14 seconds to close the gap.
    const bool done = RunUntil(
        [&] {
            return HorizontalDistance(same->transform()->position(), {18, 0, 3.5f}) < 0.1f &&
                   HorizontalDistance(chaser->transform()->position(), creeping) < 0.1f;
        },
        25.0f,
        [&] {
            // Issuing the same destination again must not restart the walk: an agent that lost its
            // speed or path on each call would not cover the 36 units in time.
            EXPECT_TRUE(same->SetDestination({18, 0, 3.5f}));
            creeping.x = std::min(creeping.x + 2.0f * kDt, 12.0f);
            EXPECT_TRUE(chaser->SetDestination(creeping));
        });
    EXPECT_TRUE(done) << "same at " << same->transform()->position().x << ", chaser at "
                      << chaser->transform()->position().x << " (target " << creeping.x << ")";
}

TEST_F(NavAgentTest, ObjectMovedByCodeTakesItsAgentAlong) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    Transform& t = *agent->transform();
    const glm::vec3 goal(18, 0, 3.5f);
    ASSERT_TRUE(agent->SetDestination(goal));
    RunFor(1.0f);
    t.SetPosition({8, 0, -3.0f}); // a spawn point on the other side of the box
    Step();
    EXPECT_LT(HorizontalDistance(t.position(), {8, 0, -3.0f}), 0.2f); // carried on from the new spot
    EXPECT_TRUE(agent->hasPath());
    // From (8, -3) to (18, 3.5) is about 11.93 units with no box in between. An agent still
    // measuring from its old spot near x = -15 would report over 30.
    EXPECT_LT(agent->remainingDistance(), 12.0f);
    EXPECT_TRUE(RunUntil([&] { return HorizontalDistance(t.position(), goal) < 0.1f; }, 6.0f));
}

TEST_F(NavAgentTest, WarpMovesTheAgentAndKeepsItsDestination) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    const glm::vec3 goal(18, 0, 3.5f);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Takes effect within the call: the position is checked before any step.
    ASSERT_TRUE(agent->Warp({12, 0, 3.0f}));
    EXPECT_LT(HorizontalDistance(agent->transform()->position(), {12, 0, 3.0f}), 1e-3f);
    // The remaining 6 units take under 2 seconds, and no destination is set again, so arriving
    // shows that the earlier one survived the warp.
    EXPECT_TRUE(
        RunUntil([&] { return HorizontalDistance(agent->transform()->position(), goal) < 0.1f; }, 4.0f));
    LogCapture log;
    EXPECT_FALSE(agent->Warp({0, 0, 40}));
    // A failed warp does not leave the agent where it was on the surface: it ends up unplaced.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains("failed to place the agent"));
}

struct MovedSurfaceCase {
    const char* name;
    glm::vec3 position;
    float yaw;
    bool slideWhileWalking; // the map slides in with the agent on it (as a child of the map)
};

// Adds the case parameter to the same fixture, so the lane and agent helpers are available in the
// parameterised test too.
class MovedSurfaceTest : public NavAgentTest, public ::testing::WithParamInterface<MovedSurfaceCase> {};

TEST_P(MovedSurfaceTest, AgentsWalkInWorldSpace) {
    const MovedSurfaceCase& c = GetParam();
    NavSurface* lane = MakeLane(c.position, c.yaw);
    Transform& map = *lane->transform();
    const glm::vec3 startLocal(-18, 0, 3.5f), goalLocal(18, 0, -3.5f);
    NavAgent* agent = MakeAgent(map.TransformPoint(startLocal), c.slideWhileWalking ? &map : nullptr);
    ASSERT_TRUE(agent->isOnNavMesh());
    // The goal is converted to world space before the slide starts and converted again at the end,
    // when the map has moved 30 units. In the SlidingIn case it goes from (-42, 0, -3.5) to (-42,
    // 0, 26.5), so the destination has to travel with the surface for the agent to finish there.
    ASSERT_TRUE(agent->SetDestination(map.TransformPoint(goalLocal)));
    if (c.slideWhileWalking) TransformTweens::Move(map, c.position + glm::vec3(0, 0, 30), 0.5f);
    float closest = 1e9f;
    RunUntil([] { return false; }, 15.0f,
             [&] {
                 // Clearance is measured in lane space with the map's transform of that frame,
                 // which keeps the box centred on the origin even while the map slides or is
                 // turned.
                 closest = std::min(
                     closest, ClearanceFromBox(map.InverseTransformPoint(agent->transform()->position())));
             });
    const glm::vec3 end = agent->transform()->position();
    EXPECT_LT(HorizontalDistance(end, map.TransformPoint(goalLocal)), 0.1f)
        << "ended at " << end.x << ", " << end.y << ", " << end.z;
    // The cases at height 2 make this meaningful: an agent that ignored the map's own height would
    // end at y = 0.
    EXPECT_NEAR(end.y, map.position().y, 0.05f);
    EXPECT_GT(closest, 0.1f);
}

// The lambda turns each case's name into the test's suffix. GoogleTest requires these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MovedSurfaceTest,
                         ::testing::Values(MovedSurfaceCase{"Offset", {100, 2, -50}, 0, false},
                                           MovedSurfaceCase{"Turned", {100, 2, -50}, 90, false},
                                           MovedSurfaceCase{"SlidingIn", {-60, 0, 0}, 0, true},
                                           MovedSurfaceCase{"TurnedSlidingIn", {-60, 0, 0}, 45, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, VelocityIsInWorldAxesOnATurnedSurface) {
    NavSurface* lane = MakeLane({0, 0, 0}, 90); // the lane's +x runs along world -z
    NavAgent* agent = MakeAgent(lane->SurfaceToWorld({-18, 0, 3.5f}));
    ASSERT_TRUE(agent->SetDestination(lane->SurfaceToWorld({-8, 0, 3.5f})));
    RunFor(0.5f);
    const glm::vec3 v = agent->velocity();
    const glm::vec3 along = lane->transform()->TransformDirection({1, 0, 0});
    // Compares against the lane's own x axis expressed in the world. A velocity left in lane axes
    // would point along world +x, at a right angle to it, and give a dot product near 0.
    EXPECT_GT(glm::dot(v, along), 0.9f * glm::length(v));
    EXPECT_GT(glm::length(v), 3.0f);
}

TEST_F(NavAgentTest, PausedClockHoldsAgents) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 3.5f}));
    RunFor(0.5f);
    Time::SetTimeScale(0.0f);
    const glm::vec3 at = agent->transform()->position();
    RunFor(1.0f);
    EXPECT_EQ(agent->transform()->position(), at);
    // Restoring the scale also shows that the agent kept its destination while paused: it walks on
    // without a new call, covering about 1.75 units in half a second.
    Time::SetTimeScale(1.0f);
    RunFor(0.5f);
    EXPECT_GT(agent->transform()->position().x, at.x + 1.0f);
}

TEST_F(NavAgentTest, LongFrameIsClampedToATenthOfASecond) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 3.5f}));
    RunFor(1.0f); // at full speed
    const float before = agent->transform()->position().x;
    // One frame of 2 seconds would carry the agent 7 units without the clamp. With it the step is
    // at most 3.5 * 0.1 = 0.35, and the lower bound of 0.3 makes sure the frame still moves it.
    Step(1, 2.0f);
    EXPECT_LE(agent->transform()->position().x - before, 3.5f * 0.1f + 1e-3f);
    EXPECT_GT(agent->transform()->position().x - before, 0.3f);
}

TEST_F(NavAgentTest, DestinationFarOffTheSurfaceIsRefused) {
    MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 60}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(log.Contains("no point of the navigation surface"));
    // A point just off the edge (a base standing in a carved hole) is projected onto the surface.
    log.Clear();
    EXPECT_TRUE(agent->SetDestination({-10, 0, 8}));
    EXPECT_EQ(log.CountErrors(), 0);
    // The stored destination is the projected point, not the requested z = 8. The edge at 5 less
    // the 0.5 radius puts it near 4.5.
    EXPECT_LE(agent->destination().z, 4.6f);
}

TEST_F(NavAgentTest, DisabledSurfaceDropsItsAgentsAndTakesThemBackWhenEnabled) {
    NavSurface* lane = MakeLane();
    NavAgent* agent = MakeAgent({-18, 0, 3.5f});
    ASSERT_TRUE(agent->SetDestination({18, 0, 3.5f}));
    RunFor(0.5f);
    lane->gameObject()->SetActive(false);
    // No step is needed in either direction: the agent is dropped and taken back inside the
    // SetActive calls. Its path is lost when it is dropped, so it has to be given a destination
    // again to walk.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(lane->agentCount(), 0);
    const glm::vec3 at = agent->transform()->position();
    RunFor(0.5f);
    EXPECT_EQ(agent->transform()->position(), at);
    lane->gameObject()->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(lane->agentCount(), 1);
}

TEST_F(NavAgentTest, AgentIsPlacedOnTheNearestActiveSurface) {
    NavSurface* near = MakeLane({0, 0, 0}, 0, "Near");
    NavSurface* far = MakeLane({0, 0, 11}, 0, "Far"); // edge to edge with the first, one unit apart
    NavSurface* hidden = MakeLane({0, 0, 100}, 0, "Hidden");
    hidden->gameObject()->SetActive(false);
    // With edges eroded by 0.5, the lanes end near z = 4.5 and begin near 6.5. The point at 4.9 is
    // 0.4 from the first and 1.6 from the second, and the point at 6.4 is 0.1 from the second and
    // 1.9 from the first. Both lanes are within the search distance of 2, so the choice must be
    // made by distance.
    NavAgent* onNear = MakeAgent({0, 0, 4.9f});
    NavAgent* onFar = MakeAgent({0, 0, 6.4f});
    EXPECT_EQ(onNear->navSurface(), near);
    EXPECT_EQ(onFar->navSurface(), far);
    LogCapture log;
    NavAgent* onHidden = MakeAgent({0, 0, 100});
    EXPECT_FALSE(onHidden->isOnNavMesh());
    hidden->gameObject()->SetActive(true); // a map shown again takes the agents waiting on it
    EXPECT_EQ(onHidden->navSurface(), hidden);
}

TEST_F(NavAgentTest, CrowdGrowsPastItsFirstSize) {
    // Built by hand because maxAgents has to be set before activation, which MakeLane performs
    // itself.
    GameObject* go = GameObject::Create("Lane");
    go->SetActive(false);
    auto* lane = go->AddComponent<NavSurface>();
    lane->size = {40, 10};
    lane->maxAgents = 4;
    go->SetActive(true);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // Alternating x by 1 with rows 0.9 apart puts neighbours about 1.35 from each other, more
        // than two radii, so no pair starts out overlapping. The last row is at z = 4.1, still
        // inside the eroded edge.
        agents.push_back(
            MakeAgent({-18.0f + static_cast<float>(i % 2), 0, -4.0f + 0.9f * static_cast<float>(i)}));
        // Each agent gets its destination before the next one is added, so the first four are
        // already under way when the crowd has to grow and must keep their walks through it.
        ASSERT_TRUE(agents.back()->SetDestination({15, 0, agents.back()->transform()->position().z}));
    }
    EXPECT_EQ(lane->agentCount(), 10);
    std::vector<float> starts;
    for (NavAgent* a : agents) starts.push_back(a->transform()->position().x);
    RunFor(2.0f);
    for (size_t i = 0; i < agents.size(); ++i)
        EXPECT_GT(agents[i]->transform()->position().x, starts[i] + 2.0f) << "agent " << i;
}

TEST_F(NavAgentTest, AgentsAvoidEachOther) {
    MakeLane();
    NavAgent* east = MakeAgent({-12, 0, 3.5f});
    // Both use the line z = 3.5 in opposite directions, so they meet head-on beside the box, where
    // the walkable strip is about 2 wide. Without avoidance their centres would pass through each
    // other.
    NavAgent* west = MakeAgent({12, 0, 3.5f});
    ASSERT_TRUE(east->SetDestination({12, 0, 3.5f}));
    ASSERT_TRUE(west->SetDestination({-12, 0, 3.5f}));
    float closest = 1e9f;
    RunUntil([] { return false; }, 12.0f,
             [&] {
                 closest = std::min(closest, HorizontalDistance(east->transform()->position(),
                                                                west->transform()->position()));
             });
    EXPECT_GT(closest, 0.8f); // two radii of 0.5, a little overlap allowed
    EXPECT_LT(HorizontalDistance(east->transform()->position(), {12, 0, 3.5f}), 0.3f);
    EXPECT_LT(HorizontalDistance(west->transform()->position(), {-12, 0, 3.5f}), 0.3f);
}

TEST_F(NavAgentTest, DestroyingAgentsAndSurfacesMidWalkIsSafe) {
    NavSurface* lane = MakeLane();
    NavAgent* a = MakeAgent({-18, 0, 3.5f});
    NavAgent* b = MakeAgent({-18, 0, -3.5f});
    ASSERT_TRUE(a->SetDestination({18, 0, 3.5f}));
    ASSERT_TRUE(b->SetDestination({18, 0, -3.5f}));
    RunFor(0.5f);
    GameObject::Destroy(a->gameObject());
    // The count is read after a few frames, giving the destruction time to take effect. The
    // pointer a must not be used from here on.
    Step(5);
    EXPECT_EQ(lane->agentCount(), 1);
    const float bx = b->transform()->position().x;
    RunFor(0.5f);
    EXPECT_GT(b->transform()->position().x, bx);
    // The surface goes before its agent, so b outlives the crowd it was walking in and must still
    // answer queries, as unplaced and standing still.
    GameObject::Destroy(lane->gameObject());
    Step(5);
    EXPECT_FALSE(b->isOnNavMesh());
    EXPECT_EQ(b->velocity(), glm::vec3(0.0f));
}

} // namespace
