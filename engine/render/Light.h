#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// The directional light (sun): shines along its object's forward. The first enabled one is used.
class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.90f, 1.0f};
    float intensity = 0.85f;

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("intensity", intensity);
    }

    static Light* Active();
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    bool listed = false;
};

} // namespace engine
