// Saved progress as the store may hold it after any damage: the input gives the stored "Stages",
// "EquippedUnits" and stage indices; the game reads them with the real data, writes them back and reads
// its own writing again, which must give the same progress.
#include <cstring>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldIO.h"
#include "support/FuzzSetup.h"

namespace {

const GameData& Data() {
    static const std::shared_ptr<GameData> data = [] {
        std::string error;
        auto loaded = GameData::Load("gamedata", error);
        if (!loaded) fuzzsupport::Fail("the content's gamedata.json does not load");
        return loaded;
    }();
    return *data;
}

std::string Progress() {
    return engine::ToJsonText(UserData::stages) + engine::ToJsonText(UserData::equippededUnits) +
           std::to_string(UserData::currentStageIndex) + "/" + std::to_string(UserData::currentStageUnlocked);
}

} // namespace

// Input: 8 bytes of the two stage indices, then the "Stages" text, a NUL, the "EquippedUnits" text. A
// part left out is a key the store does not have.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(true);
    const GameData& gameData = Data();
    using engine::PlayerPrefs;
    PlayerPrefs::OpenInMemory();
    if (size >= 8) {
        int32_t index = 0, unlocked = 0;
        std::memcpy(&index, data, 4);
        std::memcpy(&unlocked, data + 4, 4);
        PlayerPrefs::SetInt("CurrentStageIndex", index);
        PlayerPrefs::SetInt("CurrentStageUnlocked", unlocked);
        const std::string_view rest = fuzzsupport::AsText(data + 8, size - 8);
        const size_t split = rest.find('\0');
        PlayerPrefs::SetString("Stages", std::string(rest.substr(0, split)));
        if (split != std::string_view::npos)
            PlayerPrefs::SetString("EquippedUnits", std::string(rest.substr(split + 1)));
    }
    UserData::Init(gameData);
    if (UserData::stages.size() < gameData.stageData.size()) fuzzsupport::Fail("a stage without progress");
    const std::string first = Progress();
    UserData::SaveCurrentStageIndex();
    UserData::SaveCurrentStageUnlocked();
    UserData::SaveStages();
    UserData::SaveEquippedUnits();
    UserData::Init(gameData);
    if (Progress() != first) fuzzsupport::Fail("saved progress reads back differently");
    PlayerPrefs::Close();
    return 0;
}
