#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

namespace engine {

// Triangle mesh in its own space: positions, normals, texture coordinates and vertex colours, with
// triangles wound clockwise seen from the front (the engine's left-handed convention).
//
// The procedural shapes are flat-shaded (each face has its own vertices and normal) and match the
// usual editor primitives: Box 1x1x1, Sphere diameter 1, Capsule and Cylinder 2 high with radius 0.5,
// Plane 10x10 facing +Y, Quad 1x1 facing -Z; the Cone (radius 0.5, 1 high, base at y = -0.5) is
// centred like the others.
class Mesh : public GpuResource {
public:
    std::string name;

    Mesh() = default;

    const std::vector<glm::vec3>& vertices() const { return positions; }
    const std::vector<glm::vec3>& normals() const { return normalList; }
    const std::vector<glm::vec2>& uvs() const { return uvList; }
    const std::vector<glm::vec4>& colors() const { return colorList; }
    const std::vector<uint32_t>& triangles() const { return indices; }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Smooth meshes keep their per-vertex normals; flat ones (the default) are lit per face.
    bool smoothShading() const { return smooth; }

    // Coarser versions drawn when the mesh covers little of the screen: each applies below a bounding
    // radius in pixels, listed from the finest to the coarsest. Bounds and everything else stay this mesh's.
    struct Lod {
        float belowPixels;
        std::shared_ptr<const Mesh> mesh;
    };
    const std::vector<Lod>& lods() const { return lodList; }
    void SetLods(std::vector<Lod> lods) { lodList = std::move(lods); }
    // Which version to draw at a bounding radius of `pixels` on screen: -1 for this mesh, else a lod index.
    int LodFor(float pixels) const {
        int chosen = -1;
        for (size_t i = 0; i < lodList.size(); ++i)
            if (pixels < lodList[i].belowPixels) chosen = static_cast<int>(i);
        return chosen;
    }
    const Mesh* Version(int lod) const {
        return lod < 0 || lodList.empty()
                   ? this
                   : lodList[std::min(static_cast<size_t>(lod), lodList.size() - 1)].mesh.get();
    }

    // Local bounds (centre and extents in mesh space), kept up to date by the setters.
    const Bounds& bounds() const { return localBounds; }

    // Replaces the geometry. Without normals (an empty list) the mesh is flat-shaded: unwelded, with face
    // normals; with normals it is smooth. Missing uvs or colours default to (0, 0) and white. Returns false
    // with a message when sizes or indices don't match.
    bool SetGeometry(std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles,
                     std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
                     std::vector<glm::vec4> colors, std::string& error);
    // Gives every triangle its own three vertices and its face normal (the flat-shaded look).
    void MakeFlat();
    // Smooth normals: the area-weighted average of the faces around each (shared) vertex.
    void RecalculateNormals();
    void RecalculateBounds();

    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // Low-poly by default; segment counts that are multiples of 4 keep the bounds exact.
    static Mesh Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
    static Mesh Plane(float size = 10.0f, int subdivisions = 1);
    static Mesh Quad(float size = 1.0f);

    // "box", "sphere", "capsule", "cylinder", "cone", "plane", "quad": a shared instance of each, or null.
    // The round ones come with coarser versions for small sizes on screen.
    static std::shared_ptr<Mesh> Builtin(std::string_view shape);

    // Mesh files: JSON (see engine/render/README.md) or Wavefront OBJ (v, vt, f; mirrored on x into the
    // left-handed space). Errors name the file and the field or line.
    static std::shared_ptr<Mesh> LoadFile(const std::string& file, std::string& error);
    static std::shared_ptr<Mesh> ParseJson(std::string_view text, const std::string& file,
                                           std::string& error);
    static std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& file, std::string& error);

private:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normalList;
    std::vector<glm::vec2> uvList;
    std::vector<glm::vec4> colorList;
    std::vector<uint32_t> indices;
    Bounds localBounds;
    bool smooth = false;
    std::vector<Lod> lodList;
};

} // namespace engine
