/*
 * Runs one campaign wave as a routine: it waits for the wave's time, then places its groups for
 * team 1 through SpawnUnits without pausing between them.
 */
#include <algorithm>
#include <cmath>

#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "engine/log/Debug.h"

// The wave is taken by value, so the routine does not depend on the stage data it came from.
engine::Routine GameManager::SpawnRoutine(SpawnInfo wave) {
    co_await engine::WaitForSeconds{std::isnan(wave.time) ? 0.0f : wave.time};
    GameData* gd = data();
    const UnitInfo* record = gd ? gd->unitInfoData.Find(wave.unitId) : nullptr;
    if (!record) {
        engine::Debug::LogError("GameManager: wave unit id \"" + wave.unitId + "\" is not in unitInfoData");
        co_return;
    }
    const int amount = std::min(wave.amount, maxSpawnCount);
    // With amount 3 and spawnCount 4, a batch wave asks for 12 units and a plain one for 3.
    const int count = wave.batch ? CountFromData(record->spawnCount) : 1;
    GameTrace::Wave(wave.unitId, amount, count);
    for (int group = 0; group < amount; ++group) {
        LevelMap* map = currentMap.get();
        const SpawnArea* area = map ? map->Area(1) : nullptr;
        glm::vec3 centre(0.0f), extents(0.0f);
        if (!area || !area->RandomSpawnPlace(centre, extents)) {
            engine::Debug::LogError("GameManager: the current map has no marker in spawn area 1; wave of \"" +
                                    wave.unitId + "\" spawns nothing");
            co_return;
        }
        SpawnUnits(wave.unitId, 1, count, centre, extents, 1.0f, 1.0f, true);
    }
}
