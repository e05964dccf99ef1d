#pragma once
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EntityController;

// On the object that carries a unit's animator: relays the clips' release events to the unit.
class AnimatorEventReceiver : public engine::Component, public engine::AnimationEventReceiver {
public:
    engine::Ref<EntityController> owner;

    template <class V>
    void Reflect(V& v) {
        v("owner", owner);
    }

    void OnAbilitySpawn(int intParam);
    void OnAnimationEvent(const std::string& function, int parameter) override;
};
