/*
 * Checks mesh geometry on the CPU: the built-in shapes, and the JSON and OBJ parsers with their
 * error messages. The shape tests run once per row of a table and derive each face direction from
 * the index order, since winding decides which side is visible. Parser tests feed small literal
 * meshes whose bounds, normals and vertex counts can be worked out by hand. On bad input a parser
 * returns null and writes the place of the problem into the error string.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using engine::Mesh;

namespace {

// The name is both the key for Mesh::Builtin and the suffix of the generated test name, so it may
// hold only characters gtest accepts there. Extents are half sizes: the capsule's 1.0 in y means
// it is 2 units tall.
struct ShapeCase {
    const char* name;
    glm::vec3 extents;
};

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveTest, BoundsAreCentredWithTheUsualSizes) {
    auto mesh = Mesh::Builtin(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->triangleCount(), 0);
    const glm::vec3 c = mesh->bounds().center, e = mesh->bounds().extents;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c[i], 0.0f, 1e-5f) << GetParam().name << " centre axis " << i;
        EXPECT_NEAR(e[i], GetParam().extents[i], 1e-5f) << GetParam().name << " extents axis " << i;
    }
}

// Every face of these convex, centred shapes must face away from the centre (clockwise winding rule),
// and its stored normal must agree with its winding: otherwise culling hides the outside.
TEST_P(PrimitiveTest, FacesPointOutwardAndNormalsFollowTheWinding) {
    auto mesh = Mesh::Builtin(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    ASSERT_EQ(n.size(), p.size());
    // The index list is flat, with three entries for each triangle.
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        // Plane and quad pass through the origin, so the dot product of centroid and face normal
        // would be 0 for them. They are checked against a fixed direction instead: up for the
        // plane, -z for the quad.
        if (std::string(GetParam().name) == "plane")
            EXPECT_GT(face.y, 0.99f);
        else if (std::string(GetParam().name) == "quad")
            EXPECT_LT(face.z, -0.99f);
        else
            EXPECT_GT(glm::dot(face, centroid), 0.0f) << GetParam().name << " triangle " << i / 3;
        // All three corner normals must match the face to within about 2.6 degrees. That holds
        // only for flat shading, where faces pointing different ways do not share a vertex.
        for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n[t[i + static_cast<size_t>(k)]], face), 0.999f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(ShapeCase{"box", {0.5f, 0.5f, 0.5f}}, ShapeCase{"sphere", {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"capsule", {0.5f, 1.0f, 0.5f}}, ShapeCase{"cylinder", {0.5f, 1.0f, 0.5f}},
                      ShapeCase{"cone", {0.5f, 0.5f, 0.5f}}, ShapeCase{"plane", {5.0f, 0.0f, 5.0f}},
                      ShapeCase{"quad", {0.5f, 0.5f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, BuiltinsAreSharedAndUnknownShapesAreNull) {
    // Compares the pointers, so both calls must return the same object and not merely equal
    // shapes.
    EXPECT_EQ(Mesh::Builtin("box"), Mesh::Builtin("box"));
    EXPECT_EQ(Mesh::Builtin("teapot"), nullptr);
}

TEST(MeshTest, BoxSizeScalesBounds) {
    const Mesh box = Mesh::Box({2.0f, 4.0f, 6.0f});
    // Box takes full edge lengths while extents are half of them, so 2, 4, 6 becomes 1, 2, 3. Six
    // faces of two triangles make 12.
    EXPECT_EQ(box.bounds().extents, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.triangleCount(), 12);
}

TEST(MeshTest, JsonMeshKeepsOffsetBoundsAndIsFlatShaded) {
    std::string error;
    auto mesh = Mesh::ParseJson(R"({"vertices": [[1, 0, 0], [1, 2, 0], [3, 0, 0], [3, 2, 0]],
                                    "triangles": [0, 1, 2, 2, 1, 3],
                                    "colors": [[1, 0, 0], [1, 0, 0], [1, 0, 0], [1, 0, 0]]})",
                                "meshes/wall.json", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->bounds().center, glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(mesh->bounds().extents, glm::vec3(1.0f, 1.0f, 0.0f));
    // Flat shading gives every triangle its own corners: 2 triangles * 3 = 6 vertices from the 4
    // in the JSON.
    EXPECT_EQ(mesh->vertexCount(), 6); // unwelded
    // For the first triangle the edges are (0, 2, 0) and (2, 0, 0); their cross product is (0, 0,
    // -4), so the normal is -z.
    for (const auto& n : mesh->normals()) EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    EXPECT_EQ(mesh->colors()[0], glm::vec4(1, 0, 0, 1)); // alpha defaults to 1
}

TEST(MeshTest, SmoothJsonMeshSharesVertices) {
    std::string error;
    auto mesh = Mesh::ParseJson(R"({"vertices": [[0,0,0],[0,1,0],[1,0,0],[1,1,0]], "triangles": [0,1,2,2,1,3],
                                    "smooth": true})",
                                "m.json", error);
    ASSERT_NE(mesh, nullptr) << error;
    // With smooth set, the triangles keep sharing the 4 input vertices. Vertex 1 belongs to both,
    // and as they lie in one plane its combined normal is still -z.
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_NEAR(mesh->normals()[1].z, -1.0f, 1e-6f);
}

struct BadMesh {
    const char* json;
    const char* expected; // fragment of the message, after the file name
};

class BadMeshTest : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshTest, ErrorNamesTheFileAndTheField) {
    std::string error;
    EXPECT_EQ(Mesh::ParseJson(GetParam().json, "meshes/bad.json", error), nullptr);
    EXPECT_NE(error.find("meshes/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Errors give the position of the bad element and not its value: index 3 in [0, 1, 3] is out of
// range for three vertices and is reported as triangles[2]. The uvs case fails because one entry
// cannot serve three vertices.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshTest,
    ::testing::Values(
        BadMesh{"{", "not valid JSON"}, BadMesh{R"({"triangles": [0, 1, 2]})", "vertices: missing"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})", "triangles[2]"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1]})", "multiple of 3"},
        BadMesh{R"({"vertices": [[0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2]})", "vertices[0]"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2], "uvs": [[0,0]]})", "uvs"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, -1, 2]})", "triangles[1]"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2], "smooth": 1})", "smooth"},
        // Beyond 32 bits an index would wrap to vertex 0; beyond the float range a vertex would be infinite.
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 4294967296]})",
                "triangles[2]"},
        BadMesh{R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 18446744073709551615]})",
                "triangles[2]"},
        BadMesh{R"({"vertices": [[0,0,0],[1e300,0,0],[0,1,0]], "triangles": [0, 1, 2]})", "vertices[1]"}));

TEST(MeshTest, ObjFacesAreMirroredIntoTheLeftHandedSpaceAndStayFrontFacing) {
    // A quad in the file's right-handed space, counter-clockwise seen from +z (its front faces +z).
    const char* obj =
        "# quad\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n";
    std::string error;
    auto mesh = Mesh::ParseObj(obj, "meshes/q.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    // The four-cornered face is split into two triangles.
    EXPECT_EQ(mesh->triangleCount(), 2);
    // x runs from 0 to 2 in the text and from -2 to 0 after mirroring, which puts the centre at
    // -1.
    EXPECT_EQ(mesh->bounds().center, glm::vec3(-1.0f, 0.5f, 0.0f)); // x mirrored
    // Mirroring alone would flip the face: corners (0, 0), (-2, 0), (-2, 1) give a cross product
    // of -2 in z. The corner order has to be reversed as well for the normal to stay +z.
    for (const auto& n : mesh->normals()) EXPECT_NEAR(n.z, 1.0f, 1e-6f);
}

TEST(MeshTest, ObjErrorsGiveTheLine) {
    std::string error;
    // OBJ indices count from 1, and only two vertices exist, so index 7 on the third line is out
    // of range.
    EXPECT_EQ(Mesh::ParseObj("v 0 0 0\nv 1 0 0\nf 1 2 7\n", "meshes/q.obj", error), nullptr);
    EXPECT_NE(error.find("meshes/q.obj:3"), std::string::npos) << error;
    EXPECT_EQ(Mesh::ParseObj("v 0 0\n", "meshes/q.obj", error), nullptr);
    EXPECT_NE(error.find("meshes/q.obj:1"), std::string::npos) << error;
}

} // namespace
