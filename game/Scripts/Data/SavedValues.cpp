/*
 * Brings numbers read from the save back into the range the game can reach. Each range function
 * computes the nearest allowed value, returns the stored one if they are equal, and otherwise logs
 * both through Replaced. Callers get the boost limit from HighestBoostLevel first and pass it to
 * BoostLevel.
 */
#include "Scripts/Data/SavedValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberText.h"

namespace {

template <class T>
T Replaced(T stored, T replacement, const std::string& where, const char* what) {
    std::string storedText;
    std::string replacementText;
    if constexpr (std::is_integral_v<T>) {
        storedText = std::to_string(stored);
        replacementText = std::to_string(replacement);
    } else {
        storedText = engine::FloatToString(stored);
        replacementText = engine::FloatToString(replacement);
    }
    engine::Debug::LogError(where + ": " + storedText + " is not " + what + "; using " + replacementText);
    return replacement;
}

} // namespace

float SavedValues::Purse(float stored, const std::string& where) {
    // NaN goes first because clamp would hand it back unchanged. Infinity, in contrast, clamps to
    // the largest float.
    if (std::isnan(stored)) return Replaced(stored, 0.0f, where, "a purse the game can hold");
    const float nearest = std::clamp(stored, 0.0f, std::numeric_limits<float>::max());
    // -0 is a purse emptied by a purchase.
    if (nearest != stored) return Replaced(stored, nearest, where, "a purse the game can hold");
    return stored;
}

int SavedValues::BoostLevel(int stored, int highest, const std::string& where) {
    // A negative highest would put clamp's upper bound below its lower one, which is undefined.
    const int nearest = std::clamp(stored, 0, std::max(0, highest));
    if (nearest != stored) return Replaced(stored, nearest, where, "a level the boost can be bought to");
    return stored;
}

int SavedValues::HighestBoostLevel(float upgradeCost, float costMultiPerLevel) {
    auto affordable = [&](int level) {
        return std::isfinite(Utils::GetRealCost(upgradeCost, costMultiPerLevel, static_cast<float>(level)));
    };
    // The purchase raises the level by one, so it stops one short of the integer limit.
    int low = 0;
    int high = INT_MAX - 1;
    if (affordable(high)) return high;
    // If even the price at level 0 is not finite, no level can be bought.
    if (!affordable(low)) return 0;
    // Prices grow with the level: find the first level that cannot be paid for.
    while (high - low > 1) {
        // Halving the distance avoids the overflow of low + high.
        const int middle = low + (high - low) / 2;
        (affordable(middle) ? low : high) = middle;
    }
    // If level 4 is the last with a finite price, the loop ends at low 4, high 5 and returns 5,
    // reached by paying level 4's price.
    return high;
}

float SavedValues::Volume(float stored, const std::string& where) {
    if (std::isnan(stored)) return Replaced(stored, 0.0f, where, "a volume from 0 to 1");
    const float nearest = std::clamp(stored, 0.0f, 1.0f);
    if (nearest != stored) return Replaced(stored, nearest, where, "a volume from 0 to 1");
    return stored;
}

std::string SavedValues::Where(const std::string& key) {
    std::string file = engine::PlayerPrefs::FilePath();
    if (file.empty()) file = "preference store";
    return file + ": " + key;
}
