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
    bool usable = false; // lit: under the cap and affordable
    bool ready = false;  // its cooldown wheel is empty
};

// The player's hands and eyes. Everything goes the player's way through the game's own script actions on
// the real event system: clicks on widgets by path (cards, the stage select's arrows, boost cards and Play,
// the end screens' menu button) and taps at screen points inside the player's spawn area. All it reads is
// what the screen shows.
class PlayerInput {
public:
    explicit PlayerInput(unsigned seed) : rng(seed) {}

    GameManager* Manager() const;
    float Resource() const;
    std::vector<CardView> Cards() const;
    // Enemy fighters that have come into the player's half of the lane.
    int EnemiesInOurHalf() const;

    // A toggle card: a click selects it (false: call again next step) and, once it is on, a tap on the lane
    // inside spawn area 0 spawns; the worker card: a click. False when the card is not lit and ready.
    bool Spawn(const CardView& card);

    // The stage select is up (no map sliding) showing a stage.
    bool StageSelectShown() const;
    // One step toward the stage: an arrow click; true once it is shown.
    bool StepToStage(int stage);
    // Clicks the cheapest boost card the stage's coins can pay; false when none is lit.
    bool BuyCheapestBoost();
    // Presses Play; false when the shown stage is locked (Play is greyed out).
    bool PressPlay();
    // A win or lose screen is up: its reward, and a click on its menu button back to the stage select.
    bool EndScreenShown(float& coins) const;
    void LeaveEndScreen();
    // The mode menu (home scene) is up with its versus button; StartVersus presses it.
    bool ModeMenuShown() const;
    void StartVersus();

    // Runs one script action now, as the headless runner would; false (logged on stderr) when refused.
    static bool Act(const std::string& json);
    static bool Click(const std::string& path);

private:
    bool TapInsideSpawnArea();
    std::mt19937 rng;
};
