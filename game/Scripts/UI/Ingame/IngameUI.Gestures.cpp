// One-finger drags pan the camera rig, two-finger pinches move the camera along its view; both clamped.
#include <glm/glm.hpp>

#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

void IngameUI::UpdateGestures(GameManager& manager) {
    const float dt = engine::Time::deltaTime();
    const int touches = engine::Input::touchCount();
    if (touches == 1) {
        engine::GameObject* rig = manager.camHolder.get();
        if (!rig) return;
        const glm::vec2 d = engine::Input::GetTouch(0).deltaPosition;
        engine::Transform& t = rig->transform();
        // The drag is subtracted, so the rig moves against the finger; screen y acts on world z
        // and the height stays.
        glm::vec3 p = t.position() + glm::vec3(-d.x * sensitivity * dt, 0.0f, -d.y * sensitivity * dt);
        const glm::vec3 home = manager.originalCamPos;
        const auto clamp = [](float value, float lo, float hi) {
            if (value < lo) return lo;
            if (value > hi) return hi;
            return value;
        };
        // The limits are offsets from home: with home.x 10, minPan.x -5 and maxPan.x 5, x stays
        // within 5 to 15.
        p.x = clamp(p.x, home.x + minPan.x, home.x + maxPan.x);
        p.z = clamp(p.z, home.z + minPan.y, home.z + maxPan.y);
        t.SetPosition(p);
        return;
    }
    if (touches == 2) {
        const float dist =
            glm::distance(engine::Input::GetTouch(1).position, engine::Input::GetTouch(0).position);
        // The first frame of a pinch has no earlier distance to compare with, so it only records
        // one.
        if (lastFrameMagtitude != 0.0f)
            if (engine::Camera* camera = manager.cam.get()) {
                engine::Transform& t = *camera->transform();
                t.SetPosition(t.position() + t.forward() * ((dist - lastFrameMagtitude) * sensitivity * dt));
                // The step is taken in world space, but the limit applies to z relative to the
                // camera's parent, so the position is read back in local space.
                glm::vec3 local = t.localPosition();
                if (local.z < 0.0f)
                    local.z = 0.0f;
                else if (local.z > maxZoom)
                    local.z = maxZoom;
                t.SetLocalPosition(local);
            }
        lastFrameMagtitude = dist;
        return;
    }
    // Without this reset, the next pinch would jump by the difference between two unrelated finger
    // distances.
    lastFrameMagtitude = 0.0f;
}
