#pragma once
#include "engine/core/Component.h"

// The corner of a screen that holds developer tools (the coin cheat). It hides its object when it first
// comes up unless the game runs with the developer tools on (`lane-battle --dev`).
class DeveloperCorner : public engine::Component {
public:
    static inline bool shown = false;

    void Awake() override;
};
