/*
 * Checks incoming geometry, stores it and derives what the rest of the engine reads from it:
 * normals, smoothness and bounds. SetGeometry is the main way in: it checks, fills in defaults,
 * moves the lists into the members, then unwelds if no normals came and measures the bounds. The
 * per-vertex lists run parallel to the positions, and the indices point into all of them. Builtin
 * sits on top, building each named shape once and sharing it.
 */
#include "engine/render/Mesh.h"

#include <map>

namespace engine {

bool Mesh::SetGeometry(std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles,
                       std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                       std::vector<glm::vec4> colors, std::string& error) {
    // Everything is checked before a member is touched, so a failed call leaves the mesh as it
    // was.
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0) {
        error = "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= n) {
            error = "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) +
                    " is out of range (" + std::to_string(n) + " vertices)";
            return false;
        }
    // An empty list means "not given" and passes; otherwise one entry per vertex is required, so 3
    // uvs for 4 vertices fail.
    auto checkSize = [&](size_t size, const char* field) {
        if (size != 0 && size != n) {
            error = std::string(field) + ": " + std::to_string(size) + " entries for " + std::to_string(n) +
                    " vertices";
            return false;
        }
        return true;
    };
    if (!checkSize(normals.size(), "normals") || !checkSize(uvs.size(), "uvs") ||
        !checkSize(colors.size(), "colors"))
        return false;
    // Read before `normals` is moved from below; its size could not be relied on afterwards.
    const bool flat = normals.empty();
    smooth = !flat;
    if (uvs.empty()) uvs.assign(n, glm::vec2(0.0f));
    if (colors.empty()) colors.assign(n, glm::vec4(1.0f));
    positions = std::move(vertices);
    indices = std::move(triangles);
    normalList = std::move(normals);
    uvList = std::move(uvs);
    colorList = std::move(colors);
    // Works on the members, so it has to follow the moves; the bounds then cover the unwelded
    // positions.
    if (flat) MakeFlat();
    RecalculateBounds();
    MarkChanged();
    return true;
}

// Rebuilds the lists with one vertex per index, so 8 shared vertices and 12 triangles become 36
// vertices numbered 0 to 35. Vertices that no triangle uses drop out. The new lists are built
// aside because the old ones are read until the end.
void Mesh::MakeFlat() {
    std::vector<glm::vec3> p, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> tri;
    p.reserve(indices.size());
    nrm.reserve(indices.size());
    uv.reserve(indices.size());
    col.reserve(indices.size());
    tri.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                        c = positions[indices[t + 2]];
        // Clockwise from the front in a left-handed space: cross(b - a, c - a) points to the viewer.
        glm::vec3 face = glm::cross(b - a, c - a);
        const float len = glm::length(face);
        // A triangle without area has no direction; up stands in for it rather than a division by
        // zero.
        face = len > 0.0f ? face / len : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = indices[t + static_cast<size_t>(k)];
            tri.push_back(static_cast<uint32_t>(p.size()));
            p.push_back(positions[src]);
            nrm.push_back(face);
            uv.push_back(src < uvList.size() ? uvList[src] : glm::vec2(0.0f));
            col.push_back(src < colorList.size() ? colorList[src] : glm::vec4(1.0f));
        }
    }
    smooth = false;
    positions = std::move(p);
    normalList = std::move(nrm);
    uvList = std::move(uv);
    colorList = std::move(col);
    indices = std::move(tri);
    MarkChanged();
}

// Averages only across vertices that share an index: on an unwelded mesh each corner just gets its
// own face's normal back.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                        c = positions[indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a); // length is twice the area: area weighting
        for (size_t k = 0; k < 3; ++k) sum[indices[t + k]] += face;
    }
    for (auto& n : sum) {
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    normalList = std::move(sum);
    smooth = true;
    MarkChanged();
}

// Has to run after any direct change to the positions; an empty mesh gets default bounds.
void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        localBounds = Bounds();
        return;
    }
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    localBounds = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Builtin(std::string_view shape) {
    // The transparent comparator lets find() take the string_view without building a string.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(shape); it != cache.end()) return it->second;
    Mesh mesh;
    // LodFor keeps the last threshold that still applies: 50 pixels draws the full mesh, 20 the
    // medium one, 10 the coarse one.
    auto lods = [](Mesh medium, Mesh coarse) {
        return std::vector<Lod>{{40.0f, std::make_shared<Mesh>(std::move(medium))},
                                {14.0f, std::make_shared<Mesh>(std::move(coarse))}};
    };
    if (shape == "box")
        mesh = Box();
    else if (shape == "sphere") {
        mesh = Sphere();
        // The coarser versions repeat the default radius, since the size must not change when the
        // version does.
        mesh.SetLods(lods(Sphere(0.5f, 8, 6), Sphere(0.5f, 6, 4)));
    } else if (shape == "capsule") {
        mesh = Capsule();
        mesh.SetLods(lods(Capsule(0.5f, 2.0f, 8, 2), Capsule(0.5f, 2.0f, 6, 1)));
    } else if (shape == "cylinder") {
        mesh = Cylinder();
        mesh.SetLods(lods(Cylinder(0.5f, 2.0f, 8), Cylinder(0.5f, 2.0f, 6)));
    } else if (shape == "cone") {
        mesh = Cone();
        mesh.SetLods(lods(Cone(0.5f, 1.0f, 8), Cone(0.5f, 1.0f, 6)));
    } else if (shape == "plane")
        mesh = Plane();
    else if (shape == "quad")
        mesh = Quad();
    else
        return nullptr;
    mesh.name = std::string(shape);
    auto shared = std::make_shared<Mesh>(std::move(mesh));
    // Later calls return this same object, so a change made through one pointer shows for every
    // holder. Unknown names return earlier and leave no entry.
    cache.emplace(std::string(shape), shared);
    return shared;
}

} // namespace engine
