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
    // Reuses the first free instance (activated, then placed at the world pose, then parented keeping that
    // pose), else creates one from the template at the pose under `parent` and appends it. Null only when the
    // template cannot be instantiated (the error is logged).
    template <class T>
    static T* Use(const engine::Prefab<T>& prefab, const glm::vec3& position, const glm::quat& rotation,
                  engine::Transform* parent, std::vector<engine::Ref<T>>& instances) {
        for (const engine::Ref<T>& entry : instances) {
            T* instance = entry.get();
            if (!instance || instance->gameObject()->activeSelf()) continue;
            engine::GameObject* object = instance->gameObject();
            object->SetActive(true);
            object->transform().SetPosition(position);
            object->transform().SetRotation(rotation);
            object->transform().SetParent(parent, true);
            return instance;
        }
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
