#include "Scripts/Debug/IngameEditor/UnitViewerEditor.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/text/Enum.h"
#include "engine/text/NumberText.h"

namespace {

// The options are the member names in value order, so the index to select is the member's position in
// that list: an enumeration whose values are not 0..n-1 (flags, gaps) would select the wrong member or
// none if the value itself were used. A value no member has gets -1.
template <class E>
int OptionIndexOf(E value) {
    const auto names = engine::EnumNames<E>();
    const std::string name = engine::EnumToString(value);
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Fills the dropdown with the enumeration's names and selects the record's value; the caption shows the
// selected option, which is what a save writes. A value no member has (flags the data gives a meaning,
// such as a unit tag 1) gets its number as one more option, so saving the form keeps it.
template <class E>
void ShowEnum(engine::Dropdown* dropdown, E value) {
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(engine::EnumNames<E>());
    int index = OptionIndexOf(value);
    if (index < 0) {
        dropdown->AddOption(engine::EnumToString(value));
        index = static_cast<int>(dropdown->options.size()) - 1;
    }
    dropdown->SetValueWithoutNotify(index);
    dropdown->RefreshShownValue();
}

// The member named by the selected option's text, letter case ignored (or the number an extra option
// shows).
template <class E>
bool ReadEnum(const engine::Dropdown* dropdown, E& out) {
    if (!dropdown) return true;
    const int index = dropdown->value();
    if (index < 0 || index >= static_cast<int>(dropdown->options.size())) return false;
    return engine::TryParseEnum(dropdown->options[static_cast<size_t>(index)].text, out);
}

void ShowPlaceholder(engine::InputField* input, const std::string& text) {
    if (!input) return;
    if (auto* label = dynamic_cast<engine::Text*>(input->placeholder.get())) label->text = text;
}

std::string JoinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
    return joined;
}

} // namespace

void UnitViewerEditor::Start() {
    if (!btnSave) return;
    engine::Ref<UnitViewerEditor> self(this);
    btnSave->onClick.AddListener([self] {
        if (self) self->Save();
    });
}

void UnitViewerEditor::Init(const std::string& unitId) {
    gameObject()->SetActive(true);
    id = unitId;
    const UnitInfo* found = gameData ? gameData->unitInfoData.Find(id) : nullptr;
    if (!found) {
        engine::Debug::LogError("UnitViewerEditor: no unit record \"" + id + "\"");
        return;
    }
    const UnitInfo record = *found;
    if (glyrName) glyrName->text = id;

    ShowEnum(rarity.get(), record.rarity);
    ShowEnum(unitType.get(), record.type);
    ShowEnum(unitTag.get(), record.tag);
    SetStatus("");

    ShowPlaceholder(maxHp.get(), engine::FloatToString(record.maxHp));
    ShowPlaceholder(moveSpeed.get(), engine::FloatToString(record.moveSpeed));
    ShowPlaceholder(capacity.get(), engine::FloatToString(record.capacity));
    ShowPlaceholder(sizeMulti.get(), engine::FloatToString(record.sizeMulti));
    ShowPlaceholder(detectRange.get(), engine::FloatToString(record.detectRange));
    ShowPlaceholder(cost.get(), engine::FloatToString(record.cost));
    ShowPlaceholder(spawnCoolDown.get(), engine::FloatToString(record.spawnCooldown));
    ShowPlaceholder(spawnCount.get(), engine::FloatToString(record.spawnCount));
    ShowPlaceholder(cap.get(), engine::FloatToString(record.spawnCap));
    ShowPlaceholder(armor.get(), engine::FloatToString(record.armor));
    ShowPlaceholder(resistance.get(), engine::FloatToString(record.resistance));
    // A record without abilities (null in the data) shows empty text.
    ShowPlaceholder(abilities.get(), JoinIds(record.abilities));
    // The inputs' own texts stay: a value typed for one unit is applied by the next save of another.
}

bool UnitViewerEditor::Save() {
    UnitInfo* stored = gameData ? gameData->unitInfoData.Find(id) : nullptr;
    if (!stored) {
        SetStatus("no unit record \"" + id + "\"");
        return false;
    }
    UnitInfo record = *stored;
    if (!ReadEnum(rarity.get(), record.rarity) || !ReadEnum(unitType.get(), record.type) ||
        !ReadEnum(unitTag.get(), record.tag)) {
        SetStatus("a dropdown has no option selected");
        return false;
    }
    struct NumberInput {
        const char* name;
        engine::InputField* input;
        float* field;
    };
    const NumberInput inputs[] = {
        {"maxHp", maxHp.get(), &record.maxHp},
        {"moveSpeed", moveSpeed.get(), &record.moveSpeed},
        {"capacity", capacity.get(), &record.capacity},
        {"sizeMulti", sizeMulti.get(), &record.sizeMulti},
        {"detectRange", detectRange.get(), &record.detectRange},
        {"cost", cost.get(), &record.cost},
        {"spawnCoolDown", spawnCoolDown.get(), &record.spawnCooldown},
        {"spawnCount", spawnCount.get(), &record.spawnCount},
        {"cap", cap.get(), &record.spawnCap},
        {"armor", armor.get(), &record.armor},
        {"resistance", resistance.get(), &record.resistance},
    };
    for (const NumberInput& number : inputs) {
        if (!number.input || number.input->text().empty()) continue;
        // Strict: junk, trailing text, NaN or infinity text and values beyond a float stop the save here,
        // before anything is written back.
        if (!engine::TryParseFloat(number.input->text(), *number.field)) {
            SetStatus(std::string(number.name) + ": \"" + number.input->text() + "\" is not a number");
            return false;
        }
    }
    if (abilities && !abilities->text().empty()) {
        // Split at ",", empty parts dropped, the others kept as typed (spaces included).
        std::vector<std::string> ids;
        const std::string& text = abilities->text();
        size_t start = 0;
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            if (comma > start) ids.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        record.abilities = std::move(ids);
    }
    gameData->unitInfoData.Set(id, std::move(record));
    SetStatus("");
    gameObject()->SetActive(false);
    return true;
}

void UnitViewerEditor::SetStatus(const std::string& text) {
    if (glyrStatus) glyrStatus->text = text;
    if (!text.empty()) engine::Debug::LogError("UnitViewerEditor: " + id + ": " + text);
}
