#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Scalar and vector helpers with exactly the arithmetic the game's rules are written against.
// Space: Y up, Z forward, X right; seen from above, a positive rotation about Y turns clockwise.
// The quaternion maths is the ordinary one (glm::angleAxis(+90 deg, Y) turns +Z into +X).
namespace engine {

// Smallest positive single-precision value, 2^-149 (a denormal). On hardware that flushes denormals to zero
// the smallest usable value is 2^-126 (std::numeric_limits<float>::min()); code that compares against this
// constant must not rely on denormal arithmetic.
inline constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float kPi = 3.1415927f; // single-precision pi
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
// Lengths at or below this count as zero when normalising.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Rotations whose |dot| exceeds 1 - this are treated as equal.
inline constexpr float kQuatDotEpsilon = 1e-6f;

// ---- scalars ----

inline float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float InverseLerp(float a, float b, float value) {
    if (a != b) return Clamp01((value - a) / (b - a));
    return 0.0f;
}
// Equal within a relative tolerance of 1e-6 (or a few smallest floats near zero).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kFloatEpsilon * 8.0f);
}
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}
// Moves current toward target by at most maxDelta; lands on target when it is within reach.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// ---- vectors ----

inline float SqrMagnitude(const glm::vec2& v) {
    return v.x * v.x + v.y * v.y;
}
inline float SqrMagnitude(const glm::vec3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
inline float Magnitude(const glm::vec2& v) {
    return std::sqrt(SqrMagnitude(v));
}
inline float Magnitude(const glm::vec3& v) {
    return std::sqrt(SqrMagnitude(v));
}
inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    return Magnitude(a - b);
}
inline float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
    return SqrMagnitude(a - b);
}
// Distance in the ground plane (x and z only).
inline float SqrDistanceXZ(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
inline float Dot(const glm::vec3& a, const glm::vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v divided by its length, or the zero vector when the length is 1e-5 or less.
inline glm::vec2 NormalizeOrZero(const glm::vec2& v) {
    const float length = Magnitude(v);
    if (length > kNormalizeEpsilon) return v / length;
    return glm::vec2(0.0f);
}
inline glm::vec3 NormalizeOrZero(const glm::vec3& v) {
    const float length = Magnitude(v);
    if (length > kNormalizeEpsilon) return v / length;
    return glm::vec3(0.0f);
}

// Moves current toward target by at most maxDelta (world units); lands exactly on target when it is within
// reach. A negative maxDelta moves away.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 toTarget = target - current;
    const float sqrDistance = SqrMagnitude(toTarget);
    if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) return target;
    const float distance = std::sqrt(sqrDistance);
    return current + toTarget / distance * maxDelta;
}

inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}
inline glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// ---- rotations ----

// Four-component dot product.
inline float Dot(const glm::quat& a, const glm::quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Angle in degrees between two rotations: 2 acos(min(|dot|, 1)), and 0 when |dot| > 1 - 1e-6.
inline float Angle(const glm::quat& a, const glm::quat& b) {
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > 1.0f - kQuatDotEpsilon) return 0.0f;
    return std::acos(dot) * 2.0f * kRad2Deg;
}

// Rotation whose forward (+Z) looks along `forward` and whose up is as close to `up` as it can be.
// A zero (length <= 1e-5) forward gives the identity: callers that want "no change" keep their rotation.
// When forward is parallel to up, the world Z (or X) axis stands in for up.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f)) {
    const glm::vec3 f = NormalizeOrZero(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 right = glm::cross(up, f);
    if (Magnitude(right) <= kNormalizeEpsilon) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);
    if (Magnitude(right) <= kNormalizeEpsilon) right = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), f);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

// Spherical interpolation along the shorter arc; t is not clamped, so t outside [0, 1] extrapolates along
// the same great circle. Nearly equal rotations fall back to a normalised linear blend.
inline glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        to = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - kQuatDotEpsilon) {
        const glm::quat blended(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                a.z + (to.z - a.z) * t);
        return glm::normalize(blended);
    }
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return glm::normalize(
        glm::quat(wa * a.w + wb * to.w, wa * a.x + wb * to.x, wa * a.y + wb * to.y, wa * a.z + wb * to.z));
}
inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

// Turns `from` toward `to` by at most maxDegrees: `to` itself when the angle between them is 0 (see Angle),
// else SlerpUnclamped(from, to, min(1, maxDegrees / angle)).
inline glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// Rotation of `degrees` about `axis` (normalised here).
inline glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

} // namespace engine
