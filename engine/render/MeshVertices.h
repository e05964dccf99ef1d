#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh;

// A mesh vertex as the GPU reads it.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::u8vec4 color;
};

// The vertices and triangles the GPU draws for a mesh. A smooth mesh goes as it is. A flat mesh is lit
// once per face from each triangle's last (provoking) vertex, which carries the face's normal and colour
// (the colour of the face's last corner), while the other two corners give only position and uv. So
// corners with the same position and uv are one vertex, each face (the triangles of one plane and
// colour that meet at a corner) takes one of its corners as its provoking vertex, a face the corners
// run out for gets a copy of one, and each triangle is turned, keeping its winding, to end on its face's.
// With `withUvs` false (a plain colour needs no texture coordinates) corners are told apart by position
// alone, so a flat mesh needs fewer vertices still; their uvs are then zero.
void BuildMeshVertices(const Mesh& mesh, std::vector<MeshVertex>& vertices, std::vector<uint32_t>& triangles,
                       bool withUvs = true);

// The mesh as a shadow caster draws it: positions alone, each distinct one once, and the mesh's triangles
// in their order and winding.
void BuildShadowVertices(const Mesh& mesh, std::vector<glm::vec3>& positions,
                         std::vector<uint32_t>& triangles);

} // namespace engine
