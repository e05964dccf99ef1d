/*
 * Runs a dropped coin from credit to recycling: Init adds to the manager's running total before
 * refreshing the card UI, then starts the routine whose end deactivates the object, while Update
 * spins it each frame.
 */
#include "Scripts/Unit/EntityDrop.h"

#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"

namespace {
// Keeps what follows the last slash, extension included: "a/b/coin.wav" gives "coin.wav", and a
// path without a slash comes back whole.
std::string AssetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void EntityDrop::Init(GameManager& gameManager, float coin) {
    gameManager.currentCoinDropped += coin;
    GameTrace::CoinDrop(coin, transform()->position(), gameManager.currentCoinDropped);
    if (IngameUI* hud = gameManager.ingameUI.get()) hud->UpdateCardStatus();
    StartRoutine(DelayRecycle(1.0f));
    // A drop without its clip stays silent.
    if (coinDrop)
        if (SoundManager* sound = SoundManager::instance.get())
            sound->PlayEffect(audioSource.get(), AssetName(coinDrop.path()));
}

engine::Routine EntityDrop::DelayRecycle(float duration) {
    // Tween and wait share one duration, so the object is hidden as the rise ends.
    engine::TransformTweens::LocalMoveAxis(*transform(), 1, 5.0f, duration);
    co_await engine::WaitForSeconds{duration};
    gameObject()->SetActive(false);
}

void EntityDrop::Update() {
    transform()->Rotate(glm::vec3(0, 1, 0), 360.0f * engine::Time::deltaTime());
}
