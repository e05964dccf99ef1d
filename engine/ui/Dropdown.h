#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class GameObject;

struct DropdownOption {
    std::string text;
    template <class V>
    void Reflect(V& v) {
        v("text", text);
    }
};

// A choice among text options. `value` is the selected index; `captionText` shows the selected
// option's text (RefreshShownValue; code may also write the caption itself). A click opens a list of
// the options below the dropdown, over everything else on its canvas; clicking an option selects it and
// closes the list, clicking outside closes it. A value change notifies onValueChanged with the index.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> captionText;
    std::vector<DropdownOption> options;
    float itemHeight = 0.0f; // canvas units; 0: the dropdown's own height
    float itemFontSize = 20.0f;
    glm::vec4 listColor{1.0f};
    glm::vec4 itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    UiEvent<int> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        ReflectSelectable(v);
        v("captionText", captionText);
        v("options", options);
        v("value", selected);
        v("itemHeight", itemHeight);
        v("itemFontSize", itemFontSize);
        v("listColor", listColor);
        v("itemTextColor", itemTextColor);
    }

    int value() const { return selected; }
    // Clamped to the options (0 when there are none); notifies when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(const std::string& text) { AddOptions({text}); }
    // The caption shows the selected option's text (empty without options).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    // The open list (null while closed): a child of the canvas with "Blocker" and "Items/Item 0", "Items/Item
    // 1"...
    GameObject* listObject() const { return list.get(); }

    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int index, bool notify);
    int selected = 0;
    Ref<GameObject> list;
};

} // namespace engine
