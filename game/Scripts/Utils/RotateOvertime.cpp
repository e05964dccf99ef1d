/*
 * Turns the object every frame by speed times the frame's time.
 */
#include "Scripts/Utils/RotateOvertime.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void RotateOvertime::Update() {
    transform()->Rotate(glm::vec3(1, 0, 0), speed * engine::Time::deltaTime());
}
