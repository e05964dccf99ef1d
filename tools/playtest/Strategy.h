#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PlayerInput.h"

// A scripted player's way of playing a match: asked a few times a second what to do, it reads the HUD
// through `PlayerInput` and buys at most one thing per call.
class Strategy {
public:
    virtual ~Strategy() = default;
    virtual void Step(PlayerInput& player) = 0;
    // Buys boosts at the stage select before each campaign battle.
    virtual bool BuysBoosts() const { return false; }
    // Plays the earlier campaign stages first (and their coins buy this stage's boosts).
    virtual bool PlaysCampaignUpTo() const { return false; }
};

// "idle", "spam" (the cheapest fighting card), "only-<unit id>", "mixed" (workers first, then an army of
// every fighting card), "mixed+boosts" (the mixed player going through the campaign, buying boosts),
// "mixed-no-<unit id>" and "mixed+boosts-no-<unit id>" (the same with one fighting card never bought);
// null for an unknown name.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name);
// The plan ("mixed" or "mixed+boosts") with each fighting card of its army left out in turn.
std::vector<std::string> LeaveOneOutStrategies(const std::string& plan);
std::vector<std::string> DefaultCampaignStrategies();
std::vector<std::string> DefaultVersusStrategies();
