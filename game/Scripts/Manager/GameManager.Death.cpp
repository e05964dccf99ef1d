/*
 * Plays out a unit's death over a delay and, when the unit was a base, ends the match. KillUnit
 * starts UnitDeadRoutine, which marks the unit dead and throws its parts at once, then waits
 * before hiding it. What follows the wait depends on the unit type, its team and the mode: a win
 * or lose screen in campaign, the home scene in versus.
 */
#include <algorithm>

#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityDrop.h"
#include "Scripts/Utils/GameConstant.h"
#include "Scripts/Utils/Pool.h"
#include "engine/log/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/TransformTweens.h"

void GameManager::KillUnit(EntityController& unit, float delay) {
    GameTrace::Death(unit.baseInfo.id, unit.teamIndex, unit.transform()->position());
    // The routine gets a Ref rather than the reference because it runs on past this call and the
    // unit may be gone before it ends.
    StartRoutine(UnitDeadRoutine(engine::Ref<EntityController>(&unit), delay));
}

engine::Routine GameManager::UnitDeadRoutine(engine::Ref<EntityController> unit, float delay) {
    EntityController* u = unit.get();
    if (!u) co_return;
    // Set before the wait, so GetEnemyUnits stops returning the unit while it is still visible.
    u->isDead = true;
    if (engine::NavAgent* agent = u->agent.get()) agent->SetEnabled(false);
    u->SetDestroyableBodies(true);
    if (IngameUI* hud = ingameUI.get()) hud->UpdateCardStatus();
    // The parts fly apart along their rest offsets; the lists are parallel, so walk the shortest.
    const size_t parts =
        std::min({u->physicBodies.size(), u->originalPosParts.size(), u->meshRenders.size()});
    for (size_t i = 0; i < parts; ++i) {
        engine::Rigidbody* body = u->physicBodies[i].get();
        if (!body) continue;
        glm::vec3 v = u->originalPosParts[i];
        if (engine::MeshRenderer* renderer = u->meshRenders[i].get()) v += renderer->localBounds().center;
        const float length = glm::length(v);
        const glm::vec3 d = length > 0.00001f ? v / length : glm::vec3(0.0f);
        // Only the direction of the offset matters: (0, 3, 4) has length 5 and gives a force of
        // (0, 120, 160). A near-zero offset gives no push.
        body->AddForce(d * 200.0f);
    }
    // Copied now because the unit may no longer exist after the wait, when these values still
    // choose the ending.
    const bool isBase = u->baseInfo.type == UnitType::Base;
    const int team = u->teamIndex;
    if (isBase) {
        inGame = false;
        if (IngameUI* hud = ingameUI.get()) hud->gameObject()->SetActive(false);
        // Returns the holder to the position recorded in Start, and the camera to the holder's
        // origin, in the same time as the death delay.
        if (engine::GameObject* holder = camHolder.get())
            engine::TransformTweens::Move(holder->transform(), originalCamPos, delay);
        if (engine::Camera* camera = cam.get())
            engine::TransformTweens::LocalMove(*camera->transform(), glm::vec3(0.0f), delay);
        if (engine::Image* fade = fadeImage.get()) {
            fade->gameObject()->SetActive(true);
            engine::Ref<engine::Image> fadeRef(fade);
            engine::Tweens::To([fadeRef] { return fadeRef ? fadeRef->color.a : 0.0f; },
                               [fadeRef](float a) {
                                   if (engine::Image* image = fadeRef.get()) image->color.a = a;
                               },
                               0.8f, delay)
                .SetTarget(fade->Life())
                .OnComplete([fadeRef] {
                    if (engine::Image* image = fadeRef.get()) image->gameObject()->SetActive(false);
                });
        }
        if (IngameUI* hud = ingameUI.get()) hud->RecycleAllHealthBar();
    }
    // Coins come only from units of other teams in campaign; in versus nothing is dropped.
    if (isCampaign && team != 0) {
        if (!entityDropPrefab) {
            engine::Debug::LogError("GameManager: no entityDropPrefab; the coins of \"" + u->baseInfo.id +
                                    "\" are not dropped");
        } else if (EntityDrop* drop = Pool::Use(entityDropPrefab, u->transform()->position(),
                                                glm::quat(1, 0, 0, 0), nullptr, entityDropInstances)) {
            drop->Init(*this, u->currentInfo.drop);
        }
    }
    co_await engine::WaitForSeconds{delay};
    // Hiding the unit also frees it for reuse, since SpawnUnitInternal takes inactive units. Until
    // then a dying unit cannot be picked for a new spawn.
    if (EntityController* dead = unit.get()) dead->gameObject()->SetActive(false);
    if (engine::Image* fade = fadeImage.get()) fade->color.a = 0.0f;
    if (!isBase) co_return;
    if (isCampaign) {
        // The first argument is 0 when another team's base fell and 1 when team 0 lost its own.
        GameTrace::MatchEnd(team != 0 ? 0 : 1, true);
        if (team != 0) {
            if (WinUI* screen = winUI.get()) screen->Init(*this);
        } else {
            if (LoseUI* screen = loseUI.get()) screen->Init(*this);
        }
    } else {
        GameTrace::MatchEnd(team != 0 ? 0 : 1, false);
        engine::SceneManager::LoadSceneAsync(static_cast<int>(GameScene::Home));
    }
}
