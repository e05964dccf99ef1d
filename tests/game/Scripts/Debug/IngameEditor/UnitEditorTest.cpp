/*
 * Drives the unit editor scene with taps and typed text, then checks the records in the data
 * table, the widgets of the form and the JSON on the clipboard. The usual path is Open() to show a
 * unit's form, Type() or Choose() to change fields, and Save(), which either writes the record and
 * closes the form or refuses and leaves it open. The edits go into a data asset held by the asset
 * cache, so they outlast both the form and the scene until TearDown() empties that cache.
 */
#include <string>
#include <vector>

#include "Scripts/Debug/IngameEditor/ListPager.h"
#include "Scripts/Debug/IngameEditor/UnitEditor.h"
#include "Scripts/Debug/IngameEditor/UnitViewerEditor.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/input/Clipboard.h"
#include "engine/reflect/FieldIO.h"
#include "engine/text/NumberText.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/support/BootFixture.h"

namespace {

const std::string kForm = "Canvas/Form";
const std::string kFields = "Canvas/Form/Fields/";

// The editor scene as `lane-battle --scene 3` opens it, driven by taps at widget centres.
class UnitEditorTest : public gametest::BootFixture {
protected:
    // A failed ASSERT in SetUp() makes GoogleTest skip the test body, so the tests can use
    // `editor` and its gameData without checking them again.
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(3));
        Step(2);
        editor = engine::World::Get().FindObjectOfType<UnitEditor>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->gameData);
    }
    void TearDown() override {
        BootFixture::TearDown();
        // The edits live in the cached data asset; the next test starts from the authored table.
        engine::Assets::ClearCache();
    }
    GameData& Data() { return *editor->gameData; }
    // Returns a live reference into the table, so a test that needs the state before a save has to
    // copy the record or turn it into text first. The id must exist, because the result of Find()
    // is dereferenced directly.
    const UnitInfo& Record(const std::string& id) { return *Data().unitInfoData.Find(id); }

    // Opens the form of a unit from the list, paging to it first.
    void Open(const std::string& id) {
        const std::string path = "Canvas/List/Holder/btn_" + id;
        // A failed ASSERT in a helper returns from the helper only; the test body carries on after
        // it.
        ASSERT_NE(Object(path), nullptr) << path;
        // The unit may sit on a page after or before the one showing, so the search goes forward
        // first and then back. Each loop stops as soon as the button is visible and gives up after
        // four taps.
        for (int i = 0; i < 4 && !Shown(path); ++i) Tap("Canvas/List/Pager/btnNext");
        for (int i = 0; i < 4 && !Shown(path); ++i) Tap("Canvas/List/Pager/btnPrevious");
        Tap(path);
        ASSERT_TRUE(Shown(kForm));
    }
    // Focuses the input with a tap and types into it as SDL text events do; an empty text clears it.
    void Type(const std::string& field, const std::string& text) {
        auto* input = Widget<engine::InputField>(kFields + field);
        ASSERT_NE(input, nullptr) << field;
        Tap(kFields + field);
        ASSERT_TRUE(input->isFocused());
        // The input may still hold text from an earlier Type(), which would otherwise end up mixed
        // with the new text.
        input->SetText("");
        engine::TextInput typed;
        typed.text = text;
        input->ProcessTextInput(typed);
        // Ends the editing, so the next tap on another widget starts with this input out of focus.
        input->DeactivateInputField();
    }
    // Opens the dropdown and taps one of its listed options.
    void Choose(const std::string& field, int index) {
        auto* dropdown = Widget<engine::Dropdown>(kFields + field);
        ASSERT_NE(dropdown, nullptr) << field;
        Tap(kFields + field);
        ASSERT_TRUE(dropdown->IsExpanded());
        // The option is looked up below the dropdown's own list object instead of by a path from
        // the canvas, so its centre is worked out in screen pixels and tapped there. The list must
        // be expanded by then; index 2 means the child "Items/Item 2".
        TapAt(engine::ComputeUiNode(*dropdown->listObject()
                                         ->transform()
                                         .Find("Items/Item " + std::to_string(index))
                                         ->gameObject())
                  .ScreenRectPixels()
                  .center());
        ASSERT_FALSE(dropdown->IsExpanded());
    }
    std::string Placeholder(const std::string& field) {
        auto* input = Widget<engine::InputField>(kFields + field);
        auto* label = input ? dynamic_cast<engine::Text*>(input->placeholder.get()) : nullptr;
        return label ? label->text : "<none>";
    }
    std::string Caption(const std::string& field) {
        auto* dropdown = Widget<engine::Dropdown>(kFields + field);
        return dropdown && dropdown->captionText ? dropdown->captionText->text : "<none>";
    }
    // Does not check the outcome, because some tests expect the save to be refused.
    void Save() { Tap(kFields + "btnSave"); }

    UnitEditor* editor = nullptr;
};

