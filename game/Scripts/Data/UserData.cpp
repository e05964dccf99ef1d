#include "Scripts/Data/UserData.h"

#include <algorithm>

#include "Scripts/Data/GameData.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"

namespace {

constexpr const char* kCurrentStageIndex = "CurrentStageIndex";
constexpr const char* kCurrentStageUnlocked = "CurrentStageUnlocked";
constexpr const char* kEquippedUnits = "EquippedUnits";
constexpr const char* kStages = "Stages";

// Names a stored value in messages: the store's file and the key.
std::string StoredValue(const char* key) {
    std::string file = engine::PlayerPrefs::FilePath();
    if (file.empty()) file = "preference store";
    return file + ": " + key;
}

std::vector<engine::NullableString> EmptySlots() {
    return std::vector<engine::NullableString>(GameConstant::maxEquippedUnitCount);
}

std::vector<StageUserData> FreshStages(const GameData& gameData) {
    std::vector<StageUserData> fresh;
    for (size_t i = 0; i < gameData.stageData.size(); ++i) fresh.push_back(UserData::NewStage(gameData));
    return fresh;
}

std::vector<engine::NullableString> ReadEquippedUnits() {
    if (!engine::PlayerPrefs::HasKey(kEquippedUnits)) return EmptySlots();
    std::vector<engine::NullableString> slots;
    std::string error;
    if (!engine::FromJsonText(engine::PlayerPrefs::GetString(kEquippedUnits), slots,
                              StoredValue(kEquippedUnits), error)) {
        engine::Debug::LogError(error + "; using empty card slots");
        return EmptySlots();
    }
    // Every card slot is read by index, so a short list gets empty slots.
    if (slots.size() < static_cast<size_t>(GameConstant::maxEquippedUnitCount))
        slots.resize(GameConstant::maxEquippedUnitCount);
    return slots;
}

// Makes a stored stage usable with the current data: each slot k names a boost of buffData and has a
// stageBuffs[k] to be priced by.
void MendSlots(StageUserData& stage, size_t stageIndex, const GameData& gameData) {
    const std::string where = StoredValue(kStages) + "[" + std::to_string(stageIndex) + "]";
    if (stage.unlockedBuffs.size() > gameData.stageBuffs.size()) {
        engine::Debug::LogError(where + ".unlockedBuffs: " + std::to_string(stage.unlockedBuffs.size()) +
                                " slots but only " + std::to_string(gameData.stageBuffs.size()) +
                                " boost slots in the data; dropping the extra slots");
        stage.unlockedBuffs.resize(gameData.stageBuffs.size());
    }
    for (size_t k = 0; k < stage.unlockedBuffs.size(); ++k) {
        Unlocked& slot = stage.unlockedBuffs[k];
        if (gameData.buffData.Contains(slot.id)) continue;
        engine::Debug::LogError(where + ".unlockedBuffs[" + std::to_string(k) + "].id: unknown boost \"" +
                                slot.id + "\"; replaced by \"" + gameData.stageBuffs[k].id + "\" at level 0");
        slot = Unlocked{gameData.stageBuffs[k].id, 0};
    }
}

std::vector<StageUserData> ReadStages(const GameData& gameData) {
    if (!engine::PlayerPrefs::HasKey(kStages)) return FreshStages(gameData);
    std::vector<StageUserData> stored;
    std::string error;
    if (!engine::FromJsonText(engine::PlayerPrefs::GetString(kStages), stored, StoredValue(kStages), error)) {
        engine::Debug::LogError(error + "; starting from fresh stage progress");
        return FreshStages(gameData);
    }
    for (size_t i = 0; i < stored.size(); ++i) MendSlots(stored[i], i, gameData);
    // Stages added to the data since the save get fresh entries, so every stage index has one.
    if (stored.size() < gameData.stageData.size()) {
        engine::Debug::Log(StoredValue(kStages) + ": " + std::to_string(stored.size()) + " stored stages, " +
                           std::to_string(gameData.stageData.size()) + " in the data; adding fresh entries");
        while (stored.size() < gameData.stageData.size()) stored.push_back(UserData::NewStage(gameData));
    }
    return stored;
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
