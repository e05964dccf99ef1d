#pragma once
#include "Scripts/UI/MatchEndUI.h"

// The defeat screen of a campaign match: the reward goes into the purse of the stage just lost.
class LoseUI : public MatchEndUI {
public:
    void Init(GameManager& gameManager);
};
