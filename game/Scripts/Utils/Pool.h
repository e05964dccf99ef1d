#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Template.h"

// A pool is a list of instances that only grows. An entry is free while its own active flag is off (its
// parents do not matter). The lists hold weak handles: pooled objects are never destroyed during a match,
// but a scene change can destroy them, and a destroyed entry is then skipped rather than reused.
class Pool {
public:
    // Takes the first free instance (own active flag off) that `matches` accepts: activates it, then places
    // it at the world pose, then parents it keeping that pose. Null when no free instance matches.
    template <class T, class Match>
    static T* Reuse(std::vector<engine::Ref<T>>& instances, const glm::vec3& position,
                    const glm::quat& rotation, engine::Transform* parent, Match&& matches) {
        for (const engine::Ref<T>& entry : instances) {
            T* instance = entry.get();
            if (!instance || instance->gameObject()->activeSelf() || !matches(*instance)) continue;
            engine::GameObject* object = instance->gameObject();
            object->SetActive(true);
            object->transform().SetPosition(position);
            object->transform().SetRotation(rotation);
            object->transform().SetParent(parent, true);
            return instance;
        }
        return nullptr;
    }

    // Reuses the first free instance (as Reuse), else creates one from the template at the pose under
    // `parent` and appends it. Null only when the template cannot be instantiated (the error is logged).
    template <class T>
    static T* Use(const engine::Prefab<T>& prefab, const glm::vec3& position, const glm::quat& rotation,
                  engine::Transform* parent, std::vector<engine::Ref<T>>& instances) {
        if (T* reused = Reuse(instances, position, rotation, parent, [](const T&) { return true; }))
            return reused;
        T* created = prefab.Instantiate(position, rotation, parent);
        if (created) instances.emplace_back(created);
        return created;
    }

    // Frees an instance: deactivates its scene object.
    template <class T>
    static void Recycle(T& instance) {
        instance.gameObject()->SetActive(false);
    }
};
