#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

using namespace engine;

namespace {

void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const glm::quat& expected, const glm::quat& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), tolerance)
        << "expected (" << expected.w << "," << expected.x << "," << expected.y << "," << expected.z
        << ") got (" << actual.w << "," << actual.x << "," << actual.y << "," << actual.z << ")";
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST(MathUtilTest, FloatEpsilonIsTheSmallestPositiveFloat) {
    EXPECT_EQ(kFloatEpsilon, std::ldexp(1.0f, -149));
    EXPECT_GT(kFloatEpsilon, 0.0f);
    EXPECT_EQ(kFloatEpsilon / 2.0f, 0.0f);
}

TEST(MathUtilTest, NormalizeOrZeroCutsAtTheThreshold) {
    struct Case {
        glm::vec3 input;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},   // exactly the threshold: zero
        {{0, 0, 0.9e-5f}, {0, 0, 0}}, // below
        {{2e-5f, 0, 0}, {1, 0, 0}},   // just above: a unit vector
        {{0, -7, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.x + c.input.y + c.input.z);
        ExpectVecNear(c.expected, NormalizeOrZero(c.input), 1e-6f);
    }
    // Division by the length, not multiplication by its reciprocal: 3/5 exactly as a float division.
    EXPECT_EQ(3.0f / 5.0f, NormalizeOrZero(glm::vec3(3, 0, 4)).x);
    EXPECT_EQ(glm::vec2(0.0f), NormalizeOrZero(glm::vec2(1e-5f, 0)));
    EXPECT_EQ(glm::vec2(0.0f, 1.0f), NormalizeOrZero(glm::vec2(0, 3)));
}

TEST(MathUtilTest, MoveTowardsLandsExactlyAndNeverOvershoots) {
    struct Case {
        glm::vec3 current, target;
        float maxDelta;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},   // partial step
        {{0, 0, 0}, {1, 0, 0}, 3.0f, {1, 0, 0}},    // would overshoot: lands on target
        {{0, 0, 0}, {3, 0, 4}, 5.0f, {3, 0, 4}},    // exactly in reach
        {{1, 2, 3}, {1, 2, 3}, 0.0f, {1, 2, 3}},    // already there
        {{0, 0, 0}, {0, 0, 10}, 0.0f, {0, 0, 0}},   // no step allowed
        {{0, 0, 0}, {0, 0, 10}, -2.0f, {0, 0, -2}}, // negative delta moves away
    };
    for (const auto& c : cases) {
        const glm::vec3 got = MoveTowards(c.current, c.target, c.maxDelta);
        ExpectVecNear(c.expected, got);
    }
    // The landing case returns the target itself, bit for bit.
    const glm::vec3 target(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(target, MoveTowards(glm::vec3(0.1f, 0.2f, 0.25f), target, 0.1f));

    EXPECT_EQ(3.0f, MoveTowards(0.0f, 10.0f, 3.0f));
    EXPECT_EQ(10.0f, MoveTowards(9.0f, 10.0f, 3.0f));
    EXPECT_EQ(-3.0f, MoveTowards(0.0f, -10.0f, 3.0f));
}

TEST(MathUtilTest, LerpInverseLerpAndClamp) {
    EXPECT_EQ(5.0f, Lerp(0.0f, 10.0f, 0.5f));
    EXPECT_EQ(10.0f, Lerp(0.0f, 10.0f, 2.0f));
    EXPECT_EQ(0.0f, Lerp(0.0f, 10.0f, -1.0f));
    EXPECT_EQ(20.0f, LerpUnclamped(0.0f, 10.0f, 2.0f));
    EXPECT_EQ(0.25f, InverseLerp(0.0f, 8.0f, 2.0f));
    EXPECT_EQ(1.0f, InverseLerp(0.0f, 8.0f, 20.0f));
    EXPECT_EQ(0.0f, InverseLerp(3.0f, 3.0f, 3.0f)); // equal ends: 0, not NaN
    EXPECT_EQ(1.0f, InverseLerp(8.0f, 0.0f, 0.0f)); // reversed range
    EXPECT_EQ(0.0f, Clamp01(-0.5f));
    EXPECT_EQ(1.0f, Clamp01(1.5f));
    EXPECT_EQ(0.5f, Clamp01(0.5f));
    ExpectVecNear({5, 0, -5}, Lerp(glm::vec3(0, 0, 0), glm::vec3(10, 0, -10), 0.5f));
    ExpectVecNear({10, 0, -10}, Lerp(glm::vec3(0, 0, 0), glm::vec3(10, 0, -10), 3.0f));
}

TEST(MathUtilTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
}

