#pragma once
#include <map>
#include <string>

// One scripted match: a campaign stage or versus, a strategy and a seed.
struct MatchSpec {
    bool versus = false;
    int stage = 0; // campaign stage index
    std::string strategy;
    unsigned seed = 1;
    double maxSeconds = 600.0; // of battle time; a match still running then is a timeout
};

struct MatchResult {
    std::string outcome;   // "win", "lose", "timeout" or "error"
    double length = 0.0;   // seconds of battle time from the start to the base's fall
    int playerUnits = 0;   // units the player spawned (workers included)
    int enemyUnits = 0;    // units the waves or the AI spawned
    int enemyAuthored = 0; // units the stage's waves hold (campaign)
    int waves = 0;         // waves that came
    int wavesTotal = 0;
    float coins = 0.0f;                       // coins the end screen paid
    int boostLevels = 0;                      // boost levels bought for this stage
    int heals = 0;                            // heals of the player's priests that landed
    int healsAtHome = 0;                      // of those, on workers and the base (away from the fighting)
    std::map<std::string, int> spawnedByType; // the player's units by id
};

// Runs the match in this process (the whole game, headless, on a fixed frame time) and reports it.
MatchResult RunMatch(const MatchSpec& plan);

std::string ToJsonLine(const MatchResult& result);
bool FromJsonLine(const std::string& line, MatchResult& result);
