/*
 * Decides whether two shapes overlap by reducing each pair to a distance or a separating axis
 * problem. Intersects picks the pair test; tests with a sphere or capsule compare a squared
 * distance between centres, segments or a box with the squared sum of radii, while two boxes go
 * through an axis test. Boxes are handled in their own frame, where they are axis-aligned and
 * centred at the origin. The functions keep no state, and distances stay squared so no root is
 * needed.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::geometry {
namespace {

// Takes a world point into the frame of a box: the offset from its center, turned by the inverse
// rotation.
glm::vec3 ToLocal(const glm::vec3& p, const glm::vec3& center, const glm::quat& rotation) {
    return glm::inverse(rotation) * (p - center);
}

float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

} // namespace

Shape Shape::Sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape Shape::Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.rotation = rotation;
    return s;
}

// Leaves rotation and axis at their defaults, since the end points alone settle the overlap tests;
// a caller that needs the orientation sets both itself.
Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.center = (a + b) * 0.5f;
    s.segmentA = a;
    s.segmentB = b;
    s.halfLength = 0.5f * glm::length(b - a);
    s.radius = radius;
    return s;
}

void ShapeBounds(const Shape& shape, glm::vec3& min, glm::vec3& max) {
    switch (shape.kind) {
    case ShapeKind::Sphere:
        min = shape.center - glm::vec3(shape.radius);
        max = shape.center + glm::vec3(shape.radius);
        return;
    case ShapeKind::Capsule:
        // The end points come in no particular order, so the smaller and larger coordinate are
        // picked per component before growing by the radius.
        min = glm::min(shape.segmentA, shape.segmentB) - glm::vec3(shape.radius);
        max = glm::max(shape.segmentA, shape.segmentB) + glm::vec3(shape.radius);
        return;
    case ShapeKind::Box: {
        const glm::mat3 m = glm::mat3_cast(shape.rotation);
        glm::vec3 extent(0.0f);
        // Each box axis adds the absolute value of its world direction times its half extent. A
        // box with half extents 1 turned 45 degrees about Z reaches 0.707 + 0.707 = 1.414 along X.
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(m[axis]) * shape.halfExtents[axis];
        min = shape.center - extent;
        max = shape.center + extent;
        return;
    }
    }
}

float SqrDistancePointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // Projects p on the line and clamps to the ends; a segment of zero length uses a. With a =
    // (0,0,0), b = (4,0,0) and p = (6,3,0), t is 24 / 16 = 1.5, clamped to 1, and the result is 2²
    // + 3² = 13.
    const float t = lengthSq > 0.0f ? Clamp01(glm::dot(p - a, ab) / lengthSq) : 0.0f;
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

float SqrDistanceSegmentSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                const glm::vec3& q1) {
    // Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float tiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    // Both segments are points, and dividing by a or e below would blow up.
    if (a <= tiny && e <= tiny) {
        const glm::vec3 d = p0 - q0;
        return glm::dot(d, d);
    }
    if (a <= tiny) {
        // The first segment is a point, so s stays 0 and only the position on the second is
        // solved.
        t = Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            s = Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom is 0 for parallel segments. Any s is then a valid start, as t is solved from
            // it and s is corrected if t has to be clamped.
            s = denom > 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // t fell outside its segment: pin it to the nearer end and solve s again for that end,
            // or the pair would no longer be the closest.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const glm::vec3 d = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(d, d);
}

float SqrDistancePointLocalBox(const glm::vec3& p, const glm::vec3& h) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // An axis on which the point lies within the box gives a negative or zero excess and adds
        // nothing, so a point inside the box has distance 0.
        const float excess = std::fabs(p[i]) - h[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

float SqrDistanceSegmentLocalBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    // f(t) = distance² from a + t (b - a) to the box is convex and, between the parameters where the point
    // crosses a face plane, a quadratic. Minimise it on each interval in closed form.
    const glm::vec3 d = b - a;
    // Room for the two ends plus two face planes on each of three axes: 2 + 3 * 2 = 8.
    std::array<float, 8> breaks{};
    int count = 0;
    breaks[count++] = 0.0f;
    breaks[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these planes never crosses them, and the division below needs a
        // nonzero step.
        if (d[i] == 0.0f) continue;
        for (float plane : {-h[i], h[i]}) {
            const float t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) breaks[count++] = t;
        }
    }
    std::sort(breaks.begin(), breaks.begin() + count);
    // The ends are candidates from the start, so best holds a real distance even for a segment of
    // zero length.
    float best = std::min(SqrDistancePointLocalBox(a, h), SqrDistancePointLocalBox(b, h));
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k], t1 = breaks[k + 1];
        // Crossing two planes at the same parameter leaves an empty interval.
        if (t1 <= t0) continue;
        // No plane is crossed inside the interval, so its midpoint tells the side for the whole of
        // it.
        const float mid = 0.5f * (t0 + t1);
        // On this interval each axis is either inside its slab or outside on a fixed side.
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + d[i] * mid;
            float offset;
            if (p > h[i]) {
                offset = a[i] - h[i];
            } else if (p < -h[i]) {
                offset = a[i] + h[i];
            } else {
                continue;
            }
            num += offset * d[i];
            den += d[i] * d[i];
        }
        // No outside axis changes along the segment here, so the distance is constant and one
        // sample is enough.
        if (den == 0.0f) {
            best = std::min(best, SqrDistancePointLocalBox(a + d * mid, h));
            continue;
        }
        // The slope num + den * t is zero at the minimum, held to the interval. For h = (1,1,1), a
        // = (3,0,0) and b = (0,3,0), the middle interval has num = 2 * -3 + -1 * 3 = -9 and den =
        // 18, so t = 0.5 and the point (1.5,1.5,0) gives 0.5.
        const float t = std::clamp(-num / den, t0, t1);
        best = std::min(best, SqrDistancePointLocalBox(a + d * t, h));
    }
    return best;
}

bool SphereSphere(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb) {
    const glm::vec3 d = ca - cb;
    const float r = ra + rb;
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const glm::vec3& c, float r, const glm::vec3& boxCenter, const glm::quat& boxRotation,
               const glm::vec3& halfExtents) {
    return SqrDistancePointLocalBox(ToLocal(c, boxCenter, boxRotation), halfExtents) <= r * r;
}

bool SphereCapsule(const glm::vec3& c, float r, const glm::vec3& a, const glm::vec3& b, float capsuleRadius) {
    // A capsule is every point within its radius of the segment, so its radius can be added to the
    // sphere's and the segment tested alone.
    const float sum = r + capsuleRadius;
    return SqrDistancePointSegment(c, a, b) <= sum * sum;
}

bool CapsuleCapsule(const glm::vec3& a0, const glm::vec3& a1, float ra, const glm::vec3& b0,
                    const glm::vec3& b1, float rb) {
    const float sum = ra + rb;
    return SqrDistanceSegmentSegment(a0, a1, b0, b1) <= sum * sum;
}

bool BoxCapsule(const glm::vec3& boxCenter, const glm::quat& boxRotation, const glm::vec3& halfExtents,
                const glm::vec3& a, const glm::vec3& b, float capsuleRadius) {
    const glm::vec3 la = ToLocal(a, boxCenter, boxRotation), lb = ToLocal(b, boxCenter, boxRotation);
    return SqrDistanceSegmentLocalBox(la, lb, halfExtents) <= capsuleRadius * capsuleRadius;
}

bool BoxBox(const glm::vec3& ca, const glm::quat& qa, const glm::vec3& ha, const glm::vec3& cb,
            const glm::quat& qb, const glm::vec3& hb) {
    // Separating axis test over the 15 candidate axes (Gottschalk's OBB test), in A's frame.
    const glm::mat3 A = glm::mat3_cast(qa), B = glm::mat3_cast(qb);
    float R[3][3], absR[3][3];
    constexpr float parallelSlack = 1e-6f; // keeps near-parallel edge pairs from inventing an axis
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The component of B's axis j along A's axis i; the matrix columns are the box axes.
            R[i][j] = glm::dot(A[i], B[j]);
            absR[i][j] = std::fabs(R[i][j]) + parallelSlack;
        }
    const glm::vec3 d = cb - ca;
    const float t[3] = {glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2])};
    for (int i = 0; i < 3; ++i) {
        // Half the width of B's shadow on A's axis i. The boxes are apart once the centre distance
        // exceeds both half widths, and one such axis settles it.
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of A's edge i and B's edge j. It is perpendicular to
            // both, so those two extents drop out. It isn't normalised, but dist, ra and rb carry
            // the same factor.
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// The mixed tests exist in one argument order only, so the mirrored cases swap a and b. The final
// return is reached only for a kind outside the enum.
bool Intersects(const Shape& a, const Shape& b) {
    using K = ShapeKind;
    switch (a.kind) {
    case K::Sphere:
        switch (b.kind) {
        case K::Sphere:
            return SphereSphere(a.center, a.radius, b.center, b.radius);
        case K::Box:
            return SphereBox(a.center, a.radius, b.center, b.rotation, b.halfExtents);
        case K::Capsule:
            return SphereCapsule(a.center, a.radius, b.segmentA, b.segmentB, b.radius);
        }
        break;
    case K::Box:
        switch (b.kind) {
        case K::Sphere:
            return SphereBox(b.center, b.radius, a.center, a.rotation, a.halfExtents);
        case K::Box:
            return BoxBox(a.center, a.rotation, a.halfExtents, b.center, b.rotation, b.halfExtents);
        case K::Capsule:
            return BoxCapsule(a.center, a.rotation, a.halfExtents, b.segmentA, b.segmentB, b.radius);
        }
        break;
    case K::Capsule:
        switch (b.kind) {
        case K::Sphere:
            return SphereCapsule(b.center, b.radius, a.segmentA, a.segmentB, a.radius);
        case K::Box:
            return BoxCapsule(b.center, b.rotation, b.halfExtents, a.segmentA, a.segmentB, a.radius);
        case K::Capsule:
            return CapsuleCapsule(a.segmentA, a.segmentB, a.radius, b.segmentA, b.segmentB, b.radius);
        }
        break;
    }
    return false;
}

} // namespace engine::geometry
