#pragma once
#include "engine/core/Component.h"

// Decoration: spins its object about its own local X axis.
class RotateOvertime : public engine::Component {
public:
    static constexpr int ExecutionOrder = 800;

    float speed = 0.0f; // degrees per second of scaled time; negative turns the other way

    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
    }

    void Update() override;
};
