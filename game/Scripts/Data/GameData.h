#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/BuffInfo.h"
#include "Scripts/Data/Effect.h"
#include "Scripts/Data/StageInfo.h"
#include "Scripts/Data/UnitInfo.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/reflect/Template.h"
#include "engine/reflect/Types.h"

// The data asset: all tuning of the game, read from content/gamedata.json. The id-keyed tables keep their
// authored order. Shared by reference and read-only at run time (the unit editor rewrites unit records in
// memory only).
class GameData {
public:
    engine::IdTable<UnitInfo> unitInfoData;
    engine::IdTable<engine::Prefab<EntityController>> unitControllerData;
    engine::IdTable<AbilityInfo> abilityInfoData;
    engine::IdTable<engine::Prefab<AbilityBehaviour>> abilityBehaviourData;
    engine::IdTable<BuffInfo> buffData;
    engine::IdTable<std::string> audioClipData; // sound name -> audio asset path
    std::string mixer;                          // audio mixer asset path
    std::vector<Effect> effects;                // each row belongs to the ability whose id it carries
    std::vector<StageInfo> stageData;
    std::vector<StageBuff> stageBuffs;
    std::vector<engine::Prefab<LevelMap>> pvpMaps; // only the first is used
    std::string iconAtlas;                         // sprite atlas asset path
    std::vector<float> desiredWorkerWaitTimes;     // worker price: entry n times n

    template <class V>
    void Reflect(V& v) {
        v("unitInfoData", unitInfoData);
        v("unitControllerData", unitControllerData);
        v("abilityInfoData", abilityInfoData);
        v("abilityBehaviourData", abilityBehaviourData);
        v("buffData", buffData);
        v("audioClipData", audioClipData);
        v("mixer", mixer);
        v("effects", effects);
        v("stageData", stageData);
        v("stageBuffs", stageBuffs);
        v("pvpMaps", pvpMaps);
        v("iconAtlas", iconAtlas);
        v("desiredWorkerWaitTimes", desiredWorkerWaitTimes);
    }

    // Reads and checks content/<path>.json (path "gamedata"). Null, with a message naming the file, the
    // table, the id and the field, when the file is missing, malformed or names something that is not there.
    static std::shared_ptr<GameData> Load(const std::string& path, std::string& error);
    // The same from a JSON text; `source` names it in messages. Templates resolve in the content directory.
    static std::shared_ptr<GameData> FromJsonText(const std::string& text, const std::string& source,
                                                  std::string& error);
    // Checks every id, template and index the game looks up. False with the first problem in `error`.
    bool Validate(const std::string& source, std::string& error) const;

    // Registers the loader of engine::Asset<GameData> (content path "gamedata").
    static void RegisterLoader();
};
