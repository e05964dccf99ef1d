#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths, local axes) around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    template <class V>
    void Reflect(V& v) {
        ReflectCollider(v);
        v("size", size);
    }

    ShapeInputs shapeInputs() const override {
        ShapeInputs inputs;
        inputs.center = center;
        inputs.size = size;
        return inputs;
    }

protected:
    geometry::Shape BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                               const glm::vec3& scale) const override;
};

} // namespace engine
