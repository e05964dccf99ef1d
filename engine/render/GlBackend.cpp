/*
 * Renders a frame with OpenGL into an off-screen framebuffer: the 3D scene if there is a camera,
 * then the 2D layer, then an optional copy to the window. Meshes and textures are uploaded when
 * first drawn, kept by serial number and refreshed when their version changes; the release hook
 * drops them again. The passes share GL state, including the depth and stencil contents, so their
 * order matters and each relies on what the one before left set. The GL context must be current on
 * the calling thread for all of this, destruction included.
 */
#include "engine/render/GlBackend.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Debug.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshVertices.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The release hook is a static function without an object, so this tells it which backend's maps
// to clean up.
GlBackend* live = nullptr;
// Set when the process exits: GPU objects die with it, and the driver may already be shutting down.
bool exiting = false;

// These sizes serve as attribute strides: 12 + 12 + 8 + 4 bytes for a mesh vertex, five vec4s for
// an instance, and 8 + 8 + 4 + 4 for a 2D vertex. A change of layout must be matched in the
// attribute setup below.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(InstanceData) == 80);
static_assert(sizeof(Vertex2D) == 24);
// Mesh programs read the model rows, the colour and the additive colour; the shadow program the rows.
constexpr GLuint kLastMeshInstanceAttribute = 8, kLastShadowInstanceAttribute = 6;

// GL joins the two strings, so the defines in `prefix` take effect before the shared source is
// read. Returns 0 with `error` set on failure, leaving no shader behind.
GLuint Compile(GLenum kind, const char* prefix, const char* source, const char* name, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader ") + name + ": " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* name, std::string& error,
            const char* prefix = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, name, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away with the program, so the program is the
    // one object left to manage.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program ") + name + ": " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetVec3(GLint location, const glm::vec3& v) {
    glUniform3fv(location, 1, glm::value_ptr(v));
}

} // namespace

