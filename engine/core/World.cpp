/*
 * Builds objects and components, keeps callbacks in step with their active and enabled flags, and
 * frees what was destroyed. A new component waits in startList, and in pendingUpdate if its type
 * has an update; RunStartPass starts it once enabled, and RunUpdatePass merges it into the ordered
 * updateList. DestroyObject runs the last callbacks and only marks; Flush frees the memory.
 * Callbacks may re-enter this code, so flags are set before the callback they guard.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
World& World::Get() {
    static World world;
    return world;
}

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->serial = nextSerial++;
    raw->sceneIndex = currentScene;
    objects.push_back(std::move(object));
    if (parent) {
        raw->ownTransform.parentTransform = parent;
        parent->childList.push_back(&raw->ownTransform);
        raw->isActiveInHierarchy = parent->gameObject()->activeInHierarchy();
    } else {
        raw->isActiveInHierarchy = true;
    }
    return raw;
}

void World::OnComponentAdded(Component& component) {
    component.serial = nextSerial++;
    if (component.type().hasUpdate) pendingUpdate.push_back(&component);
    startList.push_back(&component);
    startWork = true;
    if (!InBatch()) SyncComponent(component);
}

void World::SyncComponent(Component& c) {
    GameObject& object = *c.owner;
    if (!c.destroyed && object.isActiveInHierarchy && !c.awoken) {
        // Set before the call, so a nested sync from inside Awake does not run it twice.
        c.awoken = true;
        c.Awake();
    }
    // Read after Awake, which may have disabled or destroyed the component; OnEnable is then
    // skipped.
    const bool want = !c.destroyed && object.isActiveInHierarchy && c.isEnabled;
    if (want && !c.enabledState) {
        // RunStartPass parked this component; unless startWork is set, the next pass may return
        // early and leave Start uncalled.
        if (c.dormant) {
            c.dormant = false;
            startWork = true;
        }
        c.enabledState = true;
        c.enableStamp = NextStamp();
        c.OnEnable();
    } else if (!want && c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
    }
    // Turning off isEnabled alone leaves the routines running; an inactive object or a destroyed
    // component stops them.
    if (!object.isActiveInHierarchy || c.destroyed) RoutineScheduler::Get().StopAll(&c);
}

void World::SyncSubtree(GameObject& object) {
    // Callbacks may change the tree: walk by index and re-read sizes every step.
    for (size_t i = 0; i < object.componentList.size(); ++i) SyncComponent(*object.componentList[i]);
    for (size_t i = 0; i < object.ownTransform.childList.size(); ++i) {
        GameObject* child = object.ownTransform.childList[i]->owner;
        if (!child->destroyed()) SyncSubtree(*child);
    }
}

void World::SyncTree(GameObject& root) {
    SyncSubtree(root);
}

// Flags are settled for the whole subtree before the first callback, so OnEnable or OnDisable does
// not see a half-updated tree. Under an inactive parent, a child whose own flag is true still ends
// up inactive.
void World::RefreshHierarchyFlags(GameObject& object, bool parentActive) {
    struct Walk {
        static void Flags(GameObject& o, bool parentActive) {
            o.isActiveInHierarchy = parentActive && o.isActiveSelf;
            for (Transform* child : o.ownTransform.childList) Flags(*child->owner, o.isActiveInHierarchy);
        }
    };
    Walk::Flags(object, parentActive);
    if (!InBatch()) SyncSubtree(object);
}

void World::DestroyObject(GameObject& object) {
    // Disable, then destroy, the whole subtree, children after their parent.
    struct Walk {
        static void Collect(GameObject& o, std::vector<GameObject*>& out) {
            out.push_back(&o);
            for (Transform* child : o.ownTransform.childList) Collect(*child->owner, out);
        }
    };
    std::vector<GameObject*> doomed;
    Walk::Collect(object, doomed);
    // The whole subtree is marked before any callback runs, so an OnDisable here finds the other
    // doomed objects already dead.
    for (GameObject* o : doomed) {
        o->life->alive = false;
        o->isActiveInHierarchy = false;
        o->ownTransform.NoteDestroyed();
    }
    for (GameObject* o : doomed) {
        for (size_t i = 0; i < o->componentList.size(); ++i) {
            Component& c = *o->componentList[i];
            if (c.destroyed) continue;
            if (c.enabledState) {
                c.enabledState = false;
                c.OnDisable();
            }
            c.destroyed = true;
            c.life->alive = false;
            RoutineScheduler::Get().StopAll(&c);
            // A component that was never active has had no Awake, so it gets no OnDestroy either.
            if (c.awoken) c.OnDestroy();
        }
    }
    object.ownTransform.DetachFromParent();
    // Freeing waits for Flush, as a running pass may still hold pointers to these components.
    hasDestroyed = true;
}

void World::RunStartPass() {
    if (!startWork) return;
    startWork = false;
    startScratch.clear();
    // Swapped out so that Start may add components: they land in the emptied startList, set
    // startWork again and wait for the next pass.
    std::swap(startScratch, startList);
    for (size_t i = 0; i < startScratch.size(); ++i) {
        Component* c = startScratch[i];
        if (c->destroyed || c->started) continue;
        if (!c->enabledState) {
            startList.push_back(c); // not active yet: start when it first runs
            c->dormant = true;
            continue;
        }
        c->started = true;
        c->Start();
    }
    startScratch.clear();
}

void World::RunUpdatePass() {
    auto UpdatesBefore = [](const Component* a, const Component* b) {
        const int oa = a->type().executionOrder, ob = b->type().executionOrder;
        return oa != ob ? oa < ob : a->serial < b->serial;
    };
    if (!pendingUpdate.empty()) {
        // Only the newcomers are sorted; updateList is already in order, since erasing in Flush
        // keeps it, and one merge joins the two. Order -5 runs before 0, and at equal order serial
        // 3 before 8.
        std::sort(pendingUpdate.begin(), pendingUpdate.end(), UpdatesBefore);
        const auto middle = static_cast<std::ptrdiff_t>(updateList.size());
        updateList.insert(updateList.end(), pendingUpdate.begin(), pendingUpdate.end());
        std::inplace_merge(updateList.begin(), updateList.begin() + middle, updateList.end(), UpdatesBefore);
        pendingUpdate.clear();
    }
    // Marks the start of the pass: with stamp at 7, a component enabled by some Update gets 8 and
    // is skipped until the next pass.
    const uint64_t passStamp = stamp;
    const size_t count = updateList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (c->destroyed || !c->enabledState || !c->started || c->enableStamp > passStamp) continue;
        c->Update();
    }
}

void World::EndFrame() {
    if (hasDestroyed) Flush();
}

void World::Flush() {
    hasDestroyed = false;
    auto dead = [](const Component* c) { return c->destroyed; };
    // These lists hold raw pointers, so dead components must leave them before their objects are
    // freed.
    std::erase_if(updateList, dead);
    std::erase_if(pendingUpdate, dead);
    std::erase_if(startList, dead);
    // Free destroyed objects; keep the rest in creation order.
    std::vector<std::unique_ptr<GameObject>> graveyard;
    auto keep = std::stable_partition(objects.begin(), objects.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return !o->destroyed(); });
    std::move(keep, objects.end(), std::back_inserter(graveyard));
    objects.erase(keep, objects.end());
    graveyard.clear();
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (const auto& object : objects)
        if (!object->destroyed()) out.push_back(object.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& object : objects)
        if (!object->destroyed() && !object->ownTransform.parent()) out.push_back(object.get());
    return out;
}

GameObject* World::FindRoot(std::string_view name) const {
    for (const auto& object : objects)
        if (!object->destroyed() && !object->ownTransform.parent() && object->name == name)
            return object.get();
    return nullptr;
}

// For "a/b/c" the root is "a" and "b/c" is searched below it; without a slash the whole path is
// the root name. If roots share a name, only the oldest is tried.
GameObject* World::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    Transform* found = root->transform().Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

void World::DestroySceneObjects() {
    for (GameObject* root : RootObjects())
        if (root->sceneIndex != PersistentScene) DestroyObject(*root);
    Flush();
}

void World::Clear() {
    for (GameObject* root : RootObjects()) DestroyObject(*root);
    Flush();
    // An OnDestroy may have created objects that outlive the Flush; the pointers to their
    // components go before the objects do.
    updateList.clear();
    pendingUpdate.clear();
    startList.clear();
    objects.clear();
}

} // namespace engine
