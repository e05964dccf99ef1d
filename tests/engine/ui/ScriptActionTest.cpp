/*
 * Runs script lines such as click, type and choose against real widgets and checks what the
 * widgets and their listeners saw. The fixture builds one panel with a button, an input field and
 * a dropdown, and records clicks and finished edits in its own fields. RunScript loads the text,
 * then alternates between running due lines and stepping a frame, and returns the error text or an
 * empty string. The last test reads widget state back from the JSON dump instead.
 */
#include "UiFixture.h"
#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/app/UiActions.h"
#include "engine/reflect/Json.h"
#include "engine/time/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class ScriptActionTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterBuiltInScriptActions();
        canvas = MakeCanvas();
        // The panel covers the whole 1280x720 canvas from corner 0, 0, so positions inside it are
        // also screen pixels.
        panel = MakeRect("StageUI", canvas->gameObject(), {0, 0}, {1280, 720});
        play = MakeSelectable<Button>("btnPlay", panel, {500, 300}, {200, 80});
        play->onClick.AddListener([this] { ++clicks; });
        cost = MakeSelectable<InputField>("cost", panel, {100, 100}, {200, 40});
        cost->contentType = InputContentType::DecimalNumber;
        cost->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        rarity = MakeSelectable<Dropdown>("rarity", panel, {100, 600}, {200, 40});
        rarity->AddOptions({"Common", "Rare", "Epic"});
    }
    // Runs a script through the frame loop the way the runner does, for `frames` frames.
    std::string RunScript(const std::string& text, int frames = 4) {
        // The script is local, so each call starts afresh, while widgets, recorded clicks and the
        // clock carry over from one call to the next.
        Script script;
        std::string error;
        // A line that fails to load and an action that fails to run both come back as text, so a
        // test tells them apart by what the text mentions.
        if (!script.LoadText(text, "test.jsonl", error)) return error;
        for (int i = 0; i < frames; ++i) {
            // Actions run before the frame, so the touches or typing they cause are handled by the
            // Step that follows. A failing action returns at once, without that frame.
            if (!script.RunDue(Time::unscaledTime(), error)) return error;
            Step();
        }
        return "";
    }
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* play = nullptr;
    InputField* cost = nullptr;
    Dropdown* rarity = nullptr;
    int clicks = 0;
    std::vector<std::string> ended;
};

