#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Liveness.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A node of the scene: a name, an own active flag, a layer, a transform and components.
class GameObject {
public:
    // Creates an active object at the root of the active scene (or under parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Destroys the object, its children and their components (OnDisable, OnDestroy); handles read absent at
    // once.
    static void Destroy(GameObject* object);
    // Keeps a root object (and its tree) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    int layer = 0;

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    const LifeToken& Life() const { return life; }
    bool destroyed() const { return !life->alive; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);
    int scene() const;

    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), TypeOf<T>());
        return raw;
    }
    // Adds a component built by a type's factory (used by the template loader).
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : componentList)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed) return typed;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : componentList)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed)
                out.push_back(typed);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !isActiveInHierarchy) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (Transform* child : ownTransform.children())
            if (auto* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !isActiveInHierarchy) return;
        GetComponents(out);
        for (Transform* child : ownTransform.children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &ownTransform; t; t = t->parent())
            if (auto* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // Path from the root, names joined by '/'.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string objectName);
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);

    Transform ownTransform{*this};
    std::vector<std::unique_ptr<Component>> componentList;
    LifeToken life = MakeLifeToken();
    uint64_t serial = 0;
    int sceneIndex = 0; // meaningful on roots
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
};

} // namespace engine
