#pragma once
#include <glm/glm.hpp>

namespace engine {

// Scene-wide lighting and sky. A Light component, when one is enabled, overrides the sun's direction
// and colour each frame.
struct RenderSettings {
    glm::vec3 sunDirection{0.0f}; // the way the light travels (normalised); set by Reset
    glm::vec3 sunColor{1.0f, 0.97f, 0.90f};
    float sunIntensity = 0.85f;
    glm::vec3 ambientSky{0.55f, 0.60f, 0.68f};    // ambient on faces looking up
    glm::vec3 ambientGround{0.36f, 0.34f, 0.32f}; // ambient on faces looking down
    glm::vec4 skyTop{0.33f, 0.58f, 0.92f, 1.0f};
    glm::vec4 skyHorizon{0.78f, 0.89f, 0.98f, 1.0f};
    glm::vec4 skyBelow{0.55f, 0.62f, 0.58f, 1.0f}; // under the horizon, where no ground covers
    float shadowStrength = 0.35f;                  // alpha of the ground shadow
    float shadowHeight = 0.01f;                    // shadows lie on the plane y = 0, lifted this much

    static RenderSettings& Get();
    // Back to the defaults (the sun from Euler (50, -30, 0)).
    static void Reset();
};

} // namespace engine