// Each upload moves on to the next of kCount buffers, so new data is less likely to wait for draws
// that still read the previous one. The buffer stays bound to `target`, which callers rely on for
// their attribute pointers.
GLuint GlBackend::StreamBuffer::Upload(GLenum target, const void* data, size_t bytes) {
    current = (current + 1) % kCount;
    if (!ids[current]) glGenBuffers(1, &ids[current]);
    glBindBuffer(target, ids[current]);
    if (bytes > capacity[current]) {
        // Grows with room to spare, so slowly rising sizes do not reallocate each time: 4000 bytes
        // reserve 4000 + 2000 + 1024 = 7024. The capacity never shrinks.
        capacity[current] = bytes + bytes / 2 + 1024;
        glBufferData(target, static_cast<GLsizeiptr>(capacity[current]), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    return ids[current];
}

// The location is asked for once per name. A uniform the program does not use gives -1, which is
// cached as well and which glUniform calls ignore, so callers may set the same names on every
// variant.
GLint GlBackend::Program::operator[](const char* name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
    return it->second;
}

std::unique_ptr<GlBackend> GlBackend::Create(bool presentToWindow, std::string& error) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    backend->present = presentToWindow;
    if (!backend->Init(error)) return nullptr;
    // Registered only after Init has succeeded, so the destructor of a failed backend leaves the
    // hook of another one alone.
    live = backend.get();
    GpuResource::SetReleaseHook(&GlBackend::Release);
    // The static registers the handler once, however many backends are created. Static objects
    // built before it are destroyed after it has run, and so find `exiting` set.
    static const bool atExitSet = std::atexit([] { exiting = true; }) == 0;
    (void)atExitSet;
    return backend;
}

bool GlBackend::Init(std::string& error) {
    // The version comes as ten times the major number plus the minor, so 32 is reported as "3.2".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // Links one program for each combination of smooth, textured and lit, eight in all. The
    // version goes first in the prefix because GLSL allows no other statement before it.
    for (int smooth = 0; smooth < 2; ++smooth)
        for (int textured = 0; textured < 2; ++textured)
            for (int lit = 0; lit < 2; ++lit) {
                const std::string prefix = std::string(glsl::kVersion) + (smooth ? glsl::kSmoothDefine : "") +
                                           (textured ? glsl::kTexturedDefine : "") +
                                           (lit ? glsl::kLitDefine : "");
                const std::string name = std::string(smooth ? "smooth" : "flat") +
                                         (textured ? " textured" : "") + (lit ? " lit" : " unlit") + " mesh";
                Program& program = meshPrograms[MeshVariant(smooth, textured, lit)];
                program.id =
                    Link(glsl::kMeshVertex, glsl::kMeshFragment, name.c_str(), error, prefix.c_str());
                if (!program.id) return false;
            }
    shadowProgram.id = Link(glsl::kShadowVertex, glsl::kShadowFragment, "shadow", error);
    // Each link runs only if the one before succeeded, so `error` keeps the first failure and
    // testing the last id covers all three.
    skyProgram.id = shadowProgram.id ? Link(glsl::kSkyVertex, glsl::kSkyFragment, "sky", error) : 0;
    layerProgram.id = skyProgram.id ? Link(glsl::kLayerVertex, glsl::kLayerFragment, "2d", error) : 0;
    if (!layerProgram.id) return false;

    // One white texel lets draws without a texture go through the same textured shader, where it
    // leaves the colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The core profile refuses to draw without a vertex array, even when no attribute is read, as
    // for the sky. The layer's array has its attributes enabled once here, but their pointers are
    // set for each draw because the stream buffers rotate.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &layerVao);
    glBindVertexArray(layerVao);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    const char* rendererString = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRenderer = rendererString ? rendererString : "";

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

GlBackend::~GlBackend() {
    // Only the registered backend unhooks itself; another one may have taken its place.
    if (live == this) {
        live = nullptr;
        GpuResource::SetReleaseHook(nullptr);
    }
    if (exiting) return;
    for (auto& [serial, m] : meshes)
        for (GpuGeometry* g : {&m.textured, &m.plain, &m.shadow}) g->Delete();
    for (auto& [serial, t] : textures) glDeleteTextures(1, &t.id);
    for (Program& p : meshPrograms)
        if (p.id) glDeleteProgram(p.id);
    for (Program* p : {&shadowProgram, &skyProgram, &layerProgram})
        if (p->id) glDeleteProgram(p->id);
    // GL ignores the name 0, so this also works after an Init that stopped before creating these
    // objects.
    glDeleteTextures(1, &whiteTexture);
    for (StreamBuffer* b : {&instanceStream, &layerVertexStream, &layerIndexStream})
        for (GLuint& id : b->ids)
            if (id) glDeleteBuffers(1, &id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &layerVao);

    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthStencilBuffer) glDeleteRenderbuffers(1, &depthStencilBuffer);
}

// The hook passes only a serial, so both maps are searched. A resource that was never drawn is in
// neither, and nothing happens.
void GlBackend::Release(uint64_t serial) {
    if (!live || exiting) return;
    if (auto it = live->meshes.find(serial); it != live->meshes.end()) {
        for (GpuGeometry* g : {&it->second.textured, &it->second.plain, &it->second.shadow}) g->Delete();
        live->meshes.erase(it);
    }
    if (auto it = live->textures.find(serial); it != live->textures.end()) {
        glDeleteTextures(1, &it->second.id);
        live->textures.erase(it);
    }
}

void GlBackend::GpuGeometry::Delete() {
    // The reset below clears the ids, so deleting twice does nothing the second time.
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    *this = GpuGeometry{};
}

namespace {

// Makes the geometry's vertex array on first use (its element buffer binding is part of it) and binds it
// with its vertex buffer for an upload. Instance attributes 4 to `lastInstanceAttribute` step per instance.
bool BindForUpload(GLuint& vao, GLuint& vertexBuffer, GLuint& indexBuffer, GLuint lastInstanceAttribute) {
    // The result tells the caller to describe the per-vertex attributes, which the vertex array
    // then remembers.
    const bool made = !vao;
    if (made) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
    }
    glBindVertexArray(vao);
    // Unlike the element buffer, the array buffer binding is not part of the vertex array, so it
    // is set on each call.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (made) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // Only enabled here: the pointers depend on the batch and are set by BindInstances for
        // each draw.
        for (GLuint a = 4; a <= lastInstanceAttribute; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    return made;
}

} // namespace

// A flat mesh can have two uploads, with and without texture coordinates, each refreshed on its
// own when its version falls behind. Smooth meshes share the `textured` one for both uses, which
// avoids a second copy.
GlBackend::GpuGeometry& GlBackend::SurfaceFor(const Mesh& mesh, bool withUvs) {
    GpuMesh& gpu = meshes[mesh.gpuSerial()];
    // A smooth mesh goes as it is either way.
    GpuGeometry& g = withUvs || mesh.smoothShading() ? gpu.textured : gpu.plain;
    if (g.version == mesh.gpuVersion()) return g;
    if (BindForUpload(g.vao, g.vertexBuffer, g.indexBuffer, kLastMeshInstanceAttribute)) {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised, so the bytes 0 to 255 reach the shader as 0.0 to 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    }
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    BuildMeshVertices(mesh, vertices, indices, withUvs);
    g.Upload(vertices, indices, mesh.gpuVersion());
    return g;
}

// Shadows need only positions, so they get a smaller upload of their own with its own version, and
// just the three model rows per instance.
GlBackend::GpuGeometry& GlBackend::ShadowFor(const Mesh& mesh) {
    GpuGeometry& g = meshes[mesh.gpuSerial()].shadow;
    if (g.version == mesh.gpuVersion()) return g;
    if (BindForUpload(g.vao, g.vertexBuffer, g.indexBuffer, kLastShadowInstanceAttribute)) {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    }
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    BuildShadowVertices(mesh, positions, indices);
    g.Upload(positions, indices, mesh.gpuVersion());
    return g;
}

// An up-to-date texture is returned without being bound, so callers must bind the result
// themselves. An upload binds it to the active texture unit, which both callers set to unit 0
// beforehand.
GLuint GlBackend::TextureFor(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return whiteTexture;
    GpuTexture& gpu = textures[texture->gpuSerial()];
    if (gpu.version == texture->gpuVersion()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    const bool linear = texture->filterMode() == FilterMode::Bilinear;
    // A 1x1 texture has no smaller levels to build.
    const bool mips = texture->mipmaps() && (texture->width() > 1 || texture->height() > 1);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    // The mipmap filters are chosen only when the levels exist, as sampling missing ones would
    // make the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                         : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->gpuVersion();
    return gpu.id;
}

// Returns at once while the size stays the same. On a change the storage is reallocated under the
// same names, and the framebuffer is left bound.
void GlBackend::EnsureTarget(int width, int height) {
    if (framebuffer && width == targetWidth && height == targetHeight) return;
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthStencilBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencilBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("render: the frame buffer is incomplete at " + std::to_string(width) + "x" +
                        std::to_string(height));
    // Stored even if the framebuffer is incomplete, so the same size is neither set up nor logged
    // again every frame.
    targetWidth = width;
    targetHeight = height;
}

// Instance attributes 4-6 are the model matrix's rows, 7 the colour and 8 the additive colour.
void GlBackend::BindInstances(uint32_t firstInstance, GLuint lastAttribute) {
    // GL 3.3 has no draw call with a first instance, so the pointers are moved instead: instance 3
    // starts at byte 3 * 80 = 240.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint r = 0; r < 3; ++r)
        glVertexAttribPointer(
            4 + r, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<void*>(base + offsetof(InstanceData, modelRows) + r * sizeof(glm::vec4)));
    // The shadow vertex arrays enable only attributes 4 to 6.
    if (lastAttribute < 8) return;
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, colorAdd)));
}

