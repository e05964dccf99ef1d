/*
 * Registers two script actions whose handlers return false with an error text when they cannot
 * act. open_scene checks the build index, starts an asynchronous load and leaves a check running
 * from frame to frame, which ends the run if that load fails. end_match looks up the running match
 * and kills the losing side's base through the unit's own death call, so the match code sees an
 * ordinary death.
 */
#include "Scripts/Debug/FrontEndScriptActions.h"

#include <limits>

#include "Scripts/Data/Enums.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace {

// An integer field that must be present; checked, never truncated.
bool ReadInt(const engine::Json& line, const char* key, int& out, std::string& error) {
    if (!line.contains(key)) {
        error = std::string("needs an integer \"") + key + "\"";
        return false;
    }
    // The whole int range is let through, so each action must check its own limits, as open_scene
    // does for negative indices.
    return engine::ReadScriptInt(line, key, out, error, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
}

// Once the requested load has run: a scene that could not be brought up ends the run with status 4.
void FailIfLoadFails(std::string action, int failedBefore) {
    engine::RunNextFrame([action = std::move(action), failedBefore] {
        // While a load is pending the check queues itself again for the next frame. The failure
        // count is compared only once nothing is pending; a count above failedBefore means a load
        // failed since the request.
        if (engine::SceneManager::HasPending()) return FailIfLoadFails(action, failedBefore);
        if (engine::SceneManager::failedLoadCount() > failedBefore)
            engine::FailRun(
                4, action + ": the scene could not be loaded: " + engine::SceneManager::lastLoadError());
    });
}

} // namespace

void RegisterFrontEndScriptActions() {
    engine::Script::RegisterAction("open_scene", [](const engine::Json& line, std::string& error) {
        int index = 0;
        if (!ReadInt(line, "index", index, error)) return false;
        if (index < 0 || engine::SceneManager::SceneFile(index).empty()) {
            error = "no scene with build index " + std::to_string(index);
            return false;
        }
        // The failure count is taken before the load starts, so a load that fails at once is still
        // noticed.
        FailIfLoadFails(engine::Script::RunningLine() + ": open_scene",
                        engine::SceneManager::failedLoadCount());
        engine::SceneManager::LoadSceneAsync(index);
        return true;
    });
    engine::Script::RegisterAction("end_match", [](const engine::Json& line, std::string& error) {
        int winner = 0;
        if (!ReadInt(line, "winner", winner, error)) return false;
        GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>();
        if (!manager || !manager->inGame) {
            error = "no match is running";
            return false;
        }
        for (const auto& unit : manager->currentUnits) {
            EntityController* u = unit.get();
            if (!u || u->isDead || u->baseInfo.type != UnitType::Base ||
                !u->gameObject()->activeInHierarchy())
                continue;
            // Picks a base of the side that did not win: winner 0 kills a base with a nonzero
            // teamIndex, while any other winner kills one with teamIndex 0.
            if ((winner == 0) == (u->teamIndex != 0)) {
                u->currentInfo.hp = 0.0f;
                // Returning straight after Dead() stops at one base and avoids iterating further
                // over a list the death may have changed.
                u->Dead();
                return true;
            }
        }
        error = "the losing side has no live base";
        return false;
    });
}
