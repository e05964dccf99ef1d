#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/ui/Image.h"

class GameData;
class SoundManager;

// The boot scene's loader: loads the saved progress, starts the persistent audio manager, fills the
// loading bar over one second, then replaces the boot scene with the game scene in campaign mode.
class GameLoading : public engine::Component {
public:
    engine::Asset<GameData> gameData;
    engine::Ref<engine::Image> loadingFill;
    engine::Ref<SoundManager> soundManager;

    template <class V>
    void Reflect(V& v) {
        v("gameData", gameData);
        v("loadingFill", loadingFill);
        v("soundManager", soundManager);
    }

    void Start() override;
};
