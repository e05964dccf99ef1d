#include "Scripts/Data/UserData.h"

#include <algorithm>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/SavedValues.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/JsonRead.h"

namespace {

constexpr const char* kCurrentStageIndex = "CurrentStageIndex";
constexpr const char* kCurrentStageUnlocked = "CurrentStageUnlocked";
constexpr const char* kEquippedUnits = "EquippedUnits";
constexpr const char* kStages = "Stages";

std::string StoredValue(const std::string& key) {
    return SavedValues::Where(key);
}

std::string Indexed(const std::string& where, size_t index) {
    std::string text = where;
    text += '[';
    text += std::to_string(index);
    text += ']';
    return text;
}

// A stored list read entry by entry. `lost` is set when stored text had to be dropped, so the original is
// set aside before anything replaces it.
struct StoredList {
    bool present = false; // the key holds a list worth reading
    engine::Json items;
    std::string text;
    bool lost = false;
};

// Reads the JSON list stored under `key`. Text that is not a JSON list is logged and marked lost; null
// and [] are logged as holding nothing.
StoredList ReadList(const char* key, const char* what) {
    StoredList list;
    if (!engine::PlayerPrefs::HasKey(key)) return list;
    list.text = engine::PlayerPrefs::GetString(key);
    std::string error;
    if (!engine::ParseJson(list.text, StoredValue(key), list.items, error)) {
        engine::Debug::LogError(error + "; starting from " + what);
        list.lost = true;
    } else if (list.items.is_null() || (list.items.is_array() && list.items.empty())) {
        engine::Debug::LogError(StoredValue(key) + ": holds " + (list.items.is_null() ? "null" : "[]") +
                                ", no saved entries; starting from " + what);
    } else if (!list.items.is_array()) {
        engine::Debug::LogError(StoredValue(key) + ": expected a list; starting from " + what);
        list.lost = true;
    } else {
        list.present = true;
    }
    return list;
}

// Keeps the stored text under the first free "<key>.unreadable-<N>" and stores `replacement` in its place,
// both in one transaction, so the player's data is never gone without a copy.
void SetAside(const char* key, const std::string& original, const std::string& replacement) {
    using engine::PlayerPrefs;
    // No text (a value of another kind, already reported by the store): nothing to keep.
    if (original.empty()) return PlayerPrefs::SetString(key, replacement);
    std::string backup;
    for (int n = 1;; ++n) {
        backup = std::string(key) + ".unreadable-" + std::to_string(n);
        if (!PlayerPrefs::HasKey(backup)) break;
    }
    engine::PrefsTransaction transaction;
    PlayerPrefs::SetString(backup, original);
    PlayerPrefs::SetString(key, replacement);
    engine::Debug::LogError(StoredValue(key) + ": the stored text is kept under '" + backup + "'");
}

template <class T>
bool ReadEntry(const engine::Json& json, T& out, const std::string& where, std::string& error) {
    engine::ReadContext ctx;
    ctx.file = where;
    ctx.ignoreUnknownMembers = true;
    T value{};
    engine::ReadValue(json, value, ctx);
    if (ctx.failed()) {
        error = ctx.error;
        return false;
    }
    out = std::move(value);
    return true;
}

std::vector<engine::NullableString> ReadEquippedUnits() {
    StoredList list = ReadList(kEquippedUnits, "empty card slots");
    std::vector<engine::NullableString> slots;
    if (list.present) {
        for (size_t i = 0; i < list.items.size(); ++i) {
            std::string error;
            engine::NullableString slot;
            if (!ReadEntry(list.items[i], slot, Indexed(StoredValue(kEquippedUnits), i), error)) {
                engine::Debug::LogError(error + "; the slot is left empty");
                list.lost = true;
            }
            slots.push_back(std::move(slot));
        }
    }
    // Every card slot is read by index, so a short list gets empty slots.
    if (slots.size() < static_cast<size_t>(GameConstant::maxEquippedUnitCount))
        slots.resize(GameConstant::maxEquippedUnitCount);
    if (list.lost) SetAside(kEquippedUnits, list.text, engine::ToJsonText(slots));
    return slots;
}

// Makes a stored stage usable with the current data: each slot k names a boost of buffData and has a
// stageBuffs[k] to be priced by; purses and levels are ones the game can reach.
void MendStage(StageUserData& stage, const std::string& where, const GameData& gameData) {
    stage.currentCoin = SavedValues::Purse(stage.currentCoin, where + ".currentCoin");
    if (stage.unlockedBuffs.size() > gameData.stageBuffs.size()) {
        engine::Debug::LogError(where + ".unlockedBuffs: " + std::to_string(stage.unlockedBuffs.size()) +
                                " slots but only " + std::to_string(gameData.stageBuffs.size()) +
                                " boost slots in the data; dropping the extra slots");
        stage.unlockedBuffs.resize(gameData.stageBuffs.size());
    }
    for (size_t k = 0; k < stage.unlockedBuffs.size(); ++k) {
        Unlocked& slot = stage.unlockedBuffs[k];
        const std::string slotWhere = Indexed(where + ".unlockedBuffs", k);
        const BuffInfo* buff = gameData.buffData.Find(slot.id);
        if (!buff) {
            engine::Debug::LogError(slotWhere + ".id: unknown boost \"" + slot.id + "\"; replaced by \"" +
                                    gameData.stageBuffs[k].id + "\" at level 0");
            slot = Unlocked{gameData.stageBuffs[k].id, 0};
            continue;
        }
        const int highest =
            SavedValues::HighestBoostLevel(buff->upgradeCost, gameData.stageBuffs[k].costMultiPerLevel);
        slot.levelIndex = SavedValues::BoostLevel(slot.levelIndex, highest, slotWhere + ".levelIndex");
    }
}

std::vector<StageUserData> ReadStages(const GameData& gameData) {
    StoredList list = ReadList(kStages, "fresh stage progress");
    std::vector<StageUserData> stages;
    for (size_t i = 0; list.present && i < list.items.size(); ++i) {
        const std::string where = Indexed(StoredValue(kStages), i);
        StageUserData stage;
        std::string error;
        if (ReadEntry(list.items[i], stage, where, error)) {
            MendStage(stage, where, gameData);
        } else {
            // Only this stage starts over; the others keep their coins and boosts.
            engine::Debug::LogError(error + "; stage " + std::to_string(i) + " starts from fresh progress");
            stage = UserData::NewStage(gameData);
            list.lost = true;
        }
        stages.push_back(std::move(stage));
    }
    // Stages added to the data since the save get fresh entries, so every stage index has one.
    if (list.present && stages.size() < gameData.stageData.size())
        engine::Debug::Log(StoredValue(kStages) + ": " + std::to_string(stages.size()) + " stored stages, " +
                           std::to_string(gameData.stageData.size()) + " in the data; adding fresh entries");
    while (stages.size() < gameData.stageData.size()) stages.push_back(UserData::NewStage(gameData));
    if (list.lost) SetAside(kStages, list.text, engine::ToJsonText(stages));
    return stages;
}

int ClampStageIndex(int index, const char* key, const GameData& gameData) {
    const int last = std::max(0, static_cast<int>(gameData.stageData.size()) - 1);
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index)
        engine::Debug::LogError(StoredValue(key) + ": stage index " + std::to_string(index) +
                                " is outside the " + std::to_string(gameData.stageData.size()) +
                                " stages; using " + std::to_string(clamped));
    return clamped;
}

} // namespace

