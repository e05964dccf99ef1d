#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EntityController;

// On each collider part of a unit, base or resource node: the unit the part belongs to.
class EntityPart : public engine::Component {
public:
    engine::Ref<EntityController> entity;

    template <class V>
    void Reflect(V& v) {
        v("entity", entity);
    }
};