TEST(MathUtilTest, DistancesAndMagnitudes) {
    EXPECT_EQ(25.0f, SqrMagnitude(glm::vec3(3, 0, 4)));
    EXPECT_EQ(5.0f, Distance(glm::vec3(1, 1, 1), glm::vec3(4, 1, 5)));
    EXPECT_EQ(25.0f, SqrDistance(glm::vec3(1, 1, 1), glm::vec3(4, 1, 5)));
    EXPECT_EQ(25.0f, SqrDistanceXZ(glm::vec3(0, 100, 0), glm::vec3(3, -50, 4))); // height ignored
}

TEST(MathUtilTest, LookRotationTurnsForwardOntoTheDirection) {
    struct Case {
        glm::vec3 direction;
    };
    const Case cases[] = {{{1, 0, 0}}, {{-1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0.3f, -0.2f, 5}}};
    for (const auto& c : cases) {
        const glm::quat q = LookRotation(c.direction);
        ExpectVecNear(glm::normalize(c.direction), q * glm::vec3(0, 0, 1));
        // Up stays in the vertical plane of the direction: right has no height.
        EXPECT_NEAR(0.0f, (q * glm::vec3(1, 0, 0)).y, 1e-5f);
        EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);
    }
    // Looking right is a positive (clockwise from above) quarter turn about Y.
    ExpectSameRotation(Yaw(90.0f), LookRotation(glm::vec3(1, 0, 0)));
    // Zero direction: identity.
    ExpectSameRotation(glm::quat(1, 0, 0, 0), LookRotation(glm::vec3(0.0f)));
    ExpectSameRotation(glm::quat(1, 0, 0, 0), LookRotation(glm::vec3(0, 0, 1e-6f)));
    // Straight up: still a valid rotation looking up.
    ExpectVecNear({0, 1, 0}, LookRotation(glm::vec3(0, 2, 0)) * glm::vec3(0, 0, 1));
}

TEST(MathUtilTest, AngleBetweenRotations) {
    struct Case {
        glm::quat a, b;
        float degrees;
    };
    const Case cases[] = {
        {Yaw(0), Yaw(90), 90.0f},   {Yaw(10), Yaw(-20), 30.0f},
        {Yaw(0), Yaw(180), 180.0f}, {Yaw(0), Yaw(270), 90.0f}, // the short way round
        {Yaw(30), Yaw(30), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.degrees, Angle(c.a, c.b), 1e-3f);
    // The same rotation written with the opposite sign is 0 degrees away.
    const glm::quat q = Yaw(40);
    EXPECT_EQ(0.0f, Angle(q, -q));
    // Below the dot threshold the angle is exactly 0 even though the rotations differ a little.
    EXPECT_EQ(0.0f, Angle(Yaw(0), Yaw(0.1f)));
    EXPECT_GT(Angle(Yaw(0), Yaw(0.5f)), 0.0f);
}

TEST(MathUtilTest, SlerpTakesTheShortArcAndExtrapolatesUnclamped) {
    struct Case {
        glm::quat a, b;
        float t;
        glm::quat expected;
    };
    const Case cases[] = {
        {Yaw(0), Yaw(90), 0.5f, Yaw(45)},           {Yaw(0), Yaw(90), 0.0f, Yaw(0)},
        {Yaw(0), Yaw(90), 1.0f, Yaw(90)},           {Yaw(0), Yaw(40), 2.0f, Yaw(80)}, // beyond the end
        {Yaw(0), Yaw(40), -1.0f, Yaw(-40)},                                           // before the start
        {Yaw(0), Yaw(300), 0.5f, Yaw(-30)}, // 300 = -60: the short way
        {Yaw(10), Yaw(10.01f), 0.5f, Yaw(10.005f)},
    };
    for (const auto& c : cases) ExpectSameRotation(c.expected, SlerpUnclamped(c.a, c.b, c.t));
    ExpectSameRotation(Yaw(40), Slerp(Yaw(0), Yaw(40), 2.0f));
    ExpectSameRotation(Yaw(0), Slerp(Yaw(0), Yaw(40), -1.0f));
    // Results stay unit length.
    EXPECT_NEAR(1.0f, glm::length(SlerpUnclamped(Yaw(0), Yaw(120), 3.0f)), 1e-6f);
}

TEST(MathUtilTest, RotateTowardsStepsThenSnaps) {
    // 360 deg/s at 1/60 s: 6 degrees per frame.
    const float step = 360.0f * (1.0f / 60.0f);
    ExpectSameRotation(Yaw(6), RotateTowards(Yaw(0), Yaw(90), step));
    ExpectSameRotation(Yaw(90), RotateTowards(Yaw(87), Yaw(90), step)); // closer than a step
    // Nearly aligned (|dot| > 1 - 1e-6): exactly the target.
    const glm::quat target = Yaw(0.05f);
    EXPECT_EQ(target, RotateTowards(Yaw(0), target, 0.001f));
}

} // namespace
