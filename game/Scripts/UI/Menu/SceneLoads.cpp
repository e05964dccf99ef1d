/*
 * Defers starting the mode to the load's callback, which does nothing if the scene has no
 * GameManager.
 */
#include "Scripts/UI/Menu/SceneLoads.h"

#include "Scripts/Manager/GameManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

void LoadGameScene(bool isCampaign) {
    engine::SceneManager::LoadSceneAsync(2, [isCampaign] {
        if (GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>())
            manager->Init(isCampaign);
    });
}
