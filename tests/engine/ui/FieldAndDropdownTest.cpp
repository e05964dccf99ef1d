/*
 * Drives text fields and dropdowns with simulated taps, text and keys, then checks their state and
 * the events they raise. Fields built by the fixture write their change and end-of-edit events to
 * one shared log, so a test can check the order of notifications as well as the text. Typed input
 * is handed to Input as SDL events, and the tests call Step before they read the result. The
 * dropdown tests collect their change events in a local vector instead.
 */
#include <SDL2/SDL.h>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

class FieldAndDropdownTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // The text and placeholder rects start at 5 and are 190 wide, which leaves a margin of 5 on
    // both sides of the 200 wide field.
    InputField* MakeField(const char* name, glm::vec2 position,
                          InputContentType type = InputContentType::Standard) {
        auto* field = MakeSelectable<InputField>(name, canvas->gameObject(), position, {200, 40});
        auto* text = MakeRect("Text", field->gameObject(), {5, 0}, {190, 40})->AddComponent<Text>();
        auto* placeholder =
            MakeRect("Placeholder", field->gameObject(), {5, 0}, {190, 40})->AddComponent<Text>();
        placeholder->text = "enter a value";
        field->textComponent.Reset(text);
        field->placeholder.Reset(placeholder);
        field->contentType = type;
        field->onValueChanged.AddListener([this](const std::string& t) { log.push_back("changed:" + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { log.push_back("end:" + t); });
        return field;
    }
    // Sends the whole string as one text event. SDL's event buffer has a fixed size and
    // SDL_strlcpy cuts longer input to fit it, so test strings have to stay short.
    static void TypeKeys(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        Input::HandleSdlEvent(e);
    }
    // Sends key down and key up back to back, so both arrive before the next Step. Only the key
    // symbol is filled in; scancode and modifiers stay zero.
    static void PressKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Input::HandleSdlEvent(e);
        e.type = SDL_KEYUP;
        Input::HandleSdlEvent(e);
    }
    Canvas* canvas = nullptr;
    // Entries carry the text but not the field's name, so tests with two fields tell them apart by
    // order and value.
    std::vector<std::string> log;
};

TEST_F(FieldAndDropdownTest, AClickedFieldTakesTheKeyboardUntilEnter) {
    InputField* field = MakeField("cost", {100, 100});
    TypeKeys("lost"); // nothing is focused yet
    Step();
    EXPECT_EQ(field->text(), "");
    Tap(Centre(field));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::currentSelected(), field);

    TypeKeys("12");
    Step();
    // The text and the backspace come in the same frame and must be applied in order: 12 becomes
    // 12é4, then the 4 is removed.
    TypeKeys("é4");
    PressKey(SDLK_BACKSPACE);
    Step();
    EXPECT_EQ(field->text(), "12é");
    // The caret counts characters and not bytes: é takes two bytes in UTF-8, yet the caret behind
    // it is at 3.
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(field->textComponent->text, "12é");
    EXPECT_FALSE(field->placeholder->enabled());
    PressKey(SDLK_RETURN);
    Step();
    EXPECT_FALSE(field->isFocused());
    // The second frame reports its net result once; the passing state 12é4 never reaches the
    // listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"changed:12", "changed:12é", "end:12é"}));
}

TEST_F(FieldAndDropdownTest, APressElsewhereEndsTheEditAndTheContentTypeFiltersTyping) {
    InputField* number = MakeField("speed", {100, 100}, InputContentType::DecimalNumber);
    InputField* whole = MakeField("count", {100, 200}, InputContentType::IntegerNumber);
    number->characterLimit = 5;
    Tap(Centre(number));
    // The characters kept are -, 1, 2, . and 5, which already fill the limit of five, so the valid
    // digits 7 and 9 find no room.
    TypeKeys("-1a2.5.7,9");
    Step();
    EXPECT_EQ(number->text(), "-12.5"); // letters and a second separator dropped, cut at 5 characters
    Tap({1000, 600});                   // empty screen
    EXPECT_FALSE(number->isFocused());
    EXPECT_EQ(log.back(), "end:-12.5");

    Tap(Centre(whole));
    TypeKeys("4-2.0");
    Step();
    // A minus is refused once a digit stands before it, and the point is dropped but not the zero
    // after it, so the result is 420 and not 42.
    EXPECT_EQ(whole->text(), "420");
    Tap(Centre(number)); // focus moves: the first field's edit ends
    EXPECT_FALSE(whole->isFocused());
    EXPECT_TRUE(number->isFocused());
    EXPECT_EQ(log.back(), "end:420");

    // Code writes notify too, and clearing the text brings the placeholder back.
    number->SetText("");
    EXPECT_EQ(log.back(), "changed:");
    EXPECT_TRUE(number->placeholder->enabled());
    // A field that is not interactable cannot be focused.
    whole->interactable = false;
    Tap(Centre(whole));
    EXPECT_FALSE(whole->isFocused());
}

TEST_F(FieldAndDropdownTest, DropdownOptionsValueAndCaption) {
    auto* dropdown = MakeSelectable<Dropdown>("rarity", canvas->gameObject(), {100, 500}, {200, 40});
    auto* caption = MakeRect("Label", dropdown->gameObject(), {0, 0}, {200, 40})->AddComponent<Text>();
    dropdown->captionText.Reset(caption);
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    dropdown->AddOptions({"Common", "Rare", "Epic"});
    EXPECT_EQ(caption->text, "Common");
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(9); // clamped to the last option
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Epic");
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "Rare");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
    dropdown->SetValue(1); // no options: nothing to select
    EXPECT_EQ(dropdown->value(), 0);
    // Only the first SetValue(2) notifies. The repeat and the clamped 9 leave the value at 2,
    // SetValueWithoutNotify is silent, and neither the first AddOptions nor the reset to 0 in
    // ClearOptions reports a change.
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(FieldAndDropdownTest, ClickingOpensTheListAndAnOptionSelectsAndClosesIt) {
    auto* dropdown = MakeSelectable<Dropdown>("type", canvas->gameObject(), {100, 500}, {200, 40});
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    dropdown->AddOptions({"Melee", "Range", "Worker"});
    // Something under where the list opens: the list is drawn and hit above it.
    bool underneathClicked = false;
    // Spans y 380 to 500, exactly the three 40 high rows below the dropdown. As a later sibling it
    // would win the press if the list followed plain hierarchy order.
    auto* underneath = MakeSelectable<Button>("Under", canvas->gameObject(), {100, 380}, {200, 120});
    underneath->onClick.AddListener([&] { underneathClicked = true; });

    Tap(Centre(dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    Transform* items = dropdown->listObject()->transform().Find("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->childCount(), 3);
    // Rows run down from 500: the first covers 460 to 500, the second 420 to 460 and the third 380
    // to 420, so the top of the third is 420.
    const ScreenRect third = ComputeUiNode(*items->GetChild(2)->gameObject()).ScreenRectPixels();
    EXPECT_NEAR(third.yMax(), 500 - 2 * 40, 1e-3f); // the options hang below the dropdown, 40 high each
    EXPECT_NEAR(third.x, 100, 1e-3f);
    Tap(third.center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_FALSE(underneathClicked);

    // A press outside the list closes it without a change.
    Tap(Centre(dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({1000, 100});
    Step(); // the list object is gone at the end of the frame
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(canvas->transform()->Find("Dropdown List"), nullptr);
}

} // namespace
