#include "engine/render/SceneFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

struct BatchKey {
    const Mesh* mesh;
    const Texture* texture;
    uint8_t flags;
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        const size_t a = std::hash<const void*>()(k.mesh), b = std::hash<const void*>()(k.texture);
        return a ^ (b * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.flags) << 1);
    }
};

// Planes of the view volume from a view-projection matrix (inside: dot(plane, p) >= 0).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool SphereVisible(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// World matrices of the frame. Parts of one unit share their parents, so each parent's matrix is worked
// out once a frame rather than once per part (the transforms don't move while the frame is collected).
// The product is the same as Transform::localToWorldMatrix's, term by term.
class WorldMatrices {
public:
    void NewFrame() {
        if (++frame == 0) {
            for (Entry& e : entries) e = Entry{};
            frame = 1;
        }
    }
    glm::mat4 Of(const Transform& t) {
        const Transform* parent = t.parent();
        return parent ? Parent(*parent) * Local(t) : Local(t);
    }

private:
    static glm::mat4 Local(const Transform& t) {
        const glm::mat3 r = glm::mat3_cast(t.localRotation());
        const glm::vec3& s = t.localScale();
        return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f),
                         glm::vec4(r[2] * s.z, 0.0f), glm::vec4(t.localPosition(), 1.0f));
    }
    const glm::mat4& Parent(const Transform& t) {
        Entry& e = entries[(reinterpret_cast<uintptr_t>(&t) >> 4) % kSize];
        if (e.transform != &t || e.frame != frame) {
            e.world = Of(t); // may reuse this slot for an ancestor first; written last, so it ends up ours
            e.transform = &t;
            e.frame = frame;
        }
        return e.world;
    }
    static constexpr size_t kSize = 1024;
    struct Entry {
        const Transform* transform = nullptr;
        uint32_t frame = 0;
        glm::mat4 world{1.0f};
    };
    std::vector<Entry> entries = std::vector<Entry>(kSize);
    uint32_t frame = 0;
};

struct Scratch {
    WorldMatrices worlds;
    std::unordered_map<BatchKey, uint32_t, BatchKeyHash> index;
    // Instances of each opaque batch, in the order the batches were made; kept across frames, so their
    // storage is reused.
    std::vector<std::vector<InstanceData>> batchInstances;
    std::vector<InstanceData> transparentInstances;
    std::vector<uint32_t> order;
    std::vector<DrawBatch> sorted;
};

} // namespace

