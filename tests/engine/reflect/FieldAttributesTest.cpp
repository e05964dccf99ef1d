/*
 * Checks how field attributes change the JSON form of a component: an array can be keyed by enum
 * names, and a layer can be given by name. A small component is registered under a type name,
 * built from JSON text through InstantiateJson, and then inspected directly, through its error
 * text, or through a world dump. Its Reflect method is the link, since it attaches the attributes
 * to the fields. The layer names are shared state, so they are set before each fixture test and
 * cleared after it.
 */
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Dump.h"
#include "engine/reflect/FieldAttributes.h"
#include "engine/reflect/LayerNames.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The values double as indexes into the weights array, so "Sleepy" addresses weights[2].
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };
// The order of this list is also the order in which the names appear in the error for an unknown
// name.
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"})

struct ByMood : NamedArrayAttribute {
    ByMood() { names = EnumNames<Mood>(); }
};

class Creature : public Component {
public:
    // One element per Mood name. The 0.5 default makes elements that the JSON left out easy to
    // recognise.
    std::vector<float> weights = std::vector<float>(3, 0.5f);
    int hitLayer = 0;
    // Has no attribute, so it shows that an object in place of an array is still refused for
    // ordinary vectors.
    std::vector<int> plain;
    template <class V>
    void Reflect(V& v) {
        // Static, so the name list is built once per visitor type rather than on each visit.
        static const ByMood byMood;
        Annotated(v, "weights", weights, byMood);
        Annotated(v, "hitLayer", hitLayer, LayerFieldAttribute{});
        v("plain", plain);
    }
};

class FieldAttributesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterComponent<Creature>("Creature");
        // The unknown-layer error lists the named layers, and a test compares that list in full,
        // so a name left over from elsewhere would break it.
        SetLayerName(8, "Unit");
        SetLayerName(9, "Environment");
    }
    void TearDown() override {
        SetLayerName(8, "");
        SetLayerName(9, "");
        EngineFixture::TearDown();
    }
    // Returns null both when instantiation fails and when the object has no Creature; the error
    // text tells the two apart.
    Creature* Build(const std::string& json, std::string* error = nullptr) {
        GameObject* object = InstantiateJson(Json::parse(json), "creature.json", nullptr, error);
        return object ? object->GetComponent<Creature>() : nullptr;
    }
};

TEST_F(FieldAttributesTest, NamedArrayReadsFromAnObjectKeyedByNamesOrFromAPlainArray) {
    struct Case {
        const char* weights;
        std::vector<float> expected;
    };
    // With {"Sleepy":3,"Calm":1}, elements 2 and 0 are written and element 1 stays 0.5. A plain
    // array replaces the whole vector instead, so [4] leaves a single element.
    const Case cases[] = {
        {R"({"Calm":1,"Angry":2,"Sleepy":3})", {1, 2, 3}},
        {R"({"Sleepy":3,"Calm":1})", {1, 0.5f, 3}}, // members not named keep their value
        {R"({"angry":7})", {0.5f, 7, 0.5f}},        // names match without regard to case
        {"[4,5,6]", {4, 5, 6}},
        {"[4]", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights);
        std::string error;
        Creature* creature = Build(std::string(R"({"name":"C","components":[{"type":"Creature","weights":)") +
                                       c.weights + "}]}",
                                   &error);
        ASSERT_NE(creature, nullptr) << error;
        EXPECT_EQ(creature->weights, c.expected);
    }
}

TEST_F(FieldAttributesTest, LayerFieldsAndObjectLayersTakeANameOrANumber) {
    std::string error;
    GameObject* object = InstantiateJson(
        Json::parse(R"({"name":"C","layer":"Environment","components":[{"type":"Creature","hitLayer":"Unit"}],
                       "children":[{"name":"K","layer":10}]})"),
        "creature.json", nullptr, &error);
    ASSERT_NE(object, nullptr) << error;
    EXPECT_EQ(object->layer, 9);
    EXPECT_EQ(object->GetComponent<Creature>()->hitLayer, 8);
    // Layer 10 has no name here: a number is accepted without one.
    EXPECT_EQ(object->transform().Find("K")->gameObject()->layer, 10);
    // 31 is the highest valid layer; the error cases below use 32, the first one refused.
    EXPECT_EQ(Build(R"({"name":"C","components":[{"type":"Creature","hitLayer":31}]})")->hitLayer, 31);
}