TEST_F(UnitEditorTest, ListPagesThroughEveryUnitIdInTableOrder) {
    std::vector<std::string> ids;
    // The table's own iteration order is the reference against which the buttons are compared.
    for (const auto& [id, info] : Data().unitInfoData) ids.push_back(id);
    ASSERT_GT(ids.size(), 5u) << "the authored table spans two pages";
    ASSERT_NE(Object("Canvas/List/Holder"), nullptr);
    engine::Transform* holder = &Object("Canvas/List/Holder")->transform();
    ASSERT_EQ(holder->childCount(), static_cast<int>(ids.size()));
    for (int i = 0; i < holder->childCount(); ++i) {
        engine::GameObject* button = holder->GetChild(i)->gameObject();
        // The argument true includes inactive objects; without it the labels of the buttons beyond
        // the first page could not be read.
        EXPECT_EQ(button->GetComponentInChildren<engine::Text>(true)->text, ids[static_cast<size_t>(i)]);
        EXPECT_EQ(button->activeSelf(), i < 5) << "the first page shows five";
    }
    // At five buttons a page, six to ten ids make two pages.
    EXPECT_EQ(Widget<engine::Text>("Canvas/List/Pager/Page")->text, "1 / 2");
    Tap("Canvas/List/Pager/btnNext");
    EXPECT_EQ(Widget<engine::Text>("Canvas/List/Pager/Page")->text, "2 / 2");
    EXPECT_TRUE(holder->GetChild(5)->gameObject()->activeSelf());
    EXPECT_FALSE(holder->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Widget<engine::Button>("Canvas/List/Pager/btnNext")->interactable);
}

