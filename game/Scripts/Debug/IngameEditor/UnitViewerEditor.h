#pragma once
#include <string>

#include "Scripts/Data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// The unit editor's form: shows one unit record of the data asset and writes the edited values back into
// it (in memory only). Each input's placeholder shows the record's current value; an empty input keeps it.
class UnitViewerEditor : public engine::Component {
public:
    engine::Ref<engine::Text> glyrName;
    engine::Ref<engine::Dropdown> rarity;
    engine::Ref<engine::Dropdown> unitType;
    engine::Ref<engine::Dropdown> unitTag;
    engine::Ref<engine::InputField> cost;
    engine::Ref<engine::InputField> cap;
    engine::Ref<engine::InputField> spawnCount;
    engine::Ref<engine::InputField> spawnCoolDown;
    engine::Ref<engine::InputField> capacity;
    engine::Ref<engine::InputField> maxHp;
    engine::Ref<engine::InputField> moveSpeed;
    engine::Ref<engine::InputField> detectRange;
    engine::Ref<engine::InputField> sizeMulti;
    engine::Ref<engine::InputField> armor;
    engine::Ref<engine::InputField> resistance;
    engine::Ref<engine::InputField> abilities;
    engine::Ref<engine::Button> btnSave;
    std::string id;
    engine::Asset<GameData> gameData;
    // Says why a save was refused (the input and its text), or why a value cannot be shown as it is.
    engine::Ref<engine::Text> glyrStatus;

    template <class V>
    void Reflect(V& v) {
        v("glyrName", glyrName);
        v("rarity", rarity);
        v("unitType", unitType);
        v("unitTag", unitTag);
        v("cost", cost);
        v("cap", cap);
        v("spawnCount", spawnCount);
        v("spawnCoolDown", spawnCoolDown);
        v("capacity", capacity);
        v("maxHp", maxHp);
        v("moveSpeed", moveSpeed);
        v("detectRange", detectRange);
        v("sizeMulti", sizeMulti);
        v("armor", armor);
        v("resistance", resistance);
        v("abilities", abilities);
        v("btnSave", btnSave);
        v("id", id);
        v("gameData", gameData);
        v("glyrStatus", glyrStatus);
    }

    void Start() override;
    // Shows the form for the unit record under `id`.
    void Init(const std::string& unitId);
    // Writes the form back into the record; false (form left open, the faulty input named) on bad input.
    bool Save();

private:
    void SetStatus(const std::string& text);
};
