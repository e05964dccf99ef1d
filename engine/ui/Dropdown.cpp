/*
 * Keeps an index into the options and builds the open list anew on each Show, as ordinary UI
 * objects under the canvas. SetValue and SetValueWithoutNotify share Set, which updates the
 * caption before it notifies. A click leads to Show; an item's button calls SetValue and then
 * Hide, while the blocker's button only calls Hide. `list` is both the handle to the open objects
 * and the expanded flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Dropdown::Set(int index, bool notify) {
    if (options.empty()) return;
    // With three options, 7 becomes 2 and -1 becomes 0. The comparison uses the clamped index, so
    // asking for 7 while 2 is selected changes nothing and notifies nobody.
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == selected) return;
    selected = index;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(selected);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

// Goes back to index 0 without invoking onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    selected = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) options.push_back({text});
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // Reflect writes `selected` directly, so it may be out of range here; the lookup clamps a copy
    // and leaves the field as it is.
    if (options.empty())
        caption->text.clear();
    else
        caption->text =
            options[static_cast<size_t>(std::clamp(selected, 0, static_cast<int>(options.size()) - 1))].text;
}

namespace {
RectTransform* AddRect(GameObject& object) {
    auto* rt = object.GetComponent<RectTransform>();
    return rt ? rt : object.AddComponent<RectTransform>();
}
} // namespace

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    const UiNode node = ComputeUiNode(*gameObject());
    if (!node.canvas) return;
    const float factor = node.canvas->scaleFactor();
    const ScreenRect own = node.ScreenRectPixels();
    // Pixels to canvas units, which the rectangles below are given in: at a scale factor of 2, a
    // width of 400 pixels becomes 200.
    const ScreenRect r{own.x / factor, own.y / factor, own.width / factor, own.height / factor};
    const float h = itemHeight > 0.0f ? itemHeight : r.height;
    const float listHeight = h * static_cast<float>(options.size());

    GameObject* listObject = GameObject::Create("Dropdown List", node.canvas->transform());
    list.Reset(listObject);
    AddRect(*listObject)->SetFill();

    // A press anywhere outside the options closes the list.
    GameObject* blocker = GameObject::Create("Blocker", &listObject->transform());
    AddRect(*blocker)->SetFill();
    // With zero alpha Image::Draw skips it, yet it still takes presses, because the hit test looks
    // at the rectangle and not at the colour.
    auto* blockerImage = blocker->AddComponent<Image>();
    blockerImage->color = glm::vec4(0.0f);
    // The list hangs under the canvas, not under the dropdown, so the callbacks hold a Ref and
    // test it before use.
    Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (self) self->Hide();
    });

    GameObject* items = GameObject::Create("Items", &listObject->transform());
    auto* itemsRect = AddRect(*items);
    itemsRect->anchorMin = itemsRect->anchorMax = glm::vec2(0.0f);
    // y grows upwards. The list opens above only when it fits there and not below: with r.y 100,
    // yMax 140, a list height of 120 and a canvas height of 600, 100 - 120 is negative and 260
    // fits, so it goes above.
    const bool below = r.y - listHeight >= 0.0f || r.yMax() + listHeight > node.canvas->size().y;
    itemsRect->pivot = below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
    itemsRect->anchoredPosition = below ? glm::vec2(r.x, r.y) : glm::vec2(r.x, r.yMax());
    itemsRect->sizeDelta = {r.width, listHeight};
    items->AddComponent<Image>()->color = listColor;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), &items->transform());
        auto* rt = AddRect(*item);
        rt->anchorMin = {0.0f, 1.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->pivot = {0.5f, 1.0f};
        // Rows hang from the top edge of the items rectangle: with h at 40, item 2 sits at -80.
        rt->anchoredPosition = {0.0f, -h * static_cast<float>(i)};
        rt->sizeDelta = {0.0f, h};
        auto* background = item->AddComponent<Image>();
        background->color =
            static_cast<int>(i) == selected ? glm::vec4(0.8f, 0.88f, 1.0f, 1.0f) : glm::vec4(0.0f);
        auto* button = item->AddComponent<Button>();
        button->targetGraphic.Reset(background);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (!self) return;
            self->SetValue(index);
            self->Hide();
        });
        GameObject* label = GameObject::Create("Text", &item->transform());
        auto* labelRect = AddRect(*label);
        labelRect->SetFill();
        labelRect->sizeDelta = {-20.0f, 0.0f};
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
    }
}

void Dropdown::Hide() {
    if (GameObject* open = list.get()) GameObject::Destroy(open);
    list.Reset();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

} // namespace engine