TEST_F(UnitEditorTest, FormShowsTheRecordAndASavedCostReachesTheClipboardAndTheGame) {
    EXPECT_FALSE(Shown(kForm));
    Open("unit1");
    // A copy, not a reference, so it keeps the values from before the save below.
    const UnitInfo authored = Record("unit1");
    EXPECT_EQ(Widget<engine::Text>(kForm + "/Header/Name")->text, "unit1");
    EXPECT_EQ(Placeholder("cost"), engine::FloatToString(authored.cost));
    EXPECT_EQ(Placeholder("maxHp"), engine::FloatToString(authored.maxHp));
    EXPECT_EQ(Placeholder("cap"), engine::FloatToString(authored.spawnCap));
    EXPECT_EQ(Placeholder("spawnCoolDown"), engine::FloatToString(authored.spawnCooldown));
    EXPECT_EQ(Placeholder("abilities"), "melee_slash");
    EXPECT_EQ(Caption("rarity"), engine::EnumToString(authored.rarity));
    EXPECT_EQ(Caption("unitType"), engine::EnumToString(authored.type));

    Type("cost", "12.5");
    Save();
    EXPECT_FALSE(Shown(kForm));
    EXPECT_FLOAT_EQ(Record("unit1").cost, 12.5f);

    Tap("Canvas/btnCopy");
    std::string error;
    auto authoredData = GameData::Load("gamedata", error);
    ASSERT_NE(authoredData, nullptr) << error;
    // The expected text comes from loading the table again and changing this one cost, so the
    // comparison covers the whole table and would also show an unwanted change to another field or
    // unit.
    authoredData->unitInfoData.Find("unit1")->cost = 12.5f;
    EXPECT_EQ(engine::Clipboard::Text(), engine::ToJsonText(authoredData->unitInfoData));
    EXPECT_NE(engine::Clipboard::Text().find(R"("unit1":{"id":"unit1")"), std::string::npos);
    // The comma in the pattern ends the number, so a longer value such as 12.55 would not match.
    EXPECT_NE(engine::Clipboard::Text().find(R"("cost":12.5,)"), std::string::npos);

    // Back to the game: the edit lasts for the run, so the stage's card and a spawned unit1 cost 12.5.
    Tap("Canvas/btnReturnToGame");
    Step(2);
    ASSERT_NE(Manager(), nullptr) << "the game scene replaced the editor";
    EXPECT_EQ(engine::World::Get().FindObjectOfType<UnitEditor>(true), nullptr);
    Manager()->Init(true);
    RunFor(1.0f);
    PlayShownStage();
    IGCardUI* card = Manager()->ingameUI->units[0].get();
    ASSERT_EQ(card->info.id, "unit1");
    EXPECT_FLOAT_EQ(card->info.cost, 12.5f);
    const auto spawned =
        Manager()->SpawnUnits("unit1", 0, 1, glm::vec3(0.0f), glm::vec3(0.0f), 1.0f, 1.0f, true);
    ASSERT_EQ(spawned.size(), 1u);
    // The edit has to reach both the unit's base values and its current ones.
    EXPECT_FLOAT_EQ(spawned[0]->baseInfo.cost, 12.5f);
    EXPECT_FLOAT_EQ(spawned[0]->currentInfo.cost, 12.5f);
}

TEST_F(UnitEditorTest, BadNumbersStopTheSaveWithTheFormOpenAndTheInputNamed) {
    // Several of these would pass a plain strtod: it accepts "nan", "inf" and the hexadecimal
    // "0x10", and it reads "12.5x" as 12.5 and "1,5" as 1 in the C locale, leaving the rest
    // unread. "1e39" is a well-formed number but exceeds the largest float, about 3.4e38.
    const char* bad[] = {"abc", "12.5x", "1,5", "nan", "inf", "1e39", "0x10", "--3"};
    Open("unit2");
    const std::string before = engine::ToJsonText(Record("unit2"));
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A valid maxHp accompanies each bad detectRange, to catch a save that stores the good
        // fields before it meets the bad one.
        Type("maxHp", "40");
        Type("detectRange", text);
        Save();
        EXPECT_TRUE(Shown(kForm));
        EXPECT_EQ(engine::ToJsonText(Record("unit2")), before) << "nothing written, maxHp included";
        EXPECT_EQ(Widget<engine::Text>(kForm + "/Status")->text,
                  std::string("detectRange: \"") + text + "\" is not a number");
    }
    // An empty input is not an error. With the bad text gone, the 40 still standing in maxHp is
    // saved and the status line is cleared.
    Type("detectRange", "");
    Save();
    EXPECT_FALSE(Shown(kForm));
    EXPECT_FLOAT_EQ(Record("unit2").maxHp, 40.0f);
    EXPECT_EQ(Widget<engine::Text>(kForm + "/Status")->text, "");
}

