#pragma once
#include "Scripts/UI/EndScreen.h"

// The victory screen: a first clear unlocks and selects the next stage before the reward is paid.
class WinUI : public EndScreen {
public:
    template <class V>
    void Reflect(V& v) {
        EndScreen::Reflect(v);
    }
    void Init(GameManager& gameManager);
};
