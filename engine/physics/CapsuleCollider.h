#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along a local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the whole
// length including both caps; a height below twice the radius gives a sphere. The scale along the axis
// scales the height, the larger of the two other axes the radius.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    template <class V>
    void Reflect(V& v) {
        ReflectCollider(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

    void Awake() override;

    ShapeInputs shapeInputs() const override {
        ShapeInputs inputs;
        inputs.center = center;
        inputs.radius = radius;
        inputs.height = height;
        inputs.direction = direction;
        return inputs;
    }

protected:
    geometry::Shape BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                               const glm::vec3& scale) const override;
};

} // namespace engine
