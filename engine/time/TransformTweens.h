#pragma once
#include "engine/core/Transform.h"
#include "engine/time/Tween.h"

// Value animations of a transform's pose. Each tween ends quietly if the object is destroyed.
namespace engine::TransformTweens {

inline Tween& Move(Transform& t, const glm::vec3& end, float duration) {
    return Tweens::To([&t] { return t.position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, end,
                      duration)
        .SetTarget(t.Life());
}

inline Tween& LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return Tweens::To([&t] { return t.localPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); },
                      end, duration)
        .SetTarget(t.Life());
}

// Moves one axis (0 x, 1 y, 2 z) of the world position; the other axes stay as they are each step.
inline Tween& MoveAxis(Transform& t, int axis, float end, float duration) {
    return Tweens::To([&t, axis] { return t.position()[axis]; },
                      [&t, axis](float v) {
                          glm::vec3 p = t.position();
                          p[axis] = v;
                          t.SetPosition(p);
                      },
                      end, duration)
        .SetTarget(t.Life());
}

inline Tween& LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    return Tweens::To([&t, axis] { return t.localPosition()[axis]; },
                      [&t, axis](float v) {
                          glm::vec3 p = t.localPosition();
                          p[axis] = v;
                          t.SetLocalPosition(p);
                      },
                      end, duration)
        .SetTarget(t.Life());
}

inline Tween& Scale(Transform& t, const glm::vec3& end, float duration) {
    return Tweens::To([&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, end,
                      duration)
        .SetTarget(t.Life());
}

} // namespace engine::TransformTweens
