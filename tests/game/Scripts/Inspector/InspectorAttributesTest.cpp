/*
 * Checks what the inspector attributes hold once constructed, and how enum and layer names are
 * used when objects are read from JSON and dumped again. The attribute tests build plain objects
 * and need no engine. The InspectorFieldsTest cases instantiate game objects, so their fixture
 * starts the engine and registers the game types first.
 */
#include <string>
#include <vector>

#include "Scripts/GameTypes.h"
#include "Scripts/Inspector/ConditionalHideAttribute.h"
#include "Scripts/Inspector/EnumNamedArrayAttribute.h"
#include "Scripts/Inspector/LayerAttribute.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/reflect/Dump.h"
#include "engine/reflect/Template.h"
#include "support/EngineFixture.h"

namespace {

// Filled by position in the braces below, so the order of the members matters, above all for the
// two bools at the end: {"isRanged", {}, {}, true, false} means hide without inverse.
struct Expected {
    std::string field;
    std::vector<std::string> fields;
    std::vector<bool> inverseBools;
    bool hide;
    bool inverse;
};

void ExpectFields(const ConditionalHideAttribute& a, const Expected& e) {
    EXPECT_EQ(a.ConditionalSourceField, e.field);
    EXPECT_EQ(a.ConditionalSourceFields, e.fields);
    EXPECT_EQ(a.ConditionalSourceFieldInverseBools, e.inverseBools);
    EXPECT_EQ(a.HideInInspector, e.hide);
    EXPECT_EQ(a.Inverse, e.inverse);
    // No constructor sets these.
    EXPECT_EQ(a.ConditionalSourceField2, "");
    EXPECT_FALSE(a.UseOrLogic);
    EXPECT_FALSE(a.InverseCondition1);
    EXPECT_FALSE(a.InverseCondition2);
}

TEST(ConditionalHideAttribute, EachConstructorSetsTheFieldsItNames) {
    const std::vector<std::string> names{"isRanged", "isAuto"};
    // A string literal converts to bool more readily than to std::string in overload resolution.
    // This case therefore makes sure that the literal sets the source field and does not end up in
    // the constructor taking a bool, which the cases with plain true and false cover.
    ExpectFields(ConditionalHideAttribute("isRanged"), {"isRanged", {}, {}, false, false});
    ExpectFields(ConditionalHideAttribute(std::string("isRanged")), {"isRanged", {}, {}, false, false});
    ExpectFields(ConditionalHideAttribute("isRanged", true), {"isRanged", {}, {}, true, false});
    ExpectFields(ConditionalHideAttribute("isRanged", true, true), {"isRanged", {}, {}, true, true});
    ExpectFields(ConditionalHideAttribute("isRanged", false, true), {"isRanged", {}, {}, false, true});
    ExpectFields(ConditionalHideAttribute(true), {"", {}, {}, true, false});
    ExpectFields(ConditionalHideAttribute(false), {"", {}, {}, false, false});
    ExpectFields(ConditionalHideAttribute(names, std::vector<bool>{true, false}, true, false),
                 {"", names, {true, false}, true, false});
    // Without a list of inverse flags the vector stays empty; it is not filled up to the number of
    // names.
    ExpectFields(ConditionalHideAttribute(names, false, true), {"", names, {}, false, true});
}

TEST(EnumNamedArrayAttribute, NamesAreTheMemberNamesInValueOrder) {
    // Value order lets a name's position serve as an array index: "Base" at position 3 labels
    // element 3.
    EXPECT_EQ(EnumNamedArrayAttribute(engine::EnumType<UnitType>).names,
              (std::vector<std::string>{"Passive", "Aggressive", "Worker", "Base"}));
    EXPECT_EQ(EnumNamedArrayAttribute(engine::EnumType<SoundType>).names,
              (std::vector<std::string>{"Master", "Music", "SFX"}));
    EXPECT_EQ(EnumNamedArrayAttribute(engine::EnumType<EntityState>).names,
              (std::vector<std::string>{"Idle", "MoveToTarget", "UseAbility", "ReturnToBase"}));
    // A mark the reflection understands: a layer field.
    static_assert(std::is_base_of_v<engine::LayerFieldAttribute, LayerAttribute>);
}

class InspectorFieldsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The JSON refers to components by type name, so "GameManager" must be registered before a
        // test instantiates it.
        RegisterGameTypes();
    }
};

TEST_F(InspectorFieldsTest, AiWeightsReadByUnitTypeNamesAndDumpWithThem) {
    std::string error;
    // The two fields use the two accepted spellings: an object keyed by member name and a plain
    // array in value order. Both fill a vector indexed by the enum, so "Worker":0.5 lands at index
    // 2 and the 1 in [0,1,0,0] belongs to Aggressive.
    engine::GameObject* object = engine::InstantiateJson(
        engine::Json::parse(R"({"name":"GameManager","components":[{"type":"GameManager",
            "aiWeights":{"Passive":1,"Aggressive":3,"Worker":0.5,"Base":0},
            "aiWeightsHigh":[0,1,0,0]}]})"),
        "2_game.json", nullptr, &error);
    ASSERT_NE(object, nullptr) << error;
    auto* gm = object->GetComponent<GameManager>();
    EXPECT_EQ(gm->aiWeights, (std::vector<float>{1, 3, 0.5f, 0}));
    EXPECT_EQ(gm->aiWeightsHigh, (std::vector<float>{0, 1, 0, 0}));
    const std::string dump = engine::DumpWorldJson();
    EXPECT_NE(dump.find(R"("aiWeights":{"Passive":1.0,"Aggressive":3.0,"Worker":0.5,"Base":0.0})"),
              std::string::npos);
    // The dump writes names even for the field that was read from a plain array.
    EXPECT_NE(dump.find(R"("aiWeightsHigh":{"Passive":0.0,"Aggressive":1.0,"Worker":0.0,"Base":0.0})"),
              std::string::npos);
}

TEST_F(InspectorFieldsTest, GameLayersHaveNames) {
    std::string error;
    engine::GameObject* object = engine::InstantiateJson(
        engine::Json::parse(
            R"({"name":"Rock","layer":"Environment","children":[{"name":"Hit","layer":"Unit"}]})"),
        "map.json", nullptr, &error);
    ASSERT_NE(object, nullptr) << error;
    // The layer names become numbers, and the child keeps the layer given to it instead of taking
    // its parent's.
    EXPECT_EQ(object->layer, 9);
    EXPECT_EQ(object->transform().Find("Hit")->gameObject()->layer, 8);
}

} // namespace
