/*
 * Start wires the copy and return buttons, then builds one button per unit record, each passing
 * its id to the edit form. Copy turns the table into JSON at the moment of the click, so it
 * includes changes made to gameData since Start.
 */
#include "Scripts/Debug/IngameEditor/UnitEditor.h"

#include "Scripts/Utils/GameConstant.h"
#include "engine/core/GameObject.h"
#include "engine/input/Clipboard.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

void UnitEditor::Start() {
    engine::Ref<UnitEditor> self(this);
    if (btnCopy)
        btnCopy->onClick.AddListener([self] {
            if (self) self->Copy();
        });
    if (btnReturnToGame)
        btnReturnToGame->onClick.AddListener(
            [] { engine::SceneManager::LoadScene(static_cast<int>(GameScene::Game)); });
    // Checked after the two buttons above are wired, so they still respond when the list cannot be
    // built.
    if (!gameData || !btnUnitSelectPrefab || !holder) {
        engine::Debug::LogError("UnitEditor: gameData, btnUnitSelectPrefab and holder must be set");
        return;
    }
    // The list is built once; a record added to the table later gets no button.
    for (const auto& [unitId, info] : gameData->unitInfoData) {
        engine::Button* button = btnUnitSelectPrefab.Instantiate(holder.get());
        if (!button) continue;
        button->gameObject()->name = "btn_" + unitId;
        if (engine::Text* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->text = unitId;
        // Each click looks the record up again, so the form always shows the current record.
        button->onClick.AddListener([self, id = unitId] {
            // The id is the lambda's own copy, because the loop variable is gone by the time of a
            // click.
            if (self && self->unitViewer) self->unitViewer->Init(id);
        });
    }
}

std::string UnitEditor::UnitTableJson(const GameData& data) {
    return engine::ToJsonText(data.unitInfoData);
}

void UnitEditor::Copy() const {
    if (!gameData) {
        engine::Debug::LogError("UnitEditor: no gameData to copy");
        return;
    }
    engine::Clipboard::SetText(UnitTableJson(*gameData));
}
