#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A half-line: origin and unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Sky = 0, SolidColor = 1 };

// Perspective camera looking along its object's forward (+Z), Y up, left-handed. Screen points are in
// pixels with the origin at the bottom-left corner.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool isMain = false;  // tagged as the main camera
    int cullingMask = -1; // layers drawn, one bit per layer

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("isMain", isMain);
        v("cullingMask", cullingMask);
    }

    // The first enabled camera tagged main, else the first enabled one, else null.
    static Camera* main();
    static const std::vector<Camera*>& ActiveCameras();

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    // Pixels from the bottom-left corner; z is the depth along the camera's forward in world units.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the camera position through a screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(const glm::vec2& screenPoint, float screenWidth, float screenHeight) const;
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const {
        return ScreenPointToRay(glm::vec2(screenPoint));
    }
    // The world point at screen (x, y) and depth z along the forward.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint, float screenWidth, float screenHeight) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    bool Draws(int layer) const { return (cullingMask >> (layer & 31)) & 1; }

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    void Unlist();
    bool listed = false;
    // The matrices of the last projection, kept while the pose and the lens stay the same (the health bars
    // of every unit ask every frame).
    struct Projection {
        glm::vec3 position{0.0f};
        glm::vec4 rotation{0.0f}; // x, y, z, w
        glm::vec4 lens{-1.0f};    // field of view, near, far, aspect
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
    };
    mutable Projection last;
};

} // namespace engine
