#include <cmath>

#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/random/Random.h"

namespace {

// Draws that may fail before a pass gives up its choice (RandomWeights can return -1 on the top edge).
constexpr int kMaxTypeDraws = 64;

// Live workers of a team: alive and in play.
int LiveWorkers(const std::vector<engine::Ref<EntityController>>& units, int team) {
    int workers = 0;
    for (const auto& entry : units) {
        const EntityController* unit = entry.get();
        if (unit && unit->baseInfo.type == UnitType::Worker && unit->teamIndex == team && !unit->isDead &&
            unit->gameObject()->activeInHierarchy())
            ++workers;
    }
    return workers;
}

bool HasType(const GameData& gd, const std::vector<std::string>& units, int type) {
    for (const std::string& id : units)
        if (const UnitInfo* record = gd.unitInfoData.Find(id);
            record && static_cast<int>(record->type) == type)
            return true;
    return false;
}

} // namespace

engine::Routine GameManager::SpawnRoutineAI(std::vector<std::string>* units) {
    while (true) {
        AIPass(*units);
        co_await engine::WaitForSeconds{1.0f};
    }
}

void GameManager::AIPass(const std::vector<std::string>& units) {
    GameData* gd = data();
    if (!gd) return;
    for (size_t i = 1; currentMap && i < currentMap->spawnAreas.size(); ++i) {
        const int team = static_cast<int>(i);
        EntityController* base = nullptr;
        for (const auto& entry : currentUnits) {
            EntityController* unit = entry.get();
            if (unit && unit->baseInfo.type == UnitType::Base && unit->teamIndex == team &&
                unit->gameObject()->activeInHierarchy()) {
                base = unit;
                break;
            }
        }
        if (currentSelectedAI.empty()) {
            const int workers = LiveWorkers(currentUnits, team);
            if (workers <= 2) {
                for (const std::string& id : units) {
                    const UnitInfo* record = gd->unitInfoData.Find(id);
                    if (record && record->type == UnitType::Worker) {
                        currentSelectedAI = id;
                        break;
                    }
                }
                continue;
            }
            const std::vector<float>& table = workers >= 8 ? aiWeightsHigh : aiWeights;
            // Only a type with a positive weight and a listed id can come out of the draw; without one the
            // choice stays empty and the next pass tries again.
            bool drawable = false;
            for (size_t k = 0; k < table.size() && !drawable; ++k)
                drawable =
                    table[k] > 0.0f && std::isfinite(table[k]) && HasType(*gd, units, static_cast<int>(k));
            if (!drawable) continue;
            int type = -1;
            for (int attempt = 0; attempt < kMaxTypeDraws; ++attempt) {
                const int drawn = Utils::RandomWeights(table);
                if (drawn >= 0 && HasType(*gd, units, drawn)) {
                    type = drawn;
                    break;
                }
            }
            if (type < 0) continue;
            std::vector<const std::string*> pick;
            for (const std::string& id : units)
                if (const UnitInfo* record = gd->unitInfoData.Find(id);
                    record && static_cast<int>(record->type) == type)
                    pick.push_back(&id);
            currentSelectedAI =
                *pick[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pick.size())))];
            continue;
        }
        const UnitInfo* record = gd->unitInfoData.Find(currentSelectedAI);
        if (!record) {
            engine::Debug::LogError("GameManager: AI choice \"" + currentSelectedAI +
                                    "\" is not in unitInfoData");
            currentSelectedAI.clear();
            continue;
        }
        if (!base) continue; // no base of this team to pay: the choice waits
        if (!(base->resourceCarried >= record->cost)) {
            // With no live worker the base earns nothing, so an unpaid choice would wait forever: drop it and
            // let the worker rule choose in the next pass. A worker choice is what that rule would choose.
            if (record->type != UnitType::Worker && LiveWorkers(currentUnits, team) == 0)
                currentSelectedAI.clear();
            continue;
        }
        const int count = CountFromData(record->spawnCount);
        if (record->type != UnitType::Worker) {
            const SpawnArea* area = currentMap->Area(team);
            glm::vec3 centre(0.0f), extents(0.0f);
            if (!area || !area->RandomSpawnPlace(centre, extents))
                continue; // nowhere to place: the choice waits
            SpawnUnits(currentSelectedAI, team, count, centre, extents, 1.0f, 1.0f, true);
        } else {
            const glm::vec3 b = base->transform()->position();
            glm::vec3 p = b;
            if (EntityController* player = currentBase.get()) {
                const glm::vec3 d = player->transform()->position() - b;
                const float length = glm::length(d);
                if (length > 0.00001f) p = b + d / length;
            }
            SpawnUnits(currentSelectedAI, team, count, p, glm::vec3(0.0f), 1.0f, 1.0f, true);
        }
        base->resourceCarried -= record->cost;
        GameTrace::AiBuy(currentSelectedAI, team, count, record->cost);
        currentSelectedAI.clear();
    }
}
