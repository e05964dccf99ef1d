/*
 * Edits a UTF-8 string by code points and keeps the label and placeholder in step with it. Focus
 * follows the EventSystem's selection: activating or deactivating only changes the selection, and
 * OnSelect and OnDeselect then switch `focused` and the keyboard's text input. Typed text is
 * filtered in ProcessTextInput and stored through SetText, which cuts, refreshes and notifies.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
    std::string out;
    for (uint32_t cp : codepoints) AppendUtf8(out, cp);
    return out;
}

// Decodes first, so the limit counts code points and never splits a character. A limit of zero or
// less returns the text as it is.
std::string CutToLimit(const std::string& text, int limit) {
    if (limit <= 0) return text;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    if (cps.size() <= static_cast<size_t>(limit)) return text;
    cps.resize(static_cast<size_t>(limit));
    return EncodeUtf8(cps);
}
} // namespace

void InputField::SetText(const std::string& text) {
    const std::string cut = CutToLimit(text, characterLimit);
    // Compared after the cut, so text that differs only beyond the limit does not notify.
    if (cut == value) return;
    value = cut;
    RefreshLabel();
    onValueChanged.Invoke(value);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    value = CutToLimit(text, characterLimit);
    RefreshLabel();
}

int InputField::caretPosition() const {
    return static_cast<int>(DecodeUtf8(value).size());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
}

void InputField::OnSelect() {
    focused = true;
    // The blink is timed from here, so the caret is visible as soon as the field gets focus.
    focusTime = Time::unscaledTime();
    Input::SetTextInputActive(true);
}

void InputField::OnDeselect() {
    if (!focused) return;
    // Cleared before onEndEdit, so listeners see the field as no longer focused, and a further
    // OnDeselect returns at once.
    focused = false;
    Input::SetTextInputActive(false);
    onEndEdit.Invoke(value);
}

// `current` is the text before cp. For DecimalNumber, "-1.5" passes one character at a time, but a
// second separator or a minus after the first character is refused. Control characters are refused
// for every content type.
bool InputField::Accepts(uint32_t cp, const std::string& current) const {
    if (cp < 0x20 || cp == 0x7F) return false;
    auto isDigit = [](uint32_t c) { return c >= '0' && c <= '9'; };
    switch (contentType) {
    case InputContentType::Standard:
        return true;
    case InputContentType::IntegerNumber:
        return isDigit(cp) || (cp == '-' && current.empty());
    case InputContentType::DecimalNumber:
        if (isDigit(cp) || (cp == '-' && current.empty())) return true;
        return (cp == '.' || cp == ',') && current.find_first_of(".,") == std::string::npos;
    }
    return false;
}

void InputField::ProcessTextInput(const TextInput& input) {
    if (!focused) return;
    std::vector<uint32_t> cps = DecodeUtf8(value);
    // Grows along with `cps`, so each character is checked against those accepted just before it
    // in the same input.
    std::string current = value;
    for (uint32_t cp : DecodeUtf8(input.text)) {
        if (characterLimit > 0 && cps.size() >= static_cast<size_t>(characterLimit)) break;
        if (!Accepts(cp, current)) continue;
        cps.push_back(cp);
        AppendUtf8(current, cp);
    }
    // Backspaces apply after all the characters: "ab" with "c" typed and two backspaces gives "a".
    // SetText then notifies at most once for the whole input.
    for (int i = 0; i < input.backspaces && !cps.empty(); ++i) cps.pop_back();
    SetText(EncodeUtf8(cps));
    // Last, so that onEndEdit gets the text with this input applied.
    if (input.submit) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

// Reflect writes `value` without touching the label, so the label and placeholder are brought up
// to date here.
void InputField::OnEnable() {
    RefreshLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable(); // ends the edit when focused
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.get()) label->text = value;
    if (Graphic* shown = placeholder.get()) shown->SetEnabled(value.empty());
}

void InputField::DrawCaret(float pixelScale) const {
    const Text* label = textComponent.get();
    if (!focused || !label || !label->isActiveAndEnabled()) return;
    // Shown for the first half of each second since focus, hidden for the second half.
    if (std::fmod(Time::unscaledTime() - focusTime, 1.0) >= 0.5) return; // blinks
    const Font* font = label->ResolvedFont();
    if (!font) return;
    const ScreenRect rect = ComputeUiNode(*label->gameObject()).ScreenRectPixels();
    const float size = label->fontSize * pixelScale;
    const float width = font->LineWidth(value, size);
    const float height = font->LineHeight(size);
    // Puts the caret at the end of the text for each alignment. In a rectangle from 100 to 300
    // with text 60 wide, that is 160 for left, 230 for center and 300 for right.
    float x = rect.x + width;
    if (label->horizontalAlign() == TextAlign::Center) x = rect.center().x + width * 0.5f;
    if (label->horizontalAlign() == TextAlign::Right) x = rect.xMax();
    // y grows upwards and the quad starts at its bottom edge, so a top-aligned line begins one
    // line height below yMax.
    float y = rect.yMax() - height;
    if (label->verticalAlign() == TextVerticalAlign::Middle) y = rect.center().y - height * 0.5f;
    if (label->verticalAlign() == TextVerticalAlign::Bottom) y = rect.y;
    Draw2D::Quad({x, y, caretWidth * pixelScale, height}, caretColor);
}

} // namespace engine