TEST_F(FieldAttributesTest, BadNamesAndLayersNameTheFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // "Calm" and "calm" are different JSON keys but match the same element, because case is
    // ignored, so the second is reported instead of silently winning.
    const Case cases[] = {
        {R"({"name":"C","components":[{"type":"Creature","weights":{"Happy":1}}]})",
         "creature.json: C: components[0](Creature).weights.Happy: not one of Calm, Angry, Sleepy"},
        {R"({"name":"C","components":[{"type":"Creature","weights":{"Calm":1,"calm":2}}]})",
         "creature.json: C: components[0](Creature).weights.calm: given twice"},
        {R"({"name":"C","components":[{"type":"Creature","weights":{"Calm":"x"}}]})",
         "creature.json: C: components[0](Creature).weights.Calm: expected a number"},
        {R"({"name":"C","components":[{"type":"Creature","hitLayer":"Sky"}]})",
         "creature.json: C: components[0](Creature).hitLayer: unknown layer \"Sky\" (layers: Unit (8), "
         "Environment (9))"},
        {R"({"name":"C","components":[{"type":"Creature","hitLayer":32}]})",
         "creature.json: C: components[0](Creature).hitLayer: expected a layer name or a number 0..31"},
        {R"({"name":"C","layer":"Sky"})", "creature.json: C: layer: unknown layer \"Sky\""},
        {R"({"name":"C","components":[{"type":"Creature","plain":{"Calm":1}}]})",
         "creature.json: C: components[0](Creature).plain: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // One bad field fails the whole object: the caller gets null, not a partly filled
        // creature.
        EXPECT_EQ(InstantiateJson(Json::parse(c.json), "creature.json", nullptr, &error), nullptr);
        // A substring match, so a case may leave out the end of the message, as the one for the
        // object's own layer does with the list of layers.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(FieldAttributesTest, DumpShowsTheNamesAndALiveCopyReadsThemBack) {
    Creature* creature = Build(R"({"name":"C","components":[{"type":"Creature","weights":[1,2,3]}]})");
    ASSERT_NE(creature, nullptr);
    const std::string dump = DumpWorldJson();
    EXPECT_NE(dump.find(R"("weights":{"Calm":1.0,"Angry":2.0,"Sleepy":3.0})"), std::string::npos) << dump;

    // Changed after loading, so the 9 in the copy can only come from the live object and not from
    // the JSON it was built from.
    creature->weights[1] = 9.0f;
    GameObject* copy = InstantiateCopy(*creature->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Creature>()->weights, (std::vector<float>{1, 9, 3}));

    // An array of another length cannot be written by names without losing elements.
    creature->weights = {1, 2};
    // Two elements against three names, so the dump falls back to the plain array form.
    EXPECT_NE(DumpWorldJson().find(R"("weights":[1.0,2.0])"), std::string::npos);
}

// Runs without the fixture and therefore has to clear the name it sets on layer 3 itself.
TEST(LayerNames, ANameBelongsToOneLayerInRange) {
    EXPECT_TRUE(SetLayerName(3, "Water"));
    EXPECT_EQ(LayerFromName("Water"), 3);
    EXPECT_EQ(LayerToName(3), "Water");
    EXPECT_FALSE(SetLayerName(4, "Water")) << "a name taken by another layer";
    // 32 and -1 lie just outside the two ends of the range 0..31.
    EXPECT_FALSE(SetLayerName(32, "Deep"));
    EXPECT_FALSE(SetLayerName(-1, "Deep"));
    // Unlike the enum names above, which ignore case. A result of -1 means that no layer has the
    // name.
    EXPECT_EQ(LayerFromName("water"), -1) << "layer names match exactly";
    // An empty name removes the old one, after which the lookup no longer finds it.
    EXPECT_TRUE(SetLayerName(3, ""));
    EXPECT_EQ(LayerFromName("Water"), -1);
}

} // namespace
