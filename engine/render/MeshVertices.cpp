#include "engine/render/MeshVertices.h"

#include <cstring>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

template <class T>
struct BytesHash {
    size_t operator()(const T& value) const {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        size_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
};
template <class T>
struct BytesEqual {
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) == 0; }
};

struct Corner {
    glm::vec3 position;
    glm::vec2 uv;
};
// Normals within 1/4096 of each other light a face alike to the last bit of an 8-bit colour.
struct FaceKey {
    glm::i16vec3 normal;
    glm::u8vec4 color;
    int16_t pad = 0;
};
struct Face {
    FaceKey key;
    glm::vec3 normal;
    glm::u8vec4 color;
    uint32_t common[3]; // the corners every triangle of the face has
    int commonCount;
};

constexpr int kNone = -1;
// Beyond this many faces the corners are handed out first come, first served: the search for a better
// hand-out grows with the square of the count (and recurses as deep).
constexpr size_t kMatchingLimit = 4096;

// Kuhn's augmenting paths: gives `face` a corner, moving other faces to their other corners if need be.
bool Assign(int face, const std::vector<Face>& faces, std::vector<int>& faceOfVertex, std::vector<int>& seen,
            int stamp) {
    const Face& f = faces[static_cast<size_t>(face)];
    for (int i = 0; i < f.commonCount; ++i) {
        const uint32_t v = f.common[i];
        if (seen[v] == stamp) continue;
        seen[v] = stamp;
        if (faceOfVertex[v] == kNone || Assign(faceOfVertex[v], faces, faceOfVertex, seen, stamp)) {
            faceOfVertex[v] = face;
            return true;
        }
    }
    return false;
}

} // namespace

