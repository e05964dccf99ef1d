#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_access.hpp>

#include "engine/render/Camera.h"

namespace engine {

class Mesh;
class Texture;

// Per-instance data of a batched draw. A model matrix is affine, so only its top three rows travel: a
// vertex fetches one attribute less.
struct InstanceData {
    glm::vec4 modelRows[3];
    glm::vec4 color;
    glm::vec4 colorAdd;

    InstanceData() = default;
    InstanceData(const glm::mat4& model, const glm::vec4& color, const glm::vec4& colorAdd)
        : modelRows{glm::row(model, 0), glm::row(model, 1), glm::row(model, 2)}, color(color),
          colorAdd(colorAdd) {}
    glm::vec3 position() const { return {modelRows[0].w, modelRows[1].w, modelRows[2].w}; }
};

// Instances that share a mesh, a texture and a shader: one instanced draw.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Mesh* shadowMesh = nullptr; // what casts the shadow: one level coarser where the mesh has levels
    const Texture* texture = nullptr; // none: white
    bool lit = true;
    bool castShadows = true;
    bool receiveShadows = true;
    bool mirrored = false;   // negative scale: the winding is reversed, front faces are counter-clockwise
    bool shadowOnly = false; // out of view, but its shadow falls into it: only the shadow pass draws it
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    float depth = 0.0f; // transparent draws: view depth, drawn far to near
};

// What one frame draws of the 3D scene, independent of the backend.
struct SceneFrame {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f}; // the way the light travels
    glm::vec3 sunColor{1.0f};                  // colour x intensity

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> opaque;      // grouped by shader, then mesh and texture
    std::vector<DrawBatch> transparent; // one per renderer, far to near

    int renderers = 0; // enabled renderers considered
    int culled = 0;    // outside the view or on a layer the camera skips

    // Collects the enabled renderers seen by `camera` (null: nothing but the background).
    static void Build(const Camera* camera, int width, int height, SceneFrame& out);
};

} // namespace engine
