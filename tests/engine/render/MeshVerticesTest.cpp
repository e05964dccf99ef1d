#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshVertices.h"
#include "engine/render/Texture.h"

using engine::Mesh;
using engine::MeshVertex;

namespace {

using CornerKey = std::tuple<float, float, float, float, float>;
CornerKey KeyOf(const glm::vec3& p, const glm::vec2& uv) {
    return {p.x, p.y, p.z, uv.x, uv.y};
}

// What the GPU draws must be the mesh: the same triangles, each starting at one of its own corners and
// going round the same way, ending on a vertex that carries the face's normal and last-corner colour
// (and the corners' uvs, unless they are left out for a plain colour).
void ExpectDrawsTheMesh(const Mesh& mesh, const std::string& what, bool withUvs = true) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> triangles;
    engine::BuildMeshVertices(mesh, vertices, triangles, withUvs);
    ASSERT_EQ(triangles.size(), mesh.triangles().size()) << what;
    for (uint32_t i : triangles) ASSERT_LT(i, vertices.size()) << what;
    const auto& p = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const MeshVertex* gpu[3] = {&vertices[triangles[i]], &vertices[triangles[i + 1]],
                                    &vertices[triangles[i + 2]]};
        int turn = -1;
        for (int k = 0; k < 3 && turn < 0; ++k) {
            bool same = true;
            for (int j = 0; j < 3; ++j) {
                const uint32_t src = t[i + static_cast<size_t>((j + k) % 3)];
                same = same && gpu[j]->position == p[src] && (!withUvs || gpu[j]->uv == mesh.uvs()[src]);
            }
            if (same) turn = k;
        }
        ASSERT_GE(turn, 0) << what << ": triangle " << i / 3 << " has other corners or winding";
        const glm::vec3 face = glm::normalize(glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]));
        EXPECT_GT(glm::dot(gpu[2]->normal, face), 0.9999f) << what << ": triangle " << i / 3;
        EXPECT_EQ(gpu[2]->color, engine::ToBytes(mesh.colors()[t[i + 2]])) << what << ": triangle " << i / 3;
    }
}

std::vector<const Mesh*> BuiltinVersions() {
    std::vector<const Mesh*> meshes;
    for (const char* shape : {"box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"}) {
        const Mesh* mesh = Mesh::Builtin(shape).get();
        meshes.push_back(mesh);
        for (const auto& lod : mesh->lods()) meshes.push_back(lod.mesh.get());
    }
    return meshes;
}

TEST(MeshVerticesTest, FlatShapesDrawTheirTrianglesWithFaceNormalsOnTheLastVertex) {
    for (const Mesh* mesh : BuiltinVersions())
        ExpectDrawsTheMesh(*mesh, mesh->name + " of " + std::to_string(mesh->triangleCount()) + " triangles");
}

// The vertex stage is the costly one on software GL: faces take corners the mesh has anyway, so the GPU
// copy of a built-in shape has no more vertices than distinct (position, uv) corners.
TEST(MeshVerticesTest, FlatShapesNeedNoVerticesBeyondTheirDistinctCorners) {
    for (const Mesh* mesh : BuiltinVersions()) {
        std::set<CornerKey> corners;
        for (uint32_t i : mesh->triangles()) corners.insert(KeyOf(mesh->vertices()[i], mesh->uvs()[i]));
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> triangles;
        engine::BuildMeshVertices(*mesh, vertices, triangles);
        EXPECT_LE(vertices.size(), corners.size()) << mesh->name << " of " << mesh->triangleCount();
    }
}

// A plain colour reads no uvs: corners are told apart by position alone, so a box needs 8 vertices, not
// the 20 its faces' uvs ask for, and no shape needs more than with uvs.
TEST(MeshVerticesTest, PlainColourShapesShareCornersAcrossUvSeams) {
    for (const Mesh* mesh : BuiltinVersions()) {
        const std::string what = mesh->name + " of " + std::to_string(mesh->triangleCount());
        ExpectDrawsTheMesh(*mesh, what, false);
        std::vector<MeshVertex> plain, textured;
        std::vector<uint32_t> triangles;
        engine::BuildMeshVertices(*mesh, plain, triangles, false);
        engine::BuildMeshVertices(*mesh, textured, triangles, true);
        EXPECT_LE(plain.size(), textured.size()) << what;
    }
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> triangles;
    engine::BuildMeshVertices(Mesh::Box(), vertices, triangles, false);
    EXPECT_EQ(vertices.size(), 8u);
}

// Four faces of different colours around one shared apex: each face needs a provoking vertex of its own
// colour, so the corners run out and some faces get copies; a corner of two colours must not be merged.
TEST(MeshVerticesTest, FacesOfDifferentColoursAtOneCornerKeepTheirOwnColour) {
    const std::vector<glm::vec3> p = {{0, 1, 0}, {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    const std::vector<uint32_t> t = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4};
    const std::vector<glm::vec4> colors = {
        {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.SetGeometry(p, t, {}, {}, colors, error)) << error;
    ExpectDrawsTheMesh(mesh, "pyramid");
}

TEST(MeshVerticesTest, SmoothMeshesGoAsTheyAre) {
    Mesh mesh = Mesh::Sphere();
    mesh.RecalculateNormals();
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> triangles;
    engine::BuildMeshVertices(mesh, vertices, triangles);
    EXPECT_EQ(triangles, mesh.triangles());
    ASSERT_EQ(vertices.size(), mesh.vertices().size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].position, mesh.vertices()[i]);
        EXPECT_EQ(vertices[i].normal, mesh.normals()[i]);
    }
}

// A shadow needs positions only: every corner of a shape is shaded once, and every triangle keeps its
// corners and winding (the shadow pass culls by winding).
TEST(MeshVerticesTest, ShadowVerticesWeldEachPositionAndKeepEveryTriangle) {
    for (const Mesh* mesh : BuiltinVersions()) {
        const std::string what = mesh->name + " of " + std::to_string(mesh->triangleCount()) + " triangles";
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> triangles;
        engine::BuildShadowVertices(*mesh, positions, triangles);
        std::set<std::tuple<float, float, float>> distinct;
        for (uint32_t i : mesh->triangles()) {
            const glm::vec3& p = mesh->vertices()[i];
            distinct.insert({p.x, p.y, p.z});
        }
        EXPECT_EQ(positions.size(), distinct.size()) << what;
        ASSERT_EQ(triangles.size(), mesh->triangles().size()) << what;
        for (size_t i = 0; i < triangles.size(); ++i) {
            ASSERT_LT(triangles[i], positions.size()) << what;
            EXPECT_EQ(positions[triangles[i]], mesh->vertices()[mesh->triangles()[i]])
                << what << ": corner " << i;
        }
    }
}

// A degenerate triangle covers no pixel but must still come through with valid indices.
TEST(MeshVerticesTest, DegenerateAndRepeatedTrianglesKeepValidIndices) {
    const std::vector<glm::vec3> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    const std::vector<uint32_t> t = {0, 1, 2, 0, 3, 1, 0, 3, 1, 0, 3, 1};
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.SetGeometry(p, t, {}, {}, {}, error)) << error;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> triangles;
    engine::BuildMeshVertices(mesh, vertices, triangles);
    ASSERT_EQ(triangles.size(), t.size());
    for (uint32_t i : triangles) EXPECT_LT(i, vertices.size());
}

} // namespace
