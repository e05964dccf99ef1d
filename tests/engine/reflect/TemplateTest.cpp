/*
 * Builds object trees from JSON descriptions and checks the result in the live world: fields,
 * references, nested templates, overrides, copies, scenes and the world dump. Two enums, a record
 * and two components serve as test data, and their Reflect methods name the fields that the JSON
 * may set. A build that fails is expected to return null and to describe the place in its error.
 * Tests that need files write them under a temporary folder, point Assets at it, and reset that
 * setting before deleting the folder.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Dump.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Template.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

enum class Kind { Small = 0, Large = 1 };
ENGINE_ENUM_NAMES(Kind, {Kind::Small, "Small"}, {Kind::Large, "Large"})
enum class Senses { None = 0, Sight = 1, Smell = 2 };
// Sight and Smell are separate bits, so with the flags line below a value of 3 means both,
// although no entry names it. Kind has no such line, so a number given for it must belong to a
// listed member.
ENGINE_ENUM_NAMES(Senses, {Senses::None, "None"}, {Senses::Sight, "Sight"}, {Senses::Smell, "Smell"})
ENGINE_ENUM_FLAGS(Senses)

struct Stats {
    float hp = 0;
    std::vector<std::string> tags;
    // Hands each field to the visitor together with its JSON key. The same method serves
    // FromJsonText and ToJsonText, and the order of the calls is the order of the keys in the
    // written text.
    template <class V>
    void Reflect(V& v) {
        v("hp", hp);
        v("tags", tags);
    }
};

class Part : public Component {
public:
    int index = 0;
    Senses senses = Senses::None;
    template <class V>
    void Reflect(V& v) {
        v("index", index);
        v("senses", senses);
    }
};

class Body : public Component {
public:
    Kind kind = Kind::Small;
    Stats stats;
    // In a description a reference is a path such as Arm/Hand. The member's type picks what it
    // resolves to: the Part on that object here, its Transform for the next field.
    Ref<Part> head;
    Ref<Transform> hand;
    std::vector<Ref<Part>> parts;
    // Accepts a JSON null, which leaves it without a value.
    NullableString label;
    // Left out of Reflect, so a description cannot set it. It stays -1 until Awake runs, which
    // tells a missing call from one that found an empty list and stored 0.
    int awakeSawParts = -1;
    template <class V>
    void Reflect(V& v) {
        v("kind", kind);
        v("stats", stats);
        v("head", head);
        v("hand", hand);
        v("parts", parts);
        v("label", label);
    }
    void Awake() override { awakeSawParts = static_cast<int>(parts.size()); }
};

class TemplateTest : public testsupport::EngineFixture {
protected:
    // The base fixture is set up first. The strings registered here are the ones that descriptions
    // give as "type"; a type that is not registered makes the build fail.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterComponent<Part>("Part");
        RegisterComponent<Body>("Body");
    }
    // One unit that mixes the cases under test: an enum by name, a nested record, references with
    // and without an explicit component, a null string, and a path that leads through an inactive
    // child.
    static Json UnitDescription() {
        return Json::parse(R"({
          "name": "Unit", "layer": 8,
          "transform": {"position": [1, 0, 2], "rotation": [0, 90, 0]},
          "components": [{"type": "Body", "kind": "Large", "stats": {"hp": 50, "tags": ["a", "b"]},
                          "head": {"ref": "Head", "component": "Part"}, "hand": {"ref": "Arm/Hand"},
                          "parts": [{"ref": "Head"}, {"ref": "Arm/Hand"}], "label": null}],
          "children": [
            {"name": "Head", "components": [{"type": "Part", "index": 1}]},
            {"name": "Arm", "active": false, "children": [
              {"name": "Hand", "components": [{"type": "Part", "index": 2}]}]}
          ]})");
    }
};

TEST_F(TemplateTest, InstantiateTwiceGivesCopiesWhoseReferencesPointIntoEachCopy) {
    const Json description = UnitDescription();
    GameObject* a = InstantiateJson(description, "unit.json");
    GameObject* b = InstantiateJson(description, "unit.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both copies get the same checks, with the expected targets looked up inside the copy itself.
    // A reference that pointed into the other copy would fail here.
    for (GameObject* copy : {a, b}) {
        Body* body = copy->GetComponent<Body>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->kind, Kind::Large);
        EXPECT_FLOAT_EQ(body->stats.hp, 50.0f);
        EXPECT_EQ(body->stats.tags, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(body->head->gameObject(), copy->transform().Find("Head")->gameObject());
        EXPECT_EQ(body->hand.get(), copy->transform().Find("Arm/Hand"));
        ASSERT_EQ(body->parts.size(), 2u);
        // Entry 1 was written as Arm/Hand, whose Part has index 2, so the list keeps its order and
        // the path works through the inactive Arm.
        EXPECT_EQ(body->parts[1]->index, 2);
        EXPECT_FALSE(body->label.has_value());
        EXPECT_EQ(body->awakeSawParts, 2) << "Awake runs after fields and references are set";
        EXPECT_EQ(copy->layer, 8);
        EXPECT_FALSE(copy->transform().Find("Arm")->gameObject()->activeSelf());
    }
    EXPECT_NE(a->GetComponent<Body>()->head.get(), b->GetComponent<Body>()->head.get());
}

TEST_F(TemplateTest, FlagSetsTakeAnyCombinationAndSingleValuesTheirMembers) {
    GameObject* object = InstantiateJson(
        Json::parse(R"({"name":"U","components":[{"type":"Part","senses":3},{"type":"Body","kind":1}]})"),
        "unit.json");
    ASSERT_NE(object, nullptr);
    // 3 is Sight (1) combined with Smell (2). For the plain enum the number 1 selects Large.
    EXPECT_EQ(object->GetComponent<Part>()->senses, static_cast<Senses>(3));
    EXPECT_EQ(object->GetComponent<Body>()->kind, Kind::Large);
}

TEST_F(TemplateTest, LiveCopyKeepsFieldsAndRelativeReferences) {
    GameObject* original = InstantiateJson(UnitDescription(), "unit.json");
    // The description says 50, so finding 7 in the copy proves that the value came from the live
    // object and not from the JSON.
    original->GetComponent<Body>()->stats.hp = 7.0f;
    GameObject* copy = InstantiateCopy(*original);
    ASSERT_NE(copy, nullptr);
    Body* body = copy->GetComponent<Body>();
    EXPECT_FLOAT_EQ(body->stats.hp, 7.0f);
    // The reference must lead to the copy's own Head; a plain pointer copy would still lead to the
    // original's.
    EXPECT_EQ(body->head->gameObject(), copy->transform().Find("Head")->gameObject());
}

// A description that must be refused, and a piece of text that its error must contain.
struct BadCase {
    const char* json;
    const char* expected;
};

TEST_F(TemplateTest, BadTemplatesNameFileObjectAndField) {
    // Several numbers are chosen because a careless narrowing to 32 bits would make them look
    // valid: 4294967296 would become 0, and 4294967297 would become 1, a legal layer and also
    // Kind::Large. -2147483649 is one below the smallest int, and 1e39 fits a double but not a
    // float.
    const BadCase cases[] = {
        {R"({"name":"U","components":[{"type":"Body","kind":"Huge"}]})",
         "unit.json: U: components[0](Body).kind: unknown value \"Huge\""},
        {R"({"name":"U","components":[{"type":"Body","stats":{"hp":"lots"}}]})",
         "unit.json: U: components[0](Body).stats.hp: expected a number"},
        {R"({"name":"U","components":[{"type":"Body","speed":3}]})",
         "unit.json: U: components[0](Body).speed: unknown field"},
        {R"({"name":"U","components":[{"type":"Nope"}]})", "unknown component type \"Nope\""},
        {R"({"name":"U","components":[{"type":"Body","head":{"ref":"Missing"}}]})",
         "no object at path \"Missing\""},
        {R"({"name":"U","children":[{"name":"C","components":[{"type":"Part","index":1.5}]}]})",
         "unit.json: U/C: components[0](Part).index: expected an integer"},
        {R"({"name":"U","components":[{"type":"Part","index":4294967296.0}]})",
         "unit.json: U: components[0](Part).index: integer out of range"},
        {R"({"name":"U","components":[{"type":"Part","index":1e20}]})",
         "unit.json: U: components[0](Part).index: integer out of range"},
        {R"({"name":"U","components":[{"type":"Part","index":18446744073709551615}]})",
         "unit.json: U: components[0](Part).index: integer out of range"},
        {R"({"name":"U","components":[{"type":"Part","index":-2147483649}]})",
         "unit.json: U: components[0](Part).index: integer out of range"},
        {R"({"name":"U","layer":4294967297})", "unit.json: U: layer: expected a layer name or a number 0..31"},
        {R"({"name":"U","transform":{"scale":1e300}})", "unit.json: U: transform.scale: number out of range"},
        {R"({"name":"U","transform":{"position":[0,1e39,0]}})",
         "unit.json: U: transform.position: number out of range for a float"},
        {R"({"name":"U","transform":{"rotation":[0,0,0,0]}})",
         "unit.json: U: transform.rotation: a quaternion needs a finite, non-zero length"},
        {R"({"name":"U","components":[{"type":"Body","kind":99}]})",
         "unit.json: U: components[0](Body).kind: 99 is not one of Small, Large"},
        {R"({"name":"U","components":[{"type":"Body","kind":-1}]})",
         "unit.json: U: components[0](Body).kind: -1 is not one of Small, Large"},
        {R"({"name":"U","components":[{"type":"Body","kind":"7"}]})",
         "unit.json: U: components[0](Body).kind: 7 is not one of Small, Large"},
        {R"({"name":"U","components":[{"type":"Body","kind":4294967297}]})",
         "unit.json: U: components[0](Body).kind: integer out of range"},
        {R"({"name":"U","components":[{"type":"Part","senses":4294967296}]})",
         "unit.json: U: components[0](Part).senses: integer out of range"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one below belongs to this build alone.
        LogCapture log;
        std::string error;
        EXPECT_EQ(InstantiateJson(Json::parse(c.json), "unit.json", nullptr, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        EXPECT_EQ(log.CountErrors(), 1);
    }
    // Runs a frame before counting, so that removal left to the end of a frame is also done. The
    // count covers the failed builds of the whole table.
    Step();
    EXPECT_EQ(World::Get().ObjectCount(), 0u) << "a failed build leaves nothing behind";
}

// A chain of `levels` objects, each the only child of the one above.
std::string ChainJson(int levels) {
    // ChainJson(2) gives {"name":"L","children":[{"name":"L","children":[]}]}. Each object adds
    // two JSON levels, itself and its array, so 64 objects use exactly the 128 levels that
    // ParseJson accepts.
    std::string json;
    for (int i = 0; i < levels; ++i) json += R"({"name":"L","children":[)";
    for (int i = 0; i < levels; ++i) json += "]}";
    return json;
}

TEST_F(TemplateTest, ObjectTreesDeeperThanTheLimitAreRefusedNotOverflowed) {
    Json fits;
    std::string error;
    ASSERT_TRUE(ParseJson(ChainJson(kMaxObjectDepth), "deep.json", fits, error)) << error;
    GameObject* built = InstantiateJson(fits, "deep.json", nullptr, &error);
    ASSERT_NE(built, nullptr) << error;
    // Removed here because the test ends by expecting an empty world.
    GameObject::Destroy(built);

    // One file cannot nest deeper than the JSON reader allows; a tree built in code can.
    Json tooDeep = Json::object({{"name", "L"}});
    // Starts from one leaf and wraps it 64 times, which gives 65 levels, one more than allowed.
    // Json::array makes the single child a list of one element.
    for (int i = 0; i < kMaxObjectDepth; ++i)
        tooDeep = Json::object({{"name", "L"}, {"children", Json::array({std::move(tooDeep)})}});
    LogCapture log;
    EXPECT_EQ(InstantiateJson(tooDeep, "deep.json", nullptr, &error), nullptr);
    // Matches the start of a longer object path, so the test does not depend on the exact level at
    // which the build stops.
    EXPECT_NE(error.find("deep.json: L/L/L"), std::string::npos) << error;
    EXPECT_NE(error.find("objects nested deeper than 64 levels"), std::string::npos) << error;
    Step();
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(TemplateTest, NestedTemplatesThatContainThemselvesOrNestTooDeepAreRefused) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("lb-nested-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "self.json")
        << R"({"name":"S","children":[{"template":"templates/self"}]})";
    std::ofstream(dir / "templates" / "a.json") << R"({"name":"A","children":[{"template":"templates/b"}]})";
    std::ofstream(dir / "templates" / "b.json") << R"({"name":"B","children":[{"template":"templates/a"}]})";
    // 40 files of two levels each: no file is deep, the whole tree is.
    for (int i = 0; i < 40; ++i)
        std::ofstream(dir / "templates" / ("step" + std::to_string(i) + ".json"))
            << R"({"name":"N","children":[{"name":"M","children":[{"template":"templates/step)" << i + 1
            << R"("}]}]})";
    // Ends the chain with a real file, so the build from step0 can fail on depth but not on a
    // missing template.
    std::ofstream(dir / "templates" / "step40.json") << R"({"name":"End"})";
    Assets::SetContentDir(dir.string());
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"templates/self", "template: \"templates/self\" contains itself"},
        {"templates/a", "template: \"templates/a\" contains itself"},
        {"templates/step0", "objects nested deeper than 64 levels"},
    };
    // Loading succeeds even for a template that contains itself; the cycle is found when the
    // nested templates are expanded during the build. The pair a and b shows that a cycle through
    // a second file is found too.
    for (const auto& c : cases) {
        std::string error;
        Asset<Template> description = LoadTemplateAsset(c.path, error);
        ASSERT_TRUE(description) << error;
        LogCapture log;
        EXPECT_EQ(InstantiateJson(description->root, description->file, nullptr, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << " got: " << error;
    }
    std::string error;
    // From step20 the files 20 to 39 add two levels each and step40 adds one: 41 levels, within
    // the limit of 64. From step0 the same sum is 81.
    Asset<Template> shallow = LoadTemplateAsset("templates/step20", error);
    ASSERT_TRUE(shallow) << error;
    GameObject* built = InstantiateJson(shallow->root, shallow->file, nullptr, &error);
    ASSERT_NE(built, nullptr) << error;
    // The root is N from step20 and its child is M; the following N is the root of step21, so this
    // path crosses from one file into the next.
    EXPECT_NE(built->transform().Find("M/N/M"), nullptr) << "twenty files of two levels each build";
    Step();
    // The content folder is a setting shared by the whole process. It is changed before the files
    // go, so that later tests do not look in a deleted folder.
    Assets::SetContentDir("");
    fs::remove_all(dir);
}

TEST_F(TemplateTest, OverridesPatchObjectsOfANestedTemplateByPath) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lb-overrides-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "part.json")
        << R"({"name":"P","children":[{"name":"C","components":[{"type":"Part","index":1}]}]})";
    Assets::SetContentDir(dir.string());
    std::string error;
    GameObject* built = InstantiateJson(
        Json::parse(
            R"({"template":"templates/part","overrides":[{"path":"C","components":[{"type":"Part","index":5}]}]})"),
        "holder.json", nullptr, &error);
    ASSERT_NE(built, nullptr) << error;
    // The nested file says 1 and the override says 5, so the override is applied over the
    // template's own value.
    EXPECT_EQ(built->transform().Find("C")->gameObject()->GetComponent<Part>()->index, 5);
    {
        LogCapture log;
        EXPECT_EQ(InstantiateJson(
                      Json::parse(R"({"template":"templates/part","overrides":[{"path":"C","speed":1}]})"),
                      "holder.json", nullptr, &error),
                  nullptr);
        // The message names the file that holds the override, not the template's file, and gives
        // the object by its path in the built tree, P/C.
        EXPECT_NE(error.find("holder.json: P/C: speed: unknown field"), std::string::npos) << error;
    }
    Step();
    Assets::SetContentDir("");
    fs::remove_all(dir);
}

TEST_F(TemplateTest, RecordsRoundTripThroughTheJsonConvention) {
    Stats stats;
    stats.hp = 250.0f;
    stats.tags = {"x"};
    // A whole float is written with its decimal part, 250.0, and the keys follow the order in
    // Stats::Reflect.
    EXPECT_EQ(ToJsonText(stats), R"({"hp":250.0,"tags":["x"]})");
    Stats back;
    std::string error;
    ASSERT_TRUE(FromJsonText(ToJsonText(stats), back, "test", error)) << error;
    EXPECT_FLOAT_EQ(back.hp, 250.0f);
    EXPECT_EQ(back.tags, stats.tags);
    // Text cut off in the middle gives false, and the third argument, here "save", appears as the
    // source at the start of the message.
    EXPECT_FALSE(FromJsonText("{\"hp\":", back, "save", error));
    EXPECT_EQ(error.rfind("save: not valid JSON (", 0), 0u) << error;
}

TEST_F(TemplateTest, SceneLoadsWithReferencesAcrossRootsAndDumps) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lb-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // The number at the start of the file name is what LoadScene(4) looks for. Manager refers to
    // an object under a root listed after it, so references can be resolved only once the later
    // roots exist.
    std::ofstream(dir / "scenes" / "4_test.json") << R"({"objects":[
        {"name":"Manager","components":[{"type":"Body","head":{"ref":"Other/Head"}}]},
        {"name":"Other","children":[{"name":"Head","components":[{"type":"Part","index":9}]}]}]})";
    Assets::SetContentDir(dir.string());
    GameObject* kept = GameObject::Create("Kept");
    // Marks the one object that must survive the scene change; Doomed has no such mark and must be
    // gone.
    GameObject::DontDestroyOnLoad(kept);
    GameObject::Create("Doomed");
    SceneManager::LoadScene(4);
    // The scene change is checked after a frame has run, not directly after the call to LoadScene.
    Step();
    EXPECT_EQ(World::Get().FindRoot("Doomed"), nullptr);
    EXPECT_NE(World::Get().FindRoot("Kept"), nullptr);
    GameObject* manager = World::Get().FindRoot("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetComponent<Body>()->head->index, 9);
    const Json dump = Json::parse(DumpWorldJson());
    // Without this flag the test would pass even if the dump had no entry for Other/Head, because
    // the check inside the loop would not run.
    bool found = false;
    for (const auto& object : dump["objects"])
        if (object["path"] == "Other/Head") {
            found = true;
            EXPECT_EQ(object["components"][0]["index"], 9);
        }
    EXPECT_TRUE(found);
    // The scene state is static as well, so it is cleared for the tests that follow.
    SceneManager::Reset();
    Assets::SetContentDir("");
    fs::remove_all(dir);
}

} // namespace
