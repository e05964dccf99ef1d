/*
 * Builds the world-space box from half extents; a negative `size` edge counts by its absolute
 * length.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

geometry::Shape BoxCollider::BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                                        const glm::vec3& scale) const {
    return geometry::Shape::Box(worldCenter, glm::abs(size) * scale * 0.5f, rotation);
}

} // namespace engine
