#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/text/Enum.h"

class Ability;
class EntityController;
class GameManager;
namespace engine {
class Collider;
class GameObject;
} // namespace engine

enum class HitboxShape : int32_t { Box = 0, Sphere = 1 };
ENGINE_ENUM_NAMES(HitboxShape, {HitboxShape::Box, "Box"}, {HitboxShape::Sphere, "Sphere"})

// The root component of an ability-instance template (projectile, strike, area). Pooled: Init starts a
// flight, deactivation ends it and hands the object back to the pool.
class AbilityBehaviour : public engine::Component {
public:
    static constexpr int ExecutionOrder = 300;

    engine::Ref<EntityController> owner;
    std::shared_ptr<Ability> ability;
    engine::Ref<EntityController> originalTarget;
    glm::vec3 originalPos{0.0f};
    glm::vec3 originalTargetPos{0.0f};

private:
    std::array<engine::Collider*, 10> cols{}; // overlap results, reused every frame

public:
    engine::Ref<GameManager> gameManager;
    bool isStucking = false;
    HitboxShape hitboxShape = HitboxShape::Box;
    glm::vec3 halfExtent{0.5f};
    glm::vec3 originalOffset{0.0f};

    template <class V>
    void Reflect(V& v) {
        v("hitboxShape", hitboxShape);
        v("halfExtent", halfExtent);
        v("originalOffset", originalOffset);
    }

    void Init(std::shared_ptr<Ability> ability, EntityController* owner, EntityController* originalTarget,
              GameManager* gameManager);
    void Update() override;
    void OnDisable() override;

private:
    void TryHitTarget(EntityController& entity);
    void TryHitTarget(engine::GameObject& hit);
};
