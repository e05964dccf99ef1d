// The data asset: any text either fails with a message naming the file, or gives data that passed the
// data check, whose records the game can then read.
#include "Scripts/Data/GameData.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(true);
    std::string error;
    auto gameData =
        GameData::FromJsonText(std::string(fuzzsupport::AsText(data, size)), "gamedata.json", error);
    if (!gameData && error.rfind("gamedata.json: ", 0) != 0) fuzzsupport::Fail("error without the file");
    return 0;
}
