#pragma once
#include <random>
#include <string>
#include <vector>

class GameManager;
class IGCardUI;

// What a person sees of one card on the match HUD.
struct CardView {
    std::string id;
    int slot = 0;
    bool isWorker = false;
    float price = 0.0f;
    float cap = 0.0f; // 0: no cap
    int count = 0;
    bool usable = false; // under the cap and affordable
    bool ready = false;  // no cooldown left
};

// The player's hands and eyes: everything goes through the game's own input path (script actions on the
// real event system: card selection, taps at screen points inside the player's spawn area), and all it
// reads is what the HUD shows.
class PlayerInput {
public:
    explicit PlayerInput(unsigned seed) : rng(seed) {}

    GameManager* Manager() const;
    float Resource() const;
    std::vector<CardView> Cards() const;
    // Units of the player's that a person can count on the field.
    int LiveUnits(const std::string& id) const;
    // Enemy fighters that have come into the player's half of the lane.
    int EnemiesInOurHalf() const;

    // Picks the card and taps a random point of spawn area 0 (the tap lands in the next frame). False when
    // the card cannot be used now.
    bool Spawn(const CardView& card);

    // Stage select: starts the battle of the shown stage (or of `stage` when given).
    void StartCampaign(int stage);
    void StartVersus();
    // Buys the cheapest affordable boost level of the shown stage; false when none is affordable.
    bool BuyCheapestBoost();

    // Runs one script action now, as the headless runner would; false (logged on stderr) when refused.
    static bool Act(const std::string& json);

private:
    bool TapInsideSpawnArea();
    std::mt19937 rng;
};
