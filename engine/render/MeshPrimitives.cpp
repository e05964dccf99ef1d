/*
 * Generates the basic shapes from a few size and segment numbers. Each shape walks its surface in
 * quads or triangles and passes them to a FlatBuilder with a rough outward direction; the builder
 * settles the winding and drops empty triangles, so the shape code need not care about either.
 * Build then hands the lists to SetGeometry without normals, which gives every face its own.
 * Shapes are centred on the origin, and segment counts that are too low are raised to the smallest
 * that works.
 */
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Collects flat-shaded triangles; each is wound so that its front faces `outward`.
struct FlatBuilder {
    // `p` and `uv` grow together, three entries per triangle, and `tri` simply counts up; no
    // vertex is shared.
    std::vector<glm::vec3> p;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tri;

    // Only the sign of the dot product with `outward` is used, so it need not be unit length or
    // the exact normal, just on the right side of the face.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                  const glm::vec3& outward) {
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The squared length of the cross product is four times the squared area, so this drops
        // triangles below an area of about 5e-7. The limit is absolute and does not scale with the
        // shape.
        if (glm::dot(face, face) <= 1e-12f) return; // degenerate (pole slivers)
        if (glm::dot(face, outward) < 0.0f) {
            std::swap(b, c);
            // The uvs swap with their corners, or the texture would be mirrored on turned
            // triangles.
            std::swap(ub, uc);
        }
        const auto base = static_cast<uint32_t>(p.size());
        p.insert(p.end(), {a, b, c});
        uv.insert(uv.end(), {ua, ub, uc});
        tri.insert(tri.end(), {base, base + 1, base + 2});
    }
    // a, b, c, d go round the quad (either direction).
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 ua,
              glm::vec2 ub, glm::vec2 uc, glm::vec2 ud, const glm::vec3& outward) {
        // Both halves share the diagonal a-c and are wound separately. If two neighbouring corners
        // coincide, as at a pole, one half is empty and dropped while the other still closes the
        // surface.
        Triangle(a, b, c, ua, ub, uc, outward);
        Triangle(a, c, d, ua, uc, ud, outward);
    }
    // Moves the lists out, so a builder is good for one mesh. The error goes unread because
    // Triangle only adds matching lists and indices that are in range.
    Mesh Build() {
        Mesh mesh;
        std::string error;
        mesh.SetGeometry(std::move(p), std::move(tri), {}, std::move(uv), {}, error); // flat: face normals
        return mesh;
    }
};

// A point on a horizontal circle: angle 0 lies on +Z and a quarter turn on +X.
glm::vec3 Ring(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

} // namespace

