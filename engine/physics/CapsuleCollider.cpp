/*
 * Builds the world-space capsule from the collider's radius, height and direction, after Awake has
 * replaced an out-of-range direction.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace engine {

void CapsuleCollider::Awake() {
    if (direction < 0 || direction > 2) {
        Debug::LogError("CapsuleCollider on '" + gameObject()->Path() +
                        "': direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction) +
                        "; using 1 (Y)");
        direction = 1;
    }
    Collider::Awake();
}

geometry::Shape CapsuleCollider::BuildShape(const glm::vec3& worldCenter, const glm::quat& rotation,
                                            const glm::vec3& scale) const {
    // direction is a public field and may change after Awake.
    const int axis = (direction >= 0 && direction <= 2) ? direction : 1;
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::fabs(radius) * across;
    const float halfHeight = std::fabs(height) * scale[axis] * 0.5f;
    // Radius 0.5 and height 2 at unit scale give 1 - 0.5 = 0.5; height 0.8 gives -0.1, clamped to
    // 0.
    const float halfLength = std::max(0.0f, halfHeight - r);
    glm::vec3 localAxis(0.0f);
    localAxis[axis] = 1.0f;
    const glm::vec3 offset = rotation * localAxis * halfLength;
    geometry::Shape shape = geometry::Shape::Capsule(worldCenter - offset, worldCenter + offset, r);
    // Capsule() derived center and halfLength from rounded end points. The direct values keep
    // halfLength from varying as the object turns, which would look like a new size.
    shape.center = worldCenter;
    shape.rotation = rotation;
    shape.halfLength = halfLength;
    shape.axis = axis;
    return shape;
}

} // namespace engine
