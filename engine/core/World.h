#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Owns every game object and runs their lifecycle: the start and update passes of a frame,
// and the destruction of what was destroyed during it.
class World {
public:
    static World& Get();

    static constexpr int PersistentScene = -1;

    // Frame passes, called by the app's loop in this order.
    void RunStartPass();
    void RunUpdatePass();
    void EndFrame();

    // While a batch is open, new objects and components get no lifecycle calls; closing the batch
    // with SyncTree(root) brings each of them to its state (Awake, OnEnable) in tree order.
    void BeginBatch() { ++batchDepth; }
    void EndBatch() { --batchDepth; }
    bool InBatch() const { return batchDepth > 0; }
    void SyncTree(GameObject& root);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (object->destroyed() || (!includeInactive && !object->activeInHierarchy())) continue;
            if (auto* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : objects) {
            if (object->destroyed() || (!includeInactive && !object->activeInHierarchy())) continue;
            object->GetComponents(out);
        }
    }
    // Every live object in creation order.
    std::vector<GameObject*> AllObjects() const;
    std::vector<GameObject*> RootObjects() const;
    GameObject* FindRoot(std::string_view name) const;
    // Finds an object by a path whose first element names a root.
    GameObject* FindByPath(std::string_view path) const;

    int activeScene() const { return currentScene; }
    void SetActiveScene(int scene) { currentScene = scene; }
    // Destroys every root object not kept across loads (and frees them at once).
    void DestroySceneObjects();
    // Destroys everything, including kept objects (tests, shutdown).
    void Clear();

    uint64_t NextStamp() { return ++stamp; }
    size_t ObjectCount() const { return objects.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject* NewObject(std::string name, Transform* parent);
    void OnComponentAdded(Component& component);
    void SyncComponent(Component& component);
    void SyncSubtree(GameObject& object);
    void RefreshHierarchyFlags(GameObject& object, bool parentActive);
    void DestroyObject(GameObject& object);
    void Flush();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updateList;
    std::vector<Component*> pendingUpdate;
    std::vector<Component*> startList;
    std::vector<Component*> startScratch;
    // The start list holds only dormant components since the last pass (so that pass would start nothing):
    // a pool of never-enabled parts costs nothing per frame.
    bool startWork = false;
    bool hasDestroyed = false;
    int batchDepth = 0;
    int currentScene = 0;
    uint64_t stamp = 0;
    uint64_t nextSerial = 1;
};

} // namespace engine
