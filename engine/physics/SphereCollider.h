#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class V>
    void Reflect(V& v) {
        ReflectCollider(v);
        v("radius", radius);
    }

    ShapeInputs shapeInputs() const override {
        ShapeInputs inputs;
        inputs.center = center;
        inputs.radius = radius;
        return inputs;
    }

protected:
    geometry::Shape BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                               const glm::vec3& scale) const override;
};

} // namespace engine
