/*
 * Keeps the list of enabled renderers and works out the material, mesh and bounds they draw with.
 * OnEnable appends a component to the shared list, and OnDisable or destruction takes it out;
 * listIndex holds its slot, or -1 while it is not listed.
 */
#include "engine/render/RenderComponent.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Never destroyed: components of the world may still unlist themselves while statics are torn down.
std::vector<RenderComponent*>& List() {
    static auto* list = new std::vector<RenderComponent*>();
    return *list;
}
} // namespace

RenderComponent::~RenderComponent() {
    Unlist();
}

Material* RenderComponent::material() {
    if (!instance) {
        instance = std::make_shared<Material>(sharedMat ? *sharedMat : *Material::Default());
        instance->name += " (Instance)";
    }
    return instance.get();
}

void RenderComponent::SetSharedMaterial(Asset<Material> material) {
    sharedMat = std::move(material);
    // Without this reset drawMaterial would go on returning the old instance, since it looks there
    // first.
    instance.reset();
}

const Material& RenderComponent::drawMaterial() const {
    if (instance) return *instance;
    if (sharedMat) return *sharedMat;
    return *Material::Default();
}

Bounds RenderComponent::localBounds() const {
    const Mesh* mesh = drawMesh();
    return mesh ? mesh->bounds() : Bounds();
}

Bounds RenderComponent::bounds() const {
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

void RenderComponent::OnEnable() {
    if (listIndex >= 0) return;
    listIndex = static_cast<int>(List().size());
    List().push_back(this);
}

void RenderComponent::OnDisable() {
    Unlist();
}

void RenderComponent::Unlist() {
    if (listIndex < 0) return;
    auto& list = List();
    // The last entry fills the freed slot, so removal needs no search or shifting but changes the
    // order: A, B, C without A is C, B. If this is the last entry it overwrites itself, which is
    // why listIndex becomes -1 only at the end.
    RenderComponent* last = list.back();
    list[static_cast<size_t>(listIndex)] = last;
    last->listIndex = listIndex;
    list.pop_back();
    listIndex = -1;
}

const std::vector<RenderComponent*>& RenderComponent::ActiveRenderers() {
    return List();
}

const Mesh* MeshRenderer::drawMesh() const {
    if (mesh) return mesh.get();
    if (auto* filter = gameObject()->GetComponent<MeshFilter>()) return filter->mesh.get();
    return nullptr;
}

} // namespace engine
