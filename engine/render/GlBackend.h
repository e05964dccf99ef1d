#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/MeshVertices.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Texture;
struct DrawBatch;

// Forward renderer on OpenGL 3.3 core. Draws into its own framebuffer (colour, depth and stencil), so
// the last frame can be read back after the swap, then copies it to the window.
class GlBackend : public RenderBackend {
public:
    const std::string& rendererName() const { return glRenderer; }

    // Needs a current GL 3.3 context. Null (with `error`) when shaders or buffers can't be made.
    static std::unique_ptr<GlBackend> Create(bool presentToWindow, std::string& error);
    ~GlBackend() override;

    void Draw(const SceneFrame& scene, const Geometry2D& layer2D, int width, int height,
              RenderStats& stats) override;
    bool ReadPixels(PixelBuffer& out) override;
    void Finish() override;

private:
    GlBackend() = default;
    bool Init(std::string& error);
    // Vertex array, vertex and index buffers of one way of drawing a mesh.
    struct GpuGeometry {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        void Delete();
        // Fills the bound vertex and index buffers and notes the mesh version they hold.
        template <class Vertex>
        void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                    uint64_t meshVersion) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                         vertices.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
            indexCount = static_cast<GLsizei>(indices.size());
            version = meshVersion;
        }
    };
    // Each made when first drawn.
    struct GpuMesh {
        GpuGeometry textured; // with texture coordinates
        GpuGeometry plain;    // flat corners told apart by position alone, for plain colours
        GpuGeometry shadow;   // positions only, for the shadow pass
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
    };
    GpuGeometry& SurfaceFor(const Mesh& mesh, bool withUvs);
    GpuGeometry& ShadowFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void EnsureTarget(int width, int height);
    void BindInstances(uint32_t firstInstance, GLuint lastAttribute);
    void Submit(const DrawBatch& batch, const GpuGeometry& geometry, GLuint lastInstanceAttribute);
    void DrawScene(const SceneFrame& scene, RenderStats& stats);
    void DrawLayer(const Geometry2D& layer, int width, int height, RenderStats& stats);
    static void Release(uint64_t serial);

    // Per-frame data cycles through a few buffers, so a frame never writes one the previous frames read
    // and storage is reused rather than orphaned and reallocated.
    struct StreamBuffer {
        static constexpr int kCount = 3;
        GLuint ids[kCount] = {};
        size_t capacity[kCount] = {};
        int current = 0;
        GLuint Upload(GLenum target, const void* data, size_t bytes);
    };
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint operator[](const char* name);
    };
    static constexpr int kMeshVariants = 8; // smooth x textured x lit
    static int MeshVariant(bool smooth, bool textured, bool lit) {
        return (smooth ? 4 : 0) + (textured ? 2 : 0) + (lit ? 1 : 0);
    }
    Program meshPrograms[kMeshVariants];
    Program shadowProgram, skyProgram, layerProgram;
    GLuint whiteTexture = 0;
    StreamBuffer instanceStream, layerVertexStream, layerIndexStream;
    GLuint instanceBuffer = 0; // this frame's
    GLuint emptyVao = 0;
    GLuint layerVao = 0;
    std::string glRenderer;
    GLuint framebuffer = 0, colorBuffer = 0, depthStencilBuffer = 0;
    int targetWidth = 0, targetHeight = 0;
    bool present = true;
    bool frameDrawn = false;
    bool reportedError = false;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
};

} // namespace engine
