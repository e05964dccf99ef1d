/*
 * Keeps one process-wide list of enabled cameras and converts points between the world and the
 * screen. Cameras enter the list when enabled and leave it when disabled or destroyed. World to
 * screen goes through view and projection matrices cached per camera, while the opposite direction
 * works from the field of view and the pose without any matrix inverse.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Never destroyed: cameras of the world may still unlist themselves while statics are torn down.
std::vector<Camera*>& List() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
// A height of zero, as a minimised window may report, gives a square aspect instead of a division
// by zero.
float Aspect(float w, float h) {
    return h > 0.0f ? w / h : 1.0f;
}
} // namespace

Camera* Camera::main() {
    const auto& list = List();
    for (Camera* c : list)
        if (c->isMain) return c;
    return list.empty() ? nullptr : list.front();
}

// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::ActiveCameras() {
    return List();
}

void Camera::OnEnable() {
    if (listed) return;
    listed = true;
    List().push_back(this);
}
void Camera::OnDisable() {
    Unlist();
}
Camera::~Camera() {
    Unlist();
}
// The flag makes this harmless to repeat: a camera disabled and then destroyed is erased once.
// Erasing keeps the others in the order they were enabled, which main() relies on for its choice.
void Camera::Unlist() {
    if (!listed) return;
    listed = false;
    std::erase(List(), this);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = *transform();
    // The pose leaves out scale, so a scaled parent does not distort view depth.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Near stays above zero and far beyond near, because the projection divides by both near and
    // their difference.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float w, float h) const {
    const Transform& t = *transform();
    const glm::vec3 position = t.position();
    const glm::quat q = t.rotation();
    const glm::vec4 rotation(q.x, q.y, q.z, q.w);
    const glm::vec4 lens(fieldOfView, nearClipPlane, farClipPlane, Aspect(w, h));
    // Compares exact values, so a change to any input rebuilds both matrices. The initial all-zero
    // rotation equals no unit quaternion, which makes the first call fill the cache.
    if (position != last.position || rotation != last.rotation || lens != last.lens) {
        last.position = position;
        last.rotation = rotation;
        last.lens = lens;
        last.view = worldToCameraMatrix();
        last.projection = projectionMatrix(lens.w);
    }
    const glm::vec4 view = last.view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = last.projection * view;
    // A point in the camera's own plane has w = 0 and lands at the screen centre instead of at
    // infinity. Points behind the camera still get mirrored x and y, so callers must check for a
    // negative z.
    const float invW = clip.w != 0.0f ? 1.0f / clip.w : 0.0f;
    return {(clip.x * invW * 0.5f + 0.5f) * w, (clip.y * invW * 0.5f + 0.5f) * h, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, static_cast<float>(Screen::width()),
                              static_cast<float>(Screen::height()));
}

Ray Camera::ScreenPointToRay(const glm::vec2& p, float w, float h) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = w > 0.0f ? p.x / w * 2.0f - 1.0f : 0.0f;
    const float ny = h > 0.0f ? p.y / h * 2.0f - 1.0f : 0.0f;
    // A point on the plane one unit ahead. With a 60 degree field of view the top edge has ny = 1,
    // so y is about 0.577, which is 30 degrees up.
    const glm::vec3 local(nx * tanHalf * Aspect(w, h), ny * tanHalf, 1.0f);
    const Transform& t = *transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    return ScreenPointToRay(screenPoint, static_cast<float>(Screen::width()),
                            static_cast<float>(Screen::height()));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& p, float w, float h) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = w > 0.0f ? p.x / w * 2.0f - 1.0f : 0.0f;
    const float ny = h > 0.0f ? p.y / h * 2.0f - 1.0f : 0.0f;
    // Scaled by depth and not normalised, since p.z is measured along the forward, not along the
    // ray. That makes this the inverse of WorldToScreenPoint.
    const glm::vec3 local(nx * tanHalf * Aspect(w, h) * p.z, ny * tanHalf * p.z, p.z);
    const Transform& t = *transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return ScreenToWorldPoint(screenPoint, static_cast<float>(Screen::width()),
                              static_cast<float>(Screen::height()));
}

} // namespace engine
