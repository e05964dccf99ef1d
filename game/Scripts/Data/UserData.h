#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Types.h"

class GameData;

// One boost slot of one stage.
struct Unlocked {
    std::string id;     // boost id, key of GameData.buffData
    int levelIndex = 0; // bought level; the boost acts at this level from 0 on

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("levelIndex", levelIndex);
    }
};

// The saved state of one stage: slot k is priced and raised by GameData.stageBuffs[k].
struct StageUserData {
    std::vector<Unlocked> unlockedBuffs;
    float currentCoin = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("unlockedBuffs", unlockedBuffs);
        v("currentCoin", currentCoin);
    }
};

// Saved progress: process-wide state, read once at boot from the preference store and saved key by key.
// "Stages" and "EquippedUnits" are stored as compact JSON text.
class UserData {
public:
    static inline std::vector<engine::NullableString> equippededUnits; // card slots; never saved by the game
    static inline int currentStageIndex = 0;
    static inline int currentStageUnlocked = 0; // stages up to this index are playable
    static inline std::vector<StageUserData> stages;
    static inline float remainBoostTime = 0.0f; // speed-up budget in seconds; never saved

    // Loads the progress; a bad save never stops the boot. Members a stored record does not know are
    // skipped; a stage entry that cannot be read starts over alone; values the game cannot produce are
    // logged and replaced by the nearest valid one. Writes nothing, except when stored text cannot be read:
    // it is logged, kept under "<key>.unreadable-<N>" and replaced in the store.
    static void Init(const GameData& gameData);
    static void SaveCurrentStageIndex();
    static void SaveCurrentStageUnlocked();
    static void SaveStages();
    static void SaveEquippedUnits();

    // A fresh stage entry: one slot per boost slot at level 0, no coins.
    static StageUserData NewStage(const GameData& gameData);
};