// One instanced draw of a batch.
void GlBackend::Submit(const DrawBatch& b, const GpuGeometry& geometry, GLuint lastInstanceAttribute) {
    // A mirroring transform reverses the winding of the triangles; swapping the front face makes
    // culling still remove the far sides.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(geometry.vao);
    // An attribute pointer takes the buffer bound at the moment it is set, so this must come
    // before BindInstances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    BindInstances(b.firstInstance, lastInstanceAttribute);
    glDrawElementsInstanced(GL_TRIANGLES, geometry.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
}

// Draws the opaque batches, the sky, the ground shadows and the transparent batches, in that
// order. The opaque pass fills the depth buffer and stencil marks that the later passes test
// against.
void GlBackend::DrawScene(const SceneFrame& scene, RenderStats& stats) {
    const RenderSettings& settings = RenderSettings::Get();
    const glm::mat4 viewProjection = scene.projection * scene.view;

    // Holds the instances of every pass, so it is uploaded once, before the first Submit; each
    // batch picks its range by `firstInstance`.
    instanceBuffer = instanceStream.Upload(GL_ARRAY_BUFFER, scene.instances.data(),
                                           scene.instances.size() * sizeof(InstanceData));

    // Opaque pass. Shadow receivers mark the stencil so ground shadows land only on them, once per pixel.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // The mark is written only where the depth test passes, so the nearest surface decides whether
    // a pixel takes shadows.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // The mesh program variants share their uniforms; the draw loops switch between them.
    for (Program& p : meshPrograms) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Negated because `sunDirection` points the way the light travels, while the shader is
        // given the direction towards the sun.
        SetVec3(p["uToSun"], -scene.sunDirection);
        SetVec3(p["uSunColor"], scene.sunColor);
        SetVec3(p["uAmbientSky"], settings.ambientSky);
        SetVec3(p["uAmbientGround"], settings.ambientGround);
        glUniform1i(p["uBaseMap"], 0);
        glUniform1f(p["uOpaque"], 1.0f);
    }
    glActiveTexture(GL_TEXTURE0);
    // Remembers the bound mesh program to skip needless switches. It holds only as long as nothing
    // else calls glUseProgram.
    Program* current = nullptr;
    auto drawBatch = [&](const DrawBatch& b) {
        // A missing or 1x1 texture is one constant colour, passed as a uniform, so the draw needs
        // neither texture coordinates nor a texture lookup.
        const bool solid = !b.texture || (b.texture->width() == 1 && b.texture->height() == 1);
        const GpuGeometry& surface = SurfaceFor(*b.mesh, !solid);
        // Uses the same `solid` test as the geometry above, so a textured program is always given
        // vertices built with texture coordinates.
        Program* program = &meshPrograms[MeshVariant(b.mesh->smoothShading(), !solid, b.lit)];
        if (program != current) {
            glUseProgram(program->id);
            current = program;
        }
        if (solid) {
            const glm::vec4 texel =
                b.texture ? glm::vec4(b.texture->GetPixel(0, 0)) / 255.0f : glm::vec4(1.0f);
            // glUniform calls act on the program in use, so this has to follow the switch.
            glUniform4fv((*program)["uSolid"], 1, glm::value_ptr(texel));
        } else {
            glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        }
        Submit(b, surface, kLastMeshInstanceAttribute);
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.instanceCount);
        // A mesh with 36 indices drawn 10 times counts as 36 / 3 * 10 = 120 triangles.
        stats.triangles += surface.indexCount / 3 * static_cast<int>(b.instanceCount);
    };
    for (const DrawBatch& b : scene.opaque) {
        // These batches stay in the opaque list only for the shadow loop further down.
        if (b.shadowOnly) continue;
        // Surfaces that take no shadows write 0 rather than nothing, which clears the mark of a
        // receiver drawn earlier behind them.
        glStencilFunc(GL_ALWAYS, b.receiveShadows ? 0x80 : 0x00, 0xFF);
        drawBatch(b);
    }
    // Software GL rasterises only what has been flushed: its threads draw the opaque pass while this one
    // shades and bins the shadows, instead of all of it after the frame is submitted.
    if (!scene.opaque.empty()) glFlush();

    // Sky where nothing was drawn: at the far plane, so covered pixels are rejected by the depth test.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The cleared depth equals the far plane the sky lies on, so GL_LESS would reject the sky
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    // Keeps the receivers' marks unchanged for the shadow pass.
    glDisable(GL_STENCIL_TEST);
    if (scene.clearFlags == CameraClearFlags::Sky) {
        glUseProgram(skyProgram.id);
        const glm::mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(skyProgram["uInverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverse));
        SetVec3(skyProgram["uCameraPosition"], scene.cameraPosition);
        SetVec3(skyProgram["uTop"], glm::vec3(settings.skyTop));
        SetVec3(skyProgram["uHorizon"], glm::vec3(settings.skyHorizon));
        SetVec3(skyProgram["uBelow"], glm::vec3(settings.skyBelow));
        glBindVertexArray(emptyVao);
        // No attribute is enabled, so the vertex shader has to produce the three corners itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // Ground shadows: each caster flattened onto y = 0 along the sun, darkening receivers once.
    if (scene.sunDirection.y < -0.05f && settings.shadowStrength > 0.0f) {
        glUseProgram(shadowProgram.id);
        // Along the sun down to the plane y = shadowHeight: x and z move by the height over the sun's slope.
        glm::mat4 flatten(1.0f);
        // This column is multiplied by a point's height: a sun direction of (0.5, -1, 0) gives an
        // x factor of 0.5, so a point 2 units up lands 1 unit further along x. The enclosing test
        // keeps y below -0.05, so the divisions stay away from zero.
        flatten[1] = glm::vec4(-scene.sunDirection.x / scene.sunDirection.y, 0.0f,
                               -scene.sunDirection.z / scene.sunDirection.y, 0.0f);
        flatten[3] = glm::vec4(0.0f, settings.shadowHeight, 0.0f, 1.0f);
        const glm::mat4 shadowViewProjection = viewProjection * flatten;
        glUniformMatrix4fv(shadowProgram["uShadowViewProjection"], 1, GL_FALSE,
                           glm::value_ptr(shadowViewProjection));
        glUniform1f(shadowProgram["uStrength"], settings.shadowStrength);
        // The depth test is still as set for the sky, without writes, so objects in front of the
        // ground hide the shadow.
        glEnable(GL_STENCIL_TEST);
        // The first shadow on a receiver raises its mark from 0x80 to 0x81, so further ones fail
        // the test there. Overlapping casters therefore do not darken a pixel twice.
        glStencilFunc(GL_EQUAL, 0x80, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glEnable(GL_BLEND);
        // The alpha factors keep the alpha already in the target, so only the colour is darkened.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Faces turned to the sun keep their winding when flattened and, for closed meshes, cover the whole
        // shadow; the ones turned away come out reversed and are culled before they cost any setup.
        glEnable(GL_CULL_FACE);
        // Both count instances, not batches, to find the batch that crosses the middle. With
        // batches of 3, 4 and 3 the flush follows the second, as 3 * 2 < 10 and 7 * 2 >= 10. This
        // holds for one batch at most, because `cast` only grows.
        uint32_t casters = 0, cast = 0;
        for (const DrawBatch& b : scene.opaque) casters += b.castShadows ? b.instanceCount : 0;
        for (const DrawBatch& b : scene.opaque) {
            if (!b.castShadows) continue;
            // The caster may use a different mesh than the visible surface, but it shares the
            // batch's instances.
            Submit(b, ShadowFor(*b.shadowMesh), kLastShadowInstanceAttribute);
            // Only the draw call is counted; the instance and triangle totals leave the shadows
            // out.
            ++stats.drawCalls;
            // Halfway, the first half goes to the rasteriser too: only the rest is left when the frame ends.
            // (More flushes cost more than they save: each waits for a free scene in the driver.)
            const bool halfway = cast * 2 < casters && (cast + b.instanceCount) * 2 >= casters;
            cast += b.instanceCount;
            if (halfway) glFlush();
        }
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
    }

    // Transparent pass, far to near, without depth writes.
    if (!scene.transparent.empty()) {
        // Uniform values belong to a program, so each variant has to be told separately.
        for (Program& p : meshPrograms) {
            glUseProgram(p.id);
            glUniform1f(p["uOpaque"], 0.0f);
        }
        // The sky and shadow passes, and the loop above, have switched programs since. With the
        // old pointer, the first batch could skip glUseProgram and draw with the wrong one.
        current = nullptr;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glEnable(GL_CULL_FACE);
        // Undoes the sky's GL_LEQUAL. Depth writes are still off from there too, so transparent
        // surfaces do not hide one another.
        glDepthFunc(GL_LESS);
        for (const DrawBatch& b : scene.transparent) drawBatch(b);
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

void GlBackend::DrawLayer(const Geometry2D& layer, int width, int height, RenderStats& stats) {
    if (layer.indices.empty()) return;
    // Bound before the uploads, or the index buffer would be attached to whichever vertex array
    // was bound last.
    glBindVertexArray(layerVao);
    layerVertexStream.Upload(GL_ARRAY_BUFFER, layer.vertices.data(),
                             layer.vertices.size() * sizeof(Vertex2D));
    // Set again for every layer because Upload has just switched to another buffer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, greyscale)));
    // The element buffer binding belongs to the bound vertex array.
    layerIndexStream.Upload(GL_ELEMENT_ARRAY_BUFFER, layer.indices.data(),
                            layer.indices.size() * sizeof(uint32_t));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // The alpha factors add up coverage: 0.5 drawn over 0.5 gives 0.75, and an opaque target stays
    // at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(layerProgram.id);
    glUniform2f(layerProgram["uScreenSize"], static_cast<float>(width), static_cast<float>(height));
    glUniform1i(layerProgram["uTexture"], 0);
    glActiveTexture(GL_TEXTURE0);
    // The batches keep the order of the layer, since with blending and no depth test later ones
    // must cover earlier ones.
    for (const auto& batch : layer.batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes take whole pixels, so the casts drop the fraction: 10.7 becomes 10.
            // Like the 2D layer, they count from the bottom left.
            glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(batch.clip.y),
                      static_cast<GLsizei>(batch.clip.width), static_cast<GLsizei>(batch.clip.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        // The start is given in bytes, so index 6 becomes offset 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.batches2D;
    }
    // The scissor test would also cut off the copy to the window that may follow.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void GlBackend::Draw(const SceneFrame& scene, const Geometry2D& layer2D, int width, int height,
                     RenderStats& stats) {
    // Sizes below 1, as for an empty window, are raised so that the target's attachments are never
    // empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so both are opened before it; otherwise
    // parts of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const glm::vec4 bg = scene.clearFlags == CameraClearFlags::SolidColor ? scene.background
                                                                          : RenderSettings::Get().skyHorizon;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (scene.hasCamera) DrawScene(scene, stats);
    DrawLayer(layer2D, width, height, stats);
    // The frame is always drawn off-screen, so ReadPixels works with or without a window.
    // Framebuffer 0 is the window's own.
    if (present) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    frameDrawn = true;
    // Only the first error is logged, so a fault that repeats every frame does not flood the log.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError) {
        reportedError = true;
        Debug::LogError("render: GL error " + std::to_string(e) + " during a frame");
    }
}

// Returns false and leaves `out` untouched until a frame has been drawn. The rows come bottom
// first, as GL stores them, and the call waits for pending drawing to finish.
bool GlBackend::ReadPixels(PixelBuffer& out) {
    if (!frameDrawn) return false;
    out.width = targetWidth;
    out.height = targetHeight;
    out.rgba.resize(static_cast<size_t>(targetWidth) * static_cast<size_t>(targetHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

// Blocks until all commands issued so far are complete, unlike glFlush in DrawScene, which only
// sends them on their way.
void GlBackend::Finish() {
    glFinish();
}

} // namespace engine
