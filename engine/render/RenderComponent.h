#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// What MeshRenderer and SkinnedMeshRenderer share: a material (shared, plus the renderer's own
// instance once it is written to), shadow flags, bounds, and the list the renderer draws from.
// Only renderers that are enabled on objects active in the hierarchy are in that list.
class RenderComponent : public Component {
public:
    bool castShadows = true;
    bool receiveShadows = true;

    ~RenderComponent() override;

    // The renderer's own material instance; the first call clones the shared material, so later writes
    // affect only this renderer.
    Material* material();
    // The shared material (the template's), never changed by writes through material().
    Material* sharedMaterial() const { return sharedMat.get(); }
    const Asset<Material>& sharedMaterialAsset() const { return sharedMat; }
    // Sets the shared material and drops the renderer's own instance.
    void SetSharedMaterial(Asset<Material> material);
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterial(Asset<Material>(material, ""));
    }
    bool hasMaterialInstance() const { return instance != nullptr; }
    // What is drawn: the instance, else the shared material, else the default white material.
    const Material& drawMaterial() const;

    virtual const Mesh* drawMesh() const = 0;
    // Bounds of the mesh in its own space (zero when there is no mesh).
    Bounds localBounds() const;
    // World-space axis-aligned bounds.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects.
    static const std::vector<RenderComponent*>& ActiveRenderers();

protected:
    template <class V>
    void ReflectCommon(V& v) {
        v("material", sharedMat);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
    }

private:
    void Unlist();

    Asset<Material> sharedMat;
    std::shared_ptr<Material> instance;
    int listIndex = -1;
};

// Holds the mesh a MeshRenderer on the same object draws when the renderer names none itself.
class MeshFilter : public Component {
public:
    Asset<Mesh> mesh;
    const Asset<Mesh>& sharedMesh() const { return mesh; }
    template <class V>
    void Reflect(V& v) {
        v("mesh", mesh);
    }
};

// Draws a mesh at its object's world pose.
class MeshRenderer : public RenderComponent {
public:
    Asset<Mesh> mesh; // when empty, the MeshFilter's mesh on the same object

    const Mesh* drawMesh() const override;
    template <class V>
    void Reflect(V& v) {
        v("mesh", mesh);
        ReflectCommon(v);
    }
};

// A body part driven by animation. Parts are rigid: the animation moves the part's own object, and the
// renderer draws its mesh (the rest shape, `sharedMesh`) at that object's world pose.
class SkinnedMeshRenderer : public RenderComponent {
public:
    Asset<Mesh> mesh;
    const Asset<Mesh>& sharedMesh() const { return mesh; }

    const Mesh* drawMesh() const override { return mesh.get(); }
    template <class V>
    void Reflect(V& v) {
        v("mesh", mesh);
        ReflectCommon(v);
    }
};

} // namespace engine
