#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"

namespace engine {

// The description of an object tree, read from content/<path>.json. Instantiate builds a fresh copy.
struct Template {
    std::string path; // content path, e.g. "templates/units/unit1"
    std::string file; // file it came from, for messages
    Json root;
};

// Object trees in templates and scenes, nested templates included, are at most this deep: building,
// activating and destroying a tree walk it recursively. Our deepest content is four levels.
inline constexpr int kMaxObjectDepth = 64;

// Loads content/<path>.json as a template (cached). Registered as the loader of Asset<Template>.
std::shared_ptr<Template> LoadTemplate(const std::string& path, std::string& error);

// Builds a fresh object tree from a template. References inside the template point into the new copy,
// asset references are shared. Awake/OnEnable run once the whole tree is built. Returns null (and logs
// a message naming the file, the object path and the field) when the template is bad.
GameObject* Instantiate(const Template& description, Transform* parent = nullptr);
GameObject* Instantiate(const Template& description, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Builds from a parsed description directly (tests, scenes). `file` names the source in messages.
GameObject* InstantiateJson(const Json& description, const std::string& file, Transform* parent = nullptr,
                            std::string* error = nullptr);

// Builds the root objects of a scene; references start with the name of one of these roots.
bool InstantiateSceneRoots(const Json& objects, const std::string& file, std::vector<GameObject*>& roots,
                           std::string& error);

// Copies a live object tree through its reflected fields (the description is dumped, then instantiated).
GameObject* InstantiateCopy(GameObject& original, Transform* parent = nullptr);

// A template whose root carries a component T: instantiating it gives that component.
template <class T>
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(Asset<Template> asset) : asset(std::move(asset)) {}
    static Prefab Load(const std::string& path) { return Prefab(Assets::Load<Template>(path)); }

    explicit operator bool() const { return static_cast<bool>(asset); }
    const std::string& path() const { return asset.path(); }
    const Asset<Template>& templateAsset() const { return asset; }
    Asset<Template>& templateAsset() { return asset; }

    T* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const {
        if (!asset) return nullptr;
        GameObject* object = engine::Instantiate(*asset, position, rotation, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    T* Instantiate(Transform* parent = nullptr) const {
        if (!asset) return nullptr;
        GameObject* object = engine::Instantiate(*asset, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }

private:
    Asset<Template> asset;
};

} // namespace engine
