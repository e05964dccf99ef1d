#pragma once
#include "engine/core/Component.h"

// The root component of an ability-instance template (projectile, strike, area).
class AbilityBehaviour : public engine::Component {
public:
    template <class V>
    void Reflect(V&) {}
};
