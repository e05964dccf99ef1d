#include "Scripts/GameTypes.h"

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/GameData.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/reflect/Registry.h"

void RegisterGameTypes() {
    engine::RegisterComponent<EntityController>("EntityController");
    engine::RegisterComponent<AbilityBehaviour>("AbilityBehaviour");
    engine::RegisterComponent<LevelMap>("LevelMap");
    GameData::RegisterLoader();
}