TEST_F(ScriptActionTest, ClickPressesAndReleasesAtTheWidgetCentre) {
    EXPECT_EQ(RunScript(R"({"t":0,"do":"click","path":"Canvas/StageUI/btnPlay"})"), "");
    EXPECT_EQ(clicks, 1);
    // Covered by another widget: the press goes to the one on top, as a finger's would.
    MakeImage("Cover", panel, {450, 250}, {300, 200});
    // The button's centre is 600, 340. The cover spans 450 to 750 by 250 to 450 and was created
    // later in the same panel, so it takes the press; the action itself still succeeds.
    EXPECT_EQ(RunScript(R"({"t":0,"do":"click","path":"Canvas/StageUI/btnPlay"})"), "");
    EXPECT_EQ(clicks, 1);
    // Toggles flip through the same path.
    Toggle* toggle = MakeSelectable<Toggle>("tgMusic", canvas->gameObject(), {1000, 600}, {40, 40});
    EXPECT_EQ(RunScript(R"({"t":0,"do":"click","path":"Canvas/tgMusic"})"), "");
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(ScriptActionTest, TypeAndChooseGoThroughTheWidgets) {
    std::vector<int> chosen;
    rarity->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(RunScript(R"({"t":0,"do":"type","path":"Canvas/StageUI/cost","text":"12.5"}
{"t":0,"do":"choose","path":"Canvas/StageUI/rarity","index":2})"),
              "");
    EXPECT_EQ(cost->text(), "12.5");
    EXPECT_FALSE(cost->isFocused());
    // A type action is a complete edit: the field has lost focus again and onEndEdit was raised
    // once, with the whole text.
    EXPECT_EQ(ended, std::vector<std::string>{"12.5"});
    EXPECT_EQ(rarity->value(), 2);
    EXPECT_EQ(chosen, std::vector<int>{2});

    // Typing replaces the text unless told to append; the content type filters what is typed.
    EXPECT_EQ(RunScript(R"({"t":0,"do":"type","path":"Canvas/StageUI/cost","text":"7x"}
{"t":0,"do":"type","path":"Canvas/StageUI/cost","text":".25","append":true})"),
              "");
    // The decimal filter drops the x and leaves "7"; the second line then adds ".25" to it.
    EXPECT_EQ(cost->text(), "7.25");
}

TEST_F(ScriptActionTest, BadWidgetActionsFailWithTheReason) {
    play->interactable = false;
    // The dropdown is still found by its path while inactive, which is what lets the error say so
    // rather than report a missing object.
    rarity->gameObject()->SetActive(false);
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {R"({"t":0,"do":"click","path":"Canvas/Nope"})", "no object at \"Canvas/Nope\""},
        {R"({"t":0,"do":"click"})", "\"path\""},
        {R"({"t":0,"do":"type","path":"Canvas/StageUI/btnPlay","text":"1"})", "has no InputField"},
        {R"({"t":0,"do":"type","path":"Canvas/StageUI/cost"})", "\"text\""},
        {R"({"t":0,"do":"choose","path":"Canvas/StageUI/rarity","index":1})", "is not active"},
        {R"({"t":0,"do":"choose","path":"Canvas/StageUI/cost","index":0})", "has no Dropdown"},
    };
    for (const Case& c : cases) {
        // One frame is enough, as each of these errors is returned by the first load or run.
        const std::string error = RunScript(c.line, 1);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.line << " -> " << error;
    }
    rarity->gameObject()->SetActive(true);
    // The object is active again, so the index check is reached: three options allow 0 to 2.
    EXPECT_NE(RunScript(R"({"t":0,"do":"choose","path":"Canvas/StageUI/rarity","index":3})", 1)
                  .find("out of range"),
              std::string::npos);
    cost->interactable = false;
    EXPECT_NE(RunScript(R"({"t":0,"do":"type","path":"Canvas/StageUI/cost","text":"1"})", 1)
                  .find("not interactable"),
              std::string::npos);
    // A click on a non-interactable button is a real press that does nothing.
    EXPECT_EQ(RunScript(R"({"t":0,"do":"click","path":"Canvas/StageUI/btnPlay"})"), "");
    EXPECT_EQ(clicks, 0);
    // A click on a hidden button presses nothing and is no script error.
    play->interactable = true;
    play->gameObject()->SetActive(false);
    EXPECT_EQ(RunScript(R"({"t":0,"do":"click","path":"Canvas/StageUI/btnPlay"})"), "");
    play->gameObject()->SetActive(true);
    // Extra frames after showing the button again make sure that no press was kept back and lands
    // late.
    Step(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptActionTest, TheDumpShowsEveryWidgetsState) {
    play->interactable = false;
    Image* fill = MakeImage("loadingFill", panel, {0, 0}, {100, 10});
    fill->imageType = ImageType::Filled;
    fill->SetFillAmount(0.4f);
    Toggle* toggle = MakeSelectable<Toggle>("tgSFX", panel, {0, 50}, {40, 40});
    toggle->SetIsOn(true);
    toggle->gameObject()->SetActive(false);
    // The field is filled through a script, so the dump is checked against text that was really
    // typed, here within one frame.
    RunScript(R"({"t":0,"do":"type","path":"Canvas/StageUI/cost","text":"3"})", 1);
    rarity->SetValue(1);

    const Json dump = Json::parse(BuildDump());
    ASSERT_TRUE(dump.contains("ui"));
    std::map<std::string, Json> widgets;
    // Path and type together form the key because one object can hold several widgets:
    // MakeSelectable puts an Image beside the Button on the same path.
    for (const Json& w : dump["ui"]["widgets"])
        widgets[w["path"].get<std::string>() + "#" + w["type"].get<std::string>()] = w;
    // The reference stays valid although the lookups below may insert, since std::map does not
    // move its elements.
    const Json& button = widgets["Canvas/StageUI/btnPlay#Button"];
    EXPECT_EQ(button["interactable"], false);
    // Switched off for input is not the same as hidden: the button is not interactable yet active,
    // while the toggle below is on yet inactive.
    EXPECT_EQ(button["active"], true);
    // The amount is stored as a float, and 0.4f read as a double is off by about 6e-9, hence the
    // tolerance.
    EXPECT_NEAR(widgets["Canvas/StageUI/loadingFill#Image"]["fill"].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(widgets["Canvas/StageUI/tgSFX#Toggle"]["isOn"], true);
    EXPECT_EQ(widgets["Canvas/StageUI/tgSFX#Toggle"]["active"], false);
    EXPECT_EQ(widgets["Canvas/StageUI/cost#InputField"]["text"], "3");
    EXPECT_EQ(widgets["Canvas/StageUI/rarity#Dropdown"]["value"], 1);
    EXPECT_EQ(widgets["Canvas/StageUI/rarity#Dropdown"]["options"].size(), 3u);
}

} // namespace
