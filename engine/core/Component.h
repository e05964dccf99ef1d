#pragma once
#include <cstdint>

#include "engine/core/ComponentType.h"
#include "engine/core/Liveness.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a game object. The runtime calls the lifecycle hooks:
// Awake on first activation, OnEnable/OnDisable synchronously as activity changes,
// Start once before the first Update, Update each frame while active and enabled.
class Component {
public:
    // Lower runs earlier in the frame's update pass; types override this constant.
    static constexpr int ExecutionOrder = 1000;

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const LifeToken& Life() const { return life; }
    const ComponentType& type() const { return *componentType; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs the routine's first step now; later steps follow its waits. Ends when the object deactivates.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;

    GameObject* owner = nullptr;
    const ComponentType* componentType = nullptr;
    LifeToken life = MakeLifeToken();
    uint64_t serial = 0;      // creation order
    uint64_t enableStamp = 0; // when OnEnable last ran, on the runtime's event counter
    bool isEnabled = true;
    bool awoken = false;
    bool enabledState = false; // OnEnable ran without a matching OnDisable
    bool started = false;
    bool destroyed = false;
    bool dormant = false; // waits in the start list, not enabled when the last start pass looked
};

template <class T>
ComponentType& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static ComponentType type = [] {
        ComponentType t;
        t.name = typeid(T).name();
        t.executionOrder = T::ExecutionOrder;
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        return t;
    }();
    return type;
}

} // namespace engine
