#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/text/Enum.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };
ENGINE_ENUM_NAMES(InputContentType, {InputContentType::Standard, "Standard"},
                  {InputContentType::IntegerNumber, "IntegerNumber"},
                  {InputContentType::DecimalNumber, "DecimalNumber"})

// A one-line text field. A click focuses it: from then on the keyboard's text events of each frame are
// appended at the caret (the end of the text), backspace removes the last character, enter ends the
// edit, and so does a press anywhere else. `textComponent` shows the text; `placeholder` shows while
// the text is empty. Number content types take only the characters of a number.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0; // code points; 0 is no limit
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretWidth = 2.0f;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    template <class V>
    void Reflect(V& v) {
        ReflectSelectable(v);
        v("text", value);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("contentType", contentType);
        v("characterLimit", characterLimit);
        v("caretColor", caretColor);
        v("caretWidth", caretWidth);
    }

    const std::string& text() const { return value; }
    // Replaces the text (cut to the character limit); notifies onValueChanged when it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused; }
    // Caret position in code points (always at the end of the text).
    int caretPosition() const;

    // Focuses the field (it becomes the selected widget) / ends the edit (onEndEdit with the text).
    void ActivateInputField();
    void DeactivateInputField();
    // Applies typed input as the keyboard would: characters the content type allows, then backspaces,
    // then enter. Works only while focused.
    void ProcessTextInput(const TextInput& input);

    void OnPointerClick(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

    // Draws the caret over the text (the canvas calls this after the field's children).
    void DrawCaret(float pixelScale) const;

private:
    bool Accepts(uint32_t codepoint, const std::string& current) const;
    void RefreshLabel();

    std::string value;
    bool focused = false;
    double focusTime = 0.0;
};

} // namespace engine
