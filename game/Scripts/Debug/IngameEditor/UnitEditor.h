#pragma once
#include <string>

#include "Scripts/Data/GameData.h"
#include "Scripts/Debug/IngameEditor/UnitViewerEditor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Template.h"
#include "engine/ui/Selectable.h"

// The developer scene's unit list: one button per unit id of the data asset opening the edit form, a
// button copying the whole unit table to the clipboard as JSON, and one going back to the game scene.
class UnitEditor : public engine::Component {
public:
    engine::Ref<UnitViewerEditor> unitViewer;
    engine::Ref<engine::Transform> holder;
    engine::Prefab<engine::Button> btnUnitSelectPrefab;
    engine::Asset<GameData> gameData;
    engine::Ref<engine::Button> btnCopy;
    engine::Ref<engine::Button> btnReturnToGame;

    template <class V>
    void Reflect(V& v) {
        v("unitViewer", unitViewer);
        v("holder", holder);
        v("btnUnitSelectPrefab", btnUnitSelectPrefab);
        v("gameData", gameData);
        v("btnCopy", btnCopy);
        v("btnReturnToGame", btnReturnToGame);
    }

    void Start() override;
    // The clipboard text: the unit table as compact JSON in the game's convention.
    static std::string UnitTableJson(const GameData& data);
    void Copy() const;
};