void SceneFrame::Build(const Camera* camera, int width, int height, SceneFrame& out) {
    static Scratch scratch;
    out.instances.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.renderers = 0;
    out.culled = 0;
    const RenderSettings& settings = RenderSettings::Get();
    out.sunDirection = glm::normalize(settings.sunDirection);
    out.sunColor = settings.sunColor * settings.sunIntensity;
    if (const Light* light = Light::Active()) {
        out.sunDirection = light->transform()->forward();
        out.sunColor = glm::vec3(light->color) * light->intensity;
    }
    out.hasCamera = camera != nullptr;
    if (!camera) {
        out.clearFlags = CameraClearFlags::SolidColor;
        out.background = {0, 0, 0, 1};
        return;
    }
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    out.view = camera->worldToCameraMatrix();
    out.projection = camera->projectionMatrix(aspect);
    out.cameraPosition = camera->transform()->position();
    out.clearFlags = camera->clearFlags;
    out.background = camera->backgroundColor;
    const Frustum frustum(out.projection * out.view);
    // Pixels per world unit at depth 1, for picking mesh detail by size on screen.
    const float pixelsAtUnitDepth =
        static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const glm::vec4 viewDepthRow(out.view[0][2], out.view[1][2], out.view[2][2], out.view[3][2]);
    // A caster out of view still draws its shadow when the shadow lands in view: its bounding sphere moved
    // along the sun down to the shadow plane, stretched by the sun's slant, is tested instead.
    const float sunDrop = -out.sunDirection.y;
    const bool castsGroundShadows = sunDrop > 0.05f && settings.shadowStrength > 0.0f;

    scratch.worlds.NewFrame();
    scratch.index.clear();
    for (auto& instances : scratch.batchInstances) instances.clear();
    scratch.transparentInstances.clear();
    const std::vector<RenderComponent*>& renderers = RenderComponent::ActiveRenderers();
    const size_t count = renderers.size();
    for (size_t i = 0; i < count; ++i) {
        // Renderers, their objects and materials lie scattered in memory: ask for the next ones early.
        if (i + 8 < count) __builtin_prefetch(renderers[i + 8]);
        if (i + 4 < count) {
            const RenderComponent* ahead = renderers[i + 4];
            const Transform* t = ahead->transform();
            __builtin_prefetch(ahead->gameObject());
            __builtin_prefetch(t);
            __builtin_prefetch(&t->localScale());
            __builtin_prefetch(&ahead->drawMaterial());
        }
        const RenderComponent* r = renderers[i];
        ++out.renderers;
        const Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->triangleCount() == 0 || !camera->Draws(r->gameObject()->layer)) {
            ++out.culled;
            continue;
        }
        const glm::mat4 model = scratch.worlds.Of(*r->transform());
        const Bounds& local = mesh->bounds();
        const glm::vec3 centre(model * glm::vec4(local.center, 1.0f));
        const glm::mat3 basis(model);
        const float scale = std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
        const float radius = glm::length(local.extents) * scale;
        const bool visible = frustum.SphereVisible(centre, radius);
        const bool shadowOnly =
            !visible && castsGroundShadows && r->castShadows && !r->drawMaterial().transparent &&
            frustum.SphereVisible(centre + out.sunDirection * ((centre.y - settings.shadowHeight) / sunDrop),
                                  radius / sunDrop);
        if (!visible && !shadowOnly) {
            ++out.culled;
            continue;
        }
        const Material& material = r->drawMaterial();
        DrawBatch batch;
        batch.shadowMesh = mesh;
        if (!mesh->lods().empty()) {
            // A flattened shadow shows only the outline: it can do with one level less detail.
            const float depth = std::max(glm::dot(viewDepthRow, glm::vec4(centre, 1.0f)), 1e-3f);
            const int lod = mesh->LodFor(radius * pixelsAtUnitDepth / depth);
            batch.shadowMesh = mesh->Version(lod + 1);
            mesh = mesh->Version(lod);
        }
        batch.mesh = mesh;
        batch.mirrored = glm::determinant(basis) < 0.0f;
        batch.texture = material.baseMap();
        batch.lit = material.lit();
        const InstanceData instance{model, material.color(), material.colorAdd()};
        if (material.transparent) {
            batch.castShadows = false;
            batch.receiveShadows = false;
            batch.depth = glm::dot(viewDepthRow, glm::vec4(centre, 1.0f));
            batch.instanceCount = 1;
            batch.firstInstance = static_cast<uint32_t>(scratch.transparentInstances.size());
            scratch.transparentInstances.push_back(instance);
            out.transparent.push_back(batch);
            continue;
        }
        batch.castShadows = r->castShadows;
        batch.receiveShadows = r->receiveShadows;
        batch.shadowOnly = shadowOnly;
        const BatchKey key{mesh, batch.texture,
                           static_cast<uint8_t>((batch.lit ? 1 : 0) | (batch.castShadows ? 2 : 0) |
                                                (batch.receiveShadows ? 4 : 0) | (batch.mirrored ? 8 : 0) |
                                                (batch.shadowOnly ? 16 : 0))};
        auto [it, added] = scratch.index.try_emplace(key, static_cast<uint32_t>(out.opaque.size()));
        if (added) {
            out.opaque.push_back(batch);
            if (scratch.batchInstances.size() < out.opaque.size()) scratch.batchInstances.emplace_back();
        }
        ++out.opaque[it->second].instanceCount;
        scratch.batchInstances[it->second].push_back(instance);
    }

    // Lit batches before unlit ones save program changes; otherwise the order is arbitrary (opaque).
    // Opaque instances contiguous per batch, then one per transparent draw.
    std::vector<uint32_t>& order = scratch.order;
    order.resize(out.opaque.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return out.opaque[a].lit > out.opaque[b].lit; });
    std::vector<DrawBatch>& sorted = scratch.sorted;
    sorted.clear();
    uint32_t next = 0;
    for (uint32_t i : order) {
        sorted.push_back(out.opaque[i]);
        sorted.back().firstInstance = next;
        next += sorted.back().instanceCount;
    }
    out.opaque.swap(sorted);
    const uint32_t opaqueCount = next;
    out.instances.resize(opaqueCount + scratch.transparentInstances.size());
    for (size_t b = 0; b < order.size(); ++b) {
        const std::vector<InstanceData>& instances = scratch.batchInstances[order[b]];
        std::copy(instances.begin(), instances.end(), out.instances.begin() + out.opaque[b].firstInstance);
    }
    std::copy(scratch.transparentInstances.begin(), scratch.transparentInstances.end(),
              out.instances.begin() + opaqueCount);
    for (DrawBatch& b : out.transparent) b.firstInstance += opaqueCount;
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.depth > b.depth; });
}

} // namespace engine
