/*
 * Builds the world-space sphere: a radius of -0.5 under scale (1, 2, 3) gives 0.5 * 3 = 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

geometry::Shape SphereCollider::BuildShape(const glm::vec3& worldCenter, const glm::quat&,
                                           const glm::vec3& scale) const {
    return geometry::Shape::Sphere(worldCenter, std::fabs(radius) * std::max({scale.x, scale.y, scale.z}));
}

} // namespace engine
