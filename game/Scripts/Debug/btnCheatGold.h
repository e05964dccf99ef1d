#pragma once
#include "engine/core/Component.h"

// A developer button that sets the current campaign stage's coins to 10000. It expects a Button on its own
// object and registers its click when it starts.
class btnCheatGold : public engine::Component {
public:
    static constexpr float kCheatCoins = 10000.0f;

    void Start() override;
    // The click: finds the match manager among the active objects and sets the current stage's purse.
    static void OnClick();
};
