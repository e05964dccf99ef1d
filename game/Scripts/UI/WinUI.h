#pragma once
#include "Scripts/UI/MatchEndUI.h"

// The victory screen of a campaign match: a first clear unlocks and selects the next stage, then the
// reward goes into the purse of the stage that is current afterwards.
class WinUI : public MatchEndUI {
public:
    void Init(GameManager& gameManager);
};
