#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class GameManager;

// What the win and the lose screens share: the same fields, the payout of the match's dropped coins into
// the current stage's purse, and the two buttons back to the stage select (the second pays the reward
// once more first).
class MatchEndUI : public engine::Component {
public:
    engine::Ref<engine::Button> btnMenu;
    engine::Ref<engine::Button> btnAds;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Text> glyrCoin;
    float coin = 0.0f; // the reward paid by the last Init
    engine::Asset<engine::AudioClip> clip;

    template <class V>
    void Reflect(V& v) {
        v("btnMenu", btnMenu);
        v("btnAds", btnAds);
        v("gameManager", gameManager);
        v("glyrCoin", glyrCoin);
        v("coin", coin);
        v("clip", clip);
    }

    void Start() override;

protected:
    // Steps after the screen is shown: remember the manager, (the win screen's first clear), show and pay
    // the reward, reset the map, play the clip.
    void Show(GameManager& manager, bool isWin);

private:
    void OnMenu();
    void OnAds();
    void PayReward(GameManager& manager);
};
