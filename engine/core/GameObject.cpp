/*
 * Builds scene nodes and attaches their components, leaving creation, destruction and the refresh
 * of activity flags to the World singleton. Components made by template or by factory both pass
 * through Attach. Scene membership is stored on the root of a tree, so code that reads or changes
 * it climbs there first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (object && !object->destroyed()) World::Get().DestroyObject(*object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->ownTransform.root();
    // Marking the root means that a call on a child keeps the whole tree, siblings included.
    root->gameObject()->sceneIndex = World::PersistentScene;
}

int GameObject::scene() const {
    const Transform* t = &ownTransform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->sceneIndex;
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value || destroyed()) return;
    isActiveSelf = value;
    const Transform* parent = ownTransform.parent();
    World::Get().RefreshHierarchyFlags(*this, parent ? parent->gameObject()->activeInHierarchy() : true);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    auto component = type.create();
    Component* raw = component.get();
    Attach(std::move(component), type);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    // Moving the unique_ptr into the list leaves the component at the same address, so this
    // reference stays valid. The world is told last, when owner, type and list entry are in place.
    Component& c = *component;
    c.owner = this;
    c.componentType = &type;
    componentList.push_back(std::move(component));
    World::Get().OnComponentAdded(c);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = ownTransform.parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

} // namespace engine