StageUserData UserData::NewStage(const GameData& gameData) {
    StageUserData stage;
    constexpr size_t slotsPerStage = 3;
    for (size_t k = 0; k < slotsPerStage && k < gameData.stageBuffs.size(); ++k)
        stage.unlockedBuffs.push_back(Unlocked{gameData.stageBuffs[k].id, 0});
    stage.currentCoin = 0.0f;
    return stage;
}

void UserData::Init(const GameData& gameData) {
    using engine::PlayerPrefs;
    currentStageIndex =
        ClampStageIndex(PlayerPrefs::GetInt(kCurrentStageIndex, 0), kCurrentStageIndex, gameData);
    currentStageUnlocked =
        ClampStageIndex(PlayerPrefs::GetInt(kCurrentStageUnlocked, 0), kCurrentStageUnlocked, gameData);
    equippededUnits = ReadEquippedUnits();
    stages = ReadStages(gameData);
}

void UserData::SaveCurrentStageIndex() {
    engine::PlayerPrefs::SetInt(kCurrentStageIndex, currentStageIndex);
}

void UserData::SaveCurrentStageUnlocked() {
    engine::PlayerPrefs::SetInt(kCurrentStageUnlocked, currentStageUnlocked);
}

// A purse that is not a finite number is written as 0.0 (and logged) by the JSON writer, so the text
// stays readable on the next boot.
void UserData::SaveStages() {
    engine::PlayerPrefs::SetString(kStages, engine::ToJsonText(stages));
}

void UserData::SaveEquippedUnits() {
    engine::PlayerPrefs::SetString(kEquippedUnits, engine::ToJsonText(equippededUnits));
}
