#pragma once
#include "engine/core/Component.h"

// Ends an ability instance a fixed time (scaled) after it was released. For instances whose ability gives
// them no end of their own, such as a standing area that only ends on contact and lands where nothing it
// may hit stands: without it such an instance would stay until the map is reset.
class AbilityLifetime : public engine::Component {
public:
    float lifetime = 1.0f; // seconds

    template <class V>
    void Reflect(V& v) {
        v("lifetime", lifetime);
    }

    void OnEnable() override { elapsed = 0.0f; }
    void Update() override;

private:
    float elapsed = 0.0f;
};