void BuildMeshVertices(const Mesh& mesh, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& triangles,
                       bool withUvs) {
    vertices.clear();
    triangles.clear();
    const auto& positions = mesh.vertices();
    const auto& uvs = mesh.uvs();
    const auto& colors = mesh.colors();
    const auto& tris = mesh.triangles();
    if (mesh.smoothShading()) {
        for (size_t i = 0; i < positions.size(); ++i)
            vertices.push_back({positions[i], mesh.normals()[i], uvs[i], ToBytes(colors[i])});
        triangles = tris;
        return;
    }

    // One vertex per distinct corner.
    std::unordered_map<Corner, uint32_t, BytesHash<Corner>, BytesEqual<Corner>> cornerIndex;
    const size_t triangleCount = tris.size() / 3;
    std::vector<uint32_t> cornerOf(triangleCount * 3);
    for (size_t i = 0; i < triangleCount * 3; ++i) {
        // -0 and 0 are one place.
        const Corner c{positions[tris[i]] + glm::vec3(0.0f), withUvs ? uvs[tris[i]] : glm::vec2(0.0f)};
        auto [it, added] = cornerIndex.try_emplace(c, static_cast<uint32_t>(vertices.size()));
        if (added) vertices.push_back({c.position, glm::vec3(0.0f), c.uv, glm::u8vec4(255)});
        cornerOf[i] = it->second;
    }
    const size_t cornerCount = vertices.size();

    // Faces: triangles of one normal and colour joined while they still share a corner.
    std::vector<Face> faces;
    std::vector<int> faceOfTriangle(triangleCount);
    std::unordered_map<uint32_t, std::vector<int>> facesAtCorner;
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t* c = &cornerOf[t * 3];
        // Clockwise from the front in a left-handed space: cross(b - a, c - a) points to the viewer.
        const glm::vec3 a = positions[tris[t * 3]], b = positions[tris[t * 3 + 1]],
                        d = positions[tris[t * 3 + 2]];
        glm::vec3 normal = glm::cross(b - a, d - a);
        const float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
        const glm::u8vec4 color = ToBytes(colors[tris[t * 3 + 2]]);
        const FaceKey key{glm::i16vec3(glm::round(normal * 4096.0f)), color};
        int joined = kNone;
        for (int k = 0; k < 3 && joined == kNone; ++k) {
            auto at = facesAtCorner.find(c[k]);
            if (at == facesAtCorner.end()) continue;
            for (int candidate : at->second) {
                Face& f = faces[static_cast<size_t>(candidate)];
                if (!BytesEqual<FaceKey>()(f.key, key)) continue;
                uint32_t kept[3];
                int keptCount = 0;
                for (int i = 0; i < f.commonCount; ++i)
                    if (f.common[i] == c[0] || f.common[i] == c[1] || f.common[i] == c[2])
                        kept[keptCount++] = f.common[i];
                if (keptCount == 0) continue;
                std::memcpy(f.common, kept, sizeof kept);
                f.commonCount = keptCount;
                joined = candidate;
                break;
            }
        }
        if (joined == kNone) {
            joined = static_cast<int>(faces.size());
            faces.push_back({key, normal, color, {c[0], c[1], c[2]}, 3});
            for (int k = 0; k < 3; ++k) facesAtCorner[c[k]].push_back(joined);
        }
        faceOfTriangle[t] = joined;
    }

    // Each face takes a corner of its own; the ones left over get a copy of one.
    std::vector<int> faceOfVertex(cornerCount, kNone);
    std::vector<int> seen(cornerCount, kNone);
    std::vector<bool> placed(faces.size(), false);
    for (size_t f = 0; f < faces.size(); ++f) {
        for (int i = 0; i < faces[f].commonCount && !placed[f]; ++i)
            if (faceOfVertex[faces[f].common[i]] == kNone) {
                faceOfVertex[faces[f].common[i]] = static_cast<int>(f);
                placed[f] = true;
            }
        if (!placed[f] && faces.size() <= kMatchingLimit)
            placed[f] = Assign(static_cast<int>(f), faces, faceOfVertex, seen, static_cast<int>(f));
    }
    // The corner each face's triangles end on, and the vertex there that carries the face.
    std::vector<uint32_t> lastCorner(faces.size()), lastVertex(faces.size());
    for (size_t v = 0; v < cornerCount; ++v)
        if (faceOfVertex[v] != kNone) {
            lastCorner[static_cast<size_t>(faceOfVertex[v])] = static_cast<uint32_t>(v);
            lastVertex[static_cast<size_t>(faceOfVertex[v])] = static_cast<uint32_t>(v);
        }
    for (size_t f = 0; f < faces.size(); ++f) {
        if (!placed[f]) {
            lastCorner[f] = faces[f].common[0];
            lastVertex[f] = static_cast<uint32_t>(vertices.size());
            vertices.push_back(vertices[lastCorner[f]]);
        }
        vertices[lastVertex[f]].normal = faces[f].normal;
        vertices[lastVertex[f]].color = faces[f].color;
    }

    triangles.reserve(tris.size());
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t* c = &cornerOf[t * 3];
        const auto f = static_cast<size_t>(faceOfTriangle[t]);
        int k = 0;
        while (k < 2 && c[k] != lastCorner[f]) ++k;
        triangles.push_back(c[(k + 1) % 3]);
        triangles.push_back(c[(k + 2) % 3]);
        triangles.push_back(lastVertex[f]);
    }
}

void BuildShadowVertices(const Mesh& mesh, std::vector<glm::vec3>& positions,
                         std::vector<uint32_t>& triangles) {
    positions.clear();
    triangles.clear();
    std::unordered_map<glm::vec3, uint32_t, BytesHash<glm::vec3>, BytesEqual<glm::vec3>> index;
    triangles.reserve(mesh.triangles().size());
    for (uint32_t i : mesh.triangles()) {
        const glm::vec3 p = mesh.vertices()[i] + glm::vec3(0.0f); // -0 and 0 are one place
        auto [it, added] = index.try_emplace(p, static_cast<uint32_t>(positions.size()));
        if (added) positions.push_back(p);
        triangles.push_back(it->second);
    }
}

} // namespace engine
