/*
 * Starts a battle on the current map and turns taps into spawned units. StartBattle gives workers
 * their resource nodes, prepares the HUD and launches the routines that bring in the opposing
 * units; it needs currentMap and currentUnits to be filled, which InitMap and ResetMap do. Update
 * then reads the selected card, pays from currentBase and hands the spawn to SpawnUnits.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"

namespace {

// Where the ray meets the ground plane y = 0; a ray parallel to it gives its own origin.
glm::vec3 GroundPoint(const engine::Ray& ray) {
    const float d = ray.direction.y;
    const float s = -ray.origin.y;
    const float tiny = std::numeric_limits<float>::denorm_min() * 8.0f;
    // The relative term is smaller than the direction's own size, so in practice the tiny floor
    // decides what counts as parallel. With origin y = 10 and direction y = -0.5, s is -10 and t
    // is 20.
    const float t = std::fabs(d) < std::max(1e-6f * std::fabs(d), tiny) ? 0.0f : s / d;
    return ray.origin + t * ray.direction;
}

} // namespace

void GameManager::StartBattle(bool campaign) {
    currentCoinDropped = 0.0f;
    LevelMap* map = currentMap.get();
    if (!map) {
        engine::Debug::LogError("GameManager: StartBattle without a level map");
        return;
    }
    const size_t teams = map->spawnAreas.size();
    // Nodes are grouped by team and handOut holds the next index to give out per team. Inactive
    // nodes are left out so that no worker is sent to one.
    std::vector<std::vector<EntityController*>> nodes(teams);
    std::vector<size_t> handOut(teams, 0);
    for (const auto& entry : currentUnits) {
        EntityController* unit = entry.get();
        if (!unit || !unit->isResource || !unit->gameObject()->activeInHierarchy()) continue;
        if (unit->teamIndex >= 0 && static_cast<size_t>(unit->teamIndex) < teams)
            nodes[static_cast<size_t>(unit->teamIndex)].push_back(unit);
    }
    // Looping by index stays valid even if currentUnits grows during a StartBattle call.
    for (size_t i = 0; i < currentUnits.size(); ++i) {
        EntityController* unit = currentUnits[i].get();
        if (!unit) continue;
        if (unit->currentInfo.type != UnitType::Worker) {
            unit->StartBattle(unit->teamIndex, nullptr);
            continue;
        }
        const int team = unit->teamIndex;
        EntityController* target = nullptr;
        if (team >= 0 && static_cast<size_t>(team) < teams && !nodes[static_cast<size_t>(team)].empty()) {
            const auto& list = nodes[static_cast<size_t>(team)];
            size_t& counter = handOut[static_cast<size_t>(team)];
            target = list[counter];
            // Round robin: with two nodes, three workers get nodes 0, 1 and 0. A team without
            // nodes leaves the target null.
            counter = (counter + 1) % list.size();
        }
        unit->StartBattle(team, target);
    }
    if (IngameUI* hud = ingameUI.get()) {
        hud->Init(*this);
        hud->UpdateCardStatus();
    }
    if (campaign) {
        // Each wave runs as its own routine with its own delay, so waves can overlap.
        for (const SpawnInfo& wave : stage.waves) StartRoutine(SpawnRoutine(wave));
    } else {
        // The routine keeps this pointer and reads the list again in each pass, so the list must
        // outlive it.
        StartRoutine(SpawnRoutineAI(&aiEquippedUnits));
    }
    // Drops a card left selected earlier, so the first tap cannot spawn from it.
    currentSelected.Reset();
    inGame = true;
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->PlayMusic("bgm_ingame", true);
        sound->PlayEffect("start_game");
    }
}

void GameManager::Update() {
    LevelMap* map = currentMap.get();
    // Tap-to-spawn: one touch that has just been lifted, not over the interface, while a card is selected.
    if (engine::Input::touchCount() == 1) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Ended && !Utils::IsPointerOverUIObject(touch.fingerId) &&
            currentSelected) {
            engine::Debug::Log("Touch");
            engine::Camera* camera = cam.get();
            const SpawnArea* area = map ? map->Area(0) : nullptr;
            EntityController* base = currentBase.get();
            IGCardUI* card = currentSelected.get();
            if (camera && area && base) {
                const glm::vec3 p = GroundPoint(camera->ScreenPointToRay(touch.position));
                // Being below the smallest positive float means the cooldown is zero or less. A
                // base holding exactly the cost can pay.
                if (area->Contains(p) && card->remainCooldown < std::numeric_limits<float>::denorm_min() &&
                    base->resourceCarried >= card->info.cost) {
                    SpawnUnits(card->info.id, 0, CountFromData(card->info.spawnCount), p, glm::vec3(2.0f),
                               1.0f, 1.0f, true);
                    // The selection is read again after the spawn; if it is gone by then, no
                    // cooldown is set and no cost is taken.
                    if (IGCardUI* selected = currentSelected.get()) {
                        selected->remainCooldown = selected->info.spawnCooldown;
                        base->resourceCarried = base->resourceCarried - selected->info.cost;
                    }
                    if (IngameUI* hud = ingameUI.get()) hud->UpdateCardStatus();
                }
            }
        }
    }
    // Spawn markers of the player's area follow the selection.
    if (const SpawnArea* area = map ? map->Area(0) : nullptr) {
        const bool show = static_cast<bool>(currentSelected);
        for (const auto& marker : area->spawnPoints)
            if (engine::GameObject* object = marker.get(); object && object->activeSelf() != show)
                object->SetActive(show);
    }
}