TEST_F(UnitEditorTest, AbilitiesSplitAtCommasDroppingEmptyPartsAndKeepingSpaces) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // "a1,,a2," splits into "a1", "", "a2" and "", of which two parts remain. A lone comma yields
    // only empty parts and so an empty list, and the space after a comma stays part of the name,
    // as in " a2".
    const Case cases[] = {
        {"a1,,a2,", {"a1", "a2"}},
        {"a1, a2", {"a1", " a2"}},
        {",", {}},
        {"melee_slash", {"melee_slash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A successful save closes the form, so each case has to open it again.
        Open("unit1");
        Type("abilities", c.text);
        Save();
        EXPECT_EQ(Record("unit1").abilities, c.expected);
    }
}

TEST_F(UnitEditorTest, ATypedValueStaysForTheNextUnitAndUneditedFieldsKeepTheirValues) {
    // hp is a field of its own beside maxHp: raising maxHp to 500 must not pull hp along. Both
    // values are copied before the first save.
    const float hpA = Record("unit1").hp;
    const float hpB = Record("unit2").hp;
    Open("unit1");
    Type("maxHp", "500");
    Save();
    Open("unit2");
    EXPECT_EQ(Widget<engine::InputField>(kFields + "maxHp")->text(), "500") << "the typed text stays";
    // Nothing is typed for unit2, yet this save writes 500 to it, because the text left in the
    // input counts as an edit of whichever unit is open.
    Save();
    EXPECT_FLOAT_EQ(Record("unit1").maxHp, 500.0f);
    EXPECT_FLOAT_EQ(Record("unit2").maxHp, 500.0f);
    EXPECT_FLOAT_EQ(Record("unit1").hp, hpA);
    EXPECT_FLOAT_EQ(Record("unit2").hp, hpB);
}

TEST_F(UnitEditorTest, DropdownsSelectByPositionAndSaveWhatTheyShow) {
    // unit1's tag carries a bit the data gives a meaning but no member name: the form shows the number and
    // a save keeps it (selecting by value would clamp to "None" and wipe the tag).
    UnitInfo tagged = Record("unit1");
    tagged.tag = static_cast<UnitTag>(5);
    // Puts the altered copy into the table before the form opens, since the form takes its values
    // from there.
    Data().unitInfoData.Set("unit1", tagged);
    Open("unit1");
    auto* tag = Widget<engine::Dropdown>(kFields + "unitTag");
    ASSERT_EQ(tag->options.size(), 2u);
    EXPECT_EQ(tag->options[0].text, "None");
    // value() is a position in the option list, not the enum's number: position 1 is selected
    // while the caption reads 5.
    EXPECT_EQ(tag->value(), 1);
    EXPECT_EQ(Caption("unitTag"), "5");
    const std::string before = engine::ToJsonText(Record("unit1"));
    Save();
    EXPECT_EQ(engine::ToJsonText(Record("unit1")), before) << "a save without typing changes nothing";

    Open("unit1");
    auto* rarity = Widget<engine::Dropdown>(kFields + "rarity");
    ASSERT_EQ(rarity->options.size(), 4u);
    // The positions count from zero. For unitType, 3 is Base, after Passive, Aggressive and
    // Worker; for rarity, 2 is Epic.
    Choose("rarity", 2);
    Choose("unitType", 3);
    Choose("unitTag", 0);
    EXPECT_EQ(Caption("rarity"), "Epic");
    Save();
    EXPECT_EQ(Record("unit1").rarity, Rarity::Epic);
    EXPECT_EQ(Record("unit1").type, UnitType::Base);
    EXPECT_EQ(Record("unit1").tag, UnitTag::None);
}

TEST_F(UnitEditorTest, ANullAbilityListShowsAsEmptyText) {
    std::string error;
    UnitInfo record;
    ASSERT_TRUE(engine::FromJsonText(R"({"id":"u","abilities":null})", record, "t.json", error)) << error;
    UnitViewerEditor* viewer = Object(kForm)->GetComponent<UnitViewerEditor>();
    Data().unitInfoData.Set("u", record);
    // "u" is added straight to the table and not picked from the list, so the form is filled
    // through Init() instead of Open().
    viewer->Init("u");
    EXPECT_EQ(Placeholder("abilities"), "");
}

} // namespace