Mesh Mesh::Box(const glm::vec3& size) {
    FlatBuilder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec2 u00(0, 0), u10(1, 0), u11(1, 1), u01(0, 1);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes, in cyclic order: for axis 1 (y) they are 2 (z) and 0 (x).
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                glm::vec3 c;
                c[axis] = sign * h[axis];
                c[ua] = su * h[ua];
                c[va] = sv * h[va];
                return c;
            };
            glm::vec3 out(0.0f);
            out[axis] = sign;
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), u00, u10, u11, u01, out);
        }
    return b.Build();
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    // Three segments and two rings are the fewest that enclose a volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    FlatBuilder b;
    const float pi = glm::pi<float>();
    auto point = [&](int s, int r) {
        const float lat = pi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the top
        const float lon = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        return Ring(lon, radius * std::sin(lat), radius * std::cos(lat));
    };
    // u runs round the sphere and v from 1 at the top to 0 at the bottom. The last column ends at
    // u = 1 instead of wrapping to 0, so the texture does not run backwards across the seam.
    auto uv = [&](int s, int r) {
        return glm::vec2(static_cast<float>(s) / static_cast<float>(segments),
                         1.0f - static_cast<float>(r) / static_cast<float>(rings));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // In the first row a and c are both the top pole, and in the last d and e the bottom
            // one, so each quad there leaves one triangle. The default 12 by 8 sphere has 12 * 8 *
            // 2 - 24 = 168 triangles.
            const glm::vec3 a = point(s, r), c = point(s + 1, r), d = point(s + 1, r + 1),
                            e = point(s, r + 1);
            // The sphere is centred on the origin, so the middle of the quad doubles as its
            // outward direction.
            const glm::vec3 out = (a + c + d + e) * 0.25f;
            b.Quad(a, c, d, e, uv(s, r), uv(s + 1, r), uv(s + 1, r + 1), uv(s, r + 1), out);
        }
    return b.Build();
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // `height` includes the caps: radius 0.5 and height 2 leave 0.5 on each side of the middle.
    // When the caps alone are taller than `height`, the straight part is 0 and the result is a
    // sphere of the full radius.
    const float half = std::max(height * 0.5f - radius, 0.0f); // half length of the straight part
    const float pi = glm::pi<float>();
    FlatBuilder b;
    // Rows from the top pole to the bottom pole; the two middle rows bound the cylinder.
    std::vector<std::pair<float, float>> rows; // (ring radius, y)
    for (int r = 0; r <= capRings; ++r) {
        const float lat = 0.5f * pi * static_cast<float>(r) / static_cast<float>(capRings);
        rows.emplace_back(radius * std::sin(lat), half + radius * std::cos(lat));
    }
    // Counts down to keep the rows going from top to bottom. Both loops include the equator row,
    // so 3 cap rings give 8 rows and 7 bands, the middle one being the straight wall. With no
    // straight part that band has no area and the builder drops it.
    for (int r = capRings; r >= 0; --r) {
        const float lat = 0.5f * pi * static_cast<float>(r) / static_cast<float>(capRings);
        rows.emplace_back(radius * std::sin(lat), -half - radius * std::cos(lat));
    }
    // Keeps the v coordinate below from dividing by zero.
    const float total = height > 0.0f ? height : 1.0f;
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
            const glm::vec3 p0 = Ring(a0, rows[r].first, rows[r].second),
                            p1 = Ring(a1, rows[r].first, rows[r].second);
            const glm::vec3 p2 = Ring(a1, rows[r + 1].first, rows[r + 1].second);
            const glm::vec3 p3 = Ring(a0, rows[r + 1].first, rows[r + 1].second);
            glm::vec3 centre = (p0 + p1 + p2 + p3) * 0.25f;
            // Outward from the axis point of this band (the hemisphere centre on the caps).
            const float axisY = centre.y > half ? half : (centre.y < -half ? -half : centre.y);
            // With half = 0.5, a cap band centred at y = 0.8 is measured from y = 0.5, and a wall
            // band from its own height, which makes its direction horizontal.
            const glm::vec3 out = centre - glm::vec3(0, axisY, 0);
            // v follows the height: on a capsule 2 high, y = 1 gives 1 and y = -1 gives 0.
            auto uv = [&](float a, float y) { return glm::vec2(a / (2.0f * pi), y / total + 0.5f); };
            b.Quad(p0, p1, p2, p3, uv(a0, p0.y), uv(a1, p1.y), uv(a1, p2.y), uv(a0, p3.y), out);
        }
    return b.Build();
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float pi = glm::pi<float>();
    const float h = height * 0.5f;
    FlatBuilder b;
    const glm::vec3 top(0, h, 0), bottom(0, -h, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 t0 = Ring(a0, radius, h), t1 = Ring(a1, radius, h);
        const glm::vec3 b0 = Ring(a0, radius, -h), b1 = Ring(a1, radius, -h);
        const float u0 = a0 / (2.0f * pi), u1 = a1 / (2.0f * pi);
        // The direction at the middle angle of the segment is exactly the flat side's normal.
        b.Quad(t0, t1, b1, b0, {u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}, Ring((a0 + a1) * 0.5f, 1.0f, 0.0f));
        // Lays the cap flat on the texture: the centre lands on (0.5, 0.5) and the rim on the
        // circle that touches the edges.
        auto capUv = [&](const glm::vec3& p) { return glm::vec2(p.x / radius, p.z / radius) * 0.5f + 0.5f; };
        b.Triangle(top, t0, t1, {0.5f, 0.5f}, capUv(t0), capUv(t1), {0, 1, 0});
        b.Triangle(bottom, b0, b1, {0.5f, 0.5f}, capUv(b0), capUv(b1), {0, -1, 0});
    }
    return b.Build();
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float pi = glm::pi<float>();
    const float h = height * 0.5f;
    FlatBuilder b;
    const glm::vec3 apex(0, h, 0), bottom(0, -h, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 b0 = Ring(a0, radius, -h), b1 = Ring(a1, radius, -h);
        const float u0 = a0 / (2.0f * pi), u1 = a1 / (2.0f * pi);
        // The side really leans upwards, but a horizontal direction is enough to pick the winding.
        // The apex has no angle of its own, so each side takes the middle of its segment: with 12
        // segments the first runs from u = 0 to 1/12 and its apex sits at 1/24.
        b.Triangle(apex, b0, b1, {(u0 + u1) * 0.5f, 1}, {u0, 0}, {u1, 0}, Ring((a0 + a1) * 0.5f, 1.0f, 0.0f));
        auto capUv = [&](const glm::vec3& p) { return glm::vec2(p.x / radius, p.z / radius) * 0.5f + 0.5f; };
        b.Triangle(bottom, b0, b1, {0.5f, 0.5f}, capUv(b0), capUv(b1), {0, -1, 0});
    }
    return b.Build();
}

Mesh Mesh::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    FlatBuilder b;
    // Subdividing adds quads without changing the size: 10 with 2 subdivisions gives four quads of
    // 5 by 5, or 8 triangles.
    const float step = size / static_cast<float>(subdivisions);
    const float start = -size * 0.5f;
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j) {
            const float x0 = start + step * static_cast<float>(i), x1 = x0 + step;
            const float z0 = start + step * static_cast<float>(j), z1 = z0 + step;
            // Taken from the position on the whole plane, so the texture spans it once however
            // many quads there are.
            auto uv = [&](float x, float z) { return glm::vec2(x / size + 0.5f, z / size + 0.5f); };
            b.Quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, uv(x0, z0), uv(x1, z0), uv(x1, z1),
                   uv(x0, z1), {0, 1, 0});
        }
    return b.Build();
}

Mesh Mesh::Quad(float size) {
    FlatBuilder b;
    const float h = size * 0.5f;
    // These corners run so that their cross product points to +Z; the builder turns both triangles
    // over to face -Z, and each corner keeps its uv.
    b.Quad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0, -1});
    return b.Build();
}

} // namespace engine
