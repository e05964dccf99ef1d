/*
 * Holds the one shared RenderSettings: Get computes the sun direction on first use, and Reset
 * assigns over the same object, so references to it stay valid.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Transform.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings = [] {
        RenderSettings s;
        s.sunDirection = EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1);
        return s;
    }();
    return settings;
}

void RenderSettings::Reset() {
    RenderSettings fresh;
    fresh.sunDirection = EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1);
    Get() = fresh;
}

} // namespace engine
