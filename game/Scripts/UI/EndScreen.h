#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"

class GameManager;

// What the win and lose screens share: the reward of the last showing and its label text. Stand-in
// until the front end gives them their buttons and widgets.
class EndScreen : public engine::Component {
public:
    engine::Ref<GameManager> gameManager;
    std::string glyrCoin; // the reward label's text, "+" and the reward
    float coin = 0.0f;    // the reward paid by the last Init
    engine::Asset<engine::AudioClip> clip;

    template <class V>
    void Reflect(V& v) {
        v("glyrCoin", glyrCoin);
        v("coin", coin);
        v("clip", clip);
    }

    // Back to the stage select (the menu button).
    void OnMenu();
    // Pays the reward again, then back to the stage select (the second button).
    void OnAds();

protected:
    // Shows the screen, pays the dropped coins into the current stage's purse, resets the map, plays the
    // clip.
    void PayAndReset(GameManager& gameManager);
};
