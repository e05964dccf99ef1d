#pragma once
#include <string>

// The ranges of saved values the game itself can produce. A stored value outside its range (an edited or
// damaged save) is logged, naming `where`, and replaced by the nearest value inside.
class SavedValues {
public:
    // A stage purse: finite and not negative. NaN gives 0.
    static float Purse(float stored, const std::string& where);
    // A bought boost level: from 0 to `highest`.
    static int BoostLevel(int stored, int highest, const std::string& where);
    // The highest level a boost slot can be bought to: the first level whose price is beyond every purse
    // (a level is bought by paying the price of the one below it). A price that never grows leaves room
    // for every level whose purchase does not overflow.
    static int HighestBoostLevel(float upgradeCost, float costMultiPerLevel);
    // A linear volume: from 0 to 1. NaN is silence, as SoundManager::SetVolume makes it.
    static float Volume(float stored, const std::string& where);
    // Names a stored value in messages: the store's file and the key.
    static std::string Where(const std::string& key);
};
