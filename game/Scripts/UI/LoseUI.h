#pragma once
#include "Scripts/UI/EndScreen.h"

// The defeat screen: the reward goes into the purse of the stage just lost.
class LoseUI : public EndScreen {
public:
    template <class V>
    void Reflect(V& v) {
        EndScreen::Reflect(v);
    }
    void Init(GameManager& gameManager);
};
