/*
 * Runs a small scene through RunHeadless with a scripted input file and checks the JSON dump that
 * the run writes. The script clicks a button twice, types into a field and chooses a dropdown
 * option. The click count is read back from the world part of the dump, the field and dropdown
 * from its UI part. The test component and the built-in script actions are registered before the
 * run, because the template and the script refer to them by name.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "engine/app/Runner.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Template.h"

using namespace engine;

namespace {

// Counts the clicks of the button on its object; the count shows in the dump.
class ClickCounter : public Component {
public:
    int clicks = 0;
    // The name given here is the key under which the test finds the counter in the dump.
    template <class V>
    void Reflect(V& v) {
        v("clicks", clicks);
    }
    void Start() override {
        // Works only on an object that also has a Button, as the result of GetComponent is used
        // directly.
        gameObject()->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
};

class HeadlessRunTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterComponent<ClickCounter>("ClickCounter");
        RegisterBuiltInScriptActions();
        // Preferences live in memory here, so the run neither reads nor changes stored ones.
        PlayerPrefs::OpenInMemory();
        // The process id keeps test processes that run in parallel out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("lb-ui-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        PlayerPrefs::Close();
        UiFixture::TearDown();
    }
    std::filesystem::path dir;
};

// A scene's canvas, driven by a script in the runner's own form, read back from the dump.
TEST_F(HeadlessRunTest, AScriptClicksTypesAndChoosesAndTheDumpShowsIt) {
    const std::string script = (dir / "script.jsonl").string();
    const std::string dump = (dir / "dump.json").string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // script is complete on disk before the runner opens it.
    std::ofstream(script) << R"({"t":0.1,"do":"click","path":"Canvas/StageUI/btnPlay"}
{"t":0.2,"do":"click","path":"Canvas/StageUI/btnPlay"}
{"t":0.3,"do":"type","path":"Canvas/StageUI/cost","text":"12.5"}
{"t":0.4,"do":"choose","path":"Canvas/StageUI/rarity","index":2}
)";
    RunOptions options;
    options.headless = true;
    options.width = 1920; // the layout follows the run's screen size
    options.height = 1080;
    // The run has to last beyond the script's final action at t 0.4.
    options.frames = 40;
    options.script = script;
    options.dump = dump;
    Screen::SetHeadlessSize(options.width, options.height);
    Input::SetScreenSize(options.width, options.height);
    auto boot = [] {
        // Anchor and pivot of btnPlay are both (1, 0), so the offset of -40, 40 keeps it 40 units
        // clear of the right and bottom edges whatever the screen size.
        const Json canvas = Json::parse(R"({
          "name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "StageUI", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
            "children": [
              {"name": "btnPlay", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                 "anchoredPosition": [-40, 40], "sizeDelta": [240, 90]},
                {"type": "Image"}, {"type": "Button", "targetGraphic": {"ref": "StageUI/btnPlay"}},
                {"type": "ClickCounter"}]},
              {"name": "cost", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 40]},
                {"type": "Image"}, {"type": "InputField", "contentType": "DecimalNumber"}]},
              {"name": "rarity", "components": [
                {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 40]},
                {"type": "Image"},
                {"type": "Dropdown", "options": [{"text": "Common"}, {"text": "Rare"}, {"text": "Epic"}]}]}
            ]}]})");
        std::string error;
        return InstantiateJson(canvas, "test-scene", nullptr, &error) != nullptr;
    };
    ASSERT_EQ(RunHeadless(options, boot), 0);

    std::stringstream text;
    text << std::ifstream(dump).rdbuf();
    const Json state = Json::parse(text.str());
    // Starting at -1 tells a counter missing from the dump apart from one that counted no clicks.
    int clicks = -1;
    for (const Json& object : state["world"]["objects"])
        if (object["path"] == "Canvas/StageUI/btnPlay")
            for (const Json& component : object["components"])
                if (component["type"] == "ClickCounter") clicks = component["clicks"].get<int>();
    EXPECT_EQ(clicks, 2);
    // The checks in the loop run only for widgets that are listed, so these flags make a missing
    // field or dropdown fail the test.
    bool sawField = false, sawDropdown = false;
    for (const Json& widget : state["ui"]["widgets"]) {
        if (widget["type"] == "InputField") {
            sawField = true;
            EXPECT_EQ(widget["text"], "12.5");
        }
        if (widget["type"] == "Dropdown") {
            sawDropdown = true;
            EXPECT_EQ(widget["value"], 2);
        }
    }
    EXPECT_TRUE(sawField && sawDropdown) << text.str();
}

} // namespace
