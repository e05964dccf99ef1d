#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/time/Routine.h"

class GameManager;

// The coin drop of a killed opponent: credits the coins at once, rises to height 5 and spins for a second
// with the coin sound, then hides itself for the pool to reuse.
class EntityDrop : public engine::Component {
public:
    static constexpr int ExecutionOrder = 700;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> coinDrop; // played by its asset name through the sound manager

    template <class V>
    void Reflect(V& v) {
        v("audioSource", audioSource);
        v("coinDrop", coinDrop);
    }

    void Init(GameManager& gameManager, float coin);
    void Update() override;

private:
    engine::Routine DelayRecycle(float duration);
};
