/*
 * Sets up data and sound before starting a tween whose completion callback changes the scene, so
 * the change waits for the full second.
 */
#include "Scripts/Manager/GameLoading.h"

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/Menu/SceneLoads.h"
#include "engine/time/Tween.h"

void GameLoading::Start() {
    if (gameData) UserData::Init(*gameData);
    if (soundManager) soundManager->Init(gameData.shared());
    engine::Image* fill = loadingFill.get();
    if (fill) fill->SetFillAmount(0.0f);
    // The callbacks hold this Ref themselves; without a bar, reads give 1.0 and writes are
    // skipped.
    engine::Ref<engine::Image> bar = loadingFill;
    engine::Tweens::To([bar] { return bar ? bar->fillAmount() : 1.0f; },
                       [bar](float value) {
                           if (bar) bar->SetFillAmount(value);
                       },
                       1.0f, 1.0f)
        .OnComplete([] { LoadGameScene(true); });
}
