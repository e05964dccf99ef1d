/*
 * Checks that clip files are read into AnimationClip objects and that faulty ones are refused with
 * a precise message. The fixture points the content directory at a temporary folder for each test;
 * tests write JSON there and load it by its content path, without the extension. Errors must start
 * with the full file path and then name the field. The last tests go through object templates,
 * where an Animator gets its clips as assets, so they also cover sharing between instances and how
 * a clip error reaches the template's error.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Covers the different forms a clip file can take: Euler degrees as three numbers, a quaternion as
// four, a scale whose only key is not at 0, events out of time order, and an event without an int.
const char* const kAttackClip = R"({
  "name": "unit1_attack",
  "length": 0.8,
  "loop": false,
  "tracks": [
    { "path": "Body/ArmR",
      "rotation": [[0, [0, 0, 0]], [0.4, [-90, 0, 0]]] },
    { "path": "",
      "position": [[0, [0, 0, 0]], [0.8, [0, 0, 1.6]]],
      "rotation": [[0, [0, 0, 0, 1]], [0.8, [0, 0.70710678, 0, 0.70710678]]],
      "scale": [[0.2, [2, 2, 2]]] }
  ],
  "events": [
    { "time": 0.6, "function": "Late" },
    { "time": 0.4, "function": "OnAbilitySpawn", "int": 1 }
  ]
})";

// Gives each test its own content directory, named after the random seed and the test, and puts
// the former one back afterwards.
class ContentDirFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Saved before SetContentDir replaces it, because TearDown has to restore it.
        previousDir = Assets::ContentDir();
        dir = std::filesystem::temp_directory_path() /
              ("lb-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates anim as well, since opening a file for writing does not create its folder.
        std::filesystem::create_directories(dir / "anim");
        Assets::SetContentDir(dir.string());
        RegisterAnimTypes();
    }
    void TearDown() override {
        // The engine side is torn down while the content directory still exists; only then is the
        // setting restored and the folder deleted.
        EngineFixture::TearDown();
        Assets::SetContentDir(previousDir);
        std::error_code ec;
        // With an error code a failed deletion is ignored instead of throwing out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& contentPath, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(dir / (contentPath + ".json")) << text;
    }
    // The path as error messages give it, with the same directory and extension as Write uses.
    std::string FileOf(const std::string& contentPath) const {
        return (dir / (contentPath + ".json")).string();
    }

    std::filesystem::path dir;
    std::string previousDir;
};

TEST_F(ContentDirFixture, LoadsNameLengthTracksAndSortedEvents) {
    Write("anim/unit1_attack", kAttackClip);
    std::string error;
    auto clip = LoadAnimationClip("anim/unit1_attack", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "unit1_attack");
    EXPECT_FLOAT_EQ(clip->length, 0.8f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].path, "Body/ArmR");
    ASSERT_EQ(clip->tracks[0].rotation.size(), 2u);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_LT(1.0f - std::abs(glm::dot(clip->tracks[0].rotation[1].value, EulerToQuat({-90, 0, 0}))), 1e-6f);
    EXPECT_LT(1.0f - std::abs(glm::dot(clip->tracks[1].rotation[1].value, EulerToQuat({0, 90, 0}))), 1e-6f)
        << "four numbers are a quaternion x, y, z, w";
    EXPECT_EQ(clip->tracks[1].scale.size(), 1u);
    ASSERT_EQ(clip->events.size(), 2u);
    // The file lists Late at 0.6 first; loading sorts by time, so the event at 0.4 comes first.
    EXPECT_EQ(clip->events[0].function, "OnAbilitySpawn");
    EXPECT_EQ(clip->events[0].intParameter, 1);
    EXPECT_EQ(clip->events[1].function, "Late");
    EXPECT_EQ(clip->events[1].intParameter, 0) << "int defaults to 0";
}

TEST_F(ContentDirFixture, NameDefaultsToTheFileName) {
    // Tracks and events are left out too, so a length alone is enough for a valid clip.
    Write("anim/idle", R"({"length": 1, "loop": true})");
    std::string error;
    auto clip = LoadAnimationClip("anim/idle", error);
    ASSERT_TRUE(clip) << error;
    // Only the last part of the content path becomes the name, without anim/.
    EXPECT_EQ(clip->name, "idle");
    EXPECT_TRUE(clip->loop);
}

TEST_F(ContentDirFixture, BadClipFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The field text is a path into the JSON. In tracks[0].position[0][1][1] the indexes after
    // position pick the first key, its value and the second number in it. Times are checked
    // against the clip length, so 1.5 and 2 are outside a length of 1, and keys out of order are
    // reported at the later index.
    const Case cases[] = {
        {R"({"name": "x"})", "length: missing"},
        {R"({"length": 0})", "length: must be above 0"},
        {R"({"length": "1"})", "length: expected a number"},
        {R"({"length": 1, "loop": 1})", "loop: expected true or false"},
        {R"({"length": 1, "name": ""})", "name: expected a non-empty string"},
        {R"({"length": 1, "tracs": []})", "tracs: unknown field"},
        {R"({"length": 1, "tracks": {}})", "tracks: expected an array"},
        {R"({"length": 1, "tracks": [{"path": "A"}]})", "tracks[0]: has no keys"},
        {R"({"length": 1, "tracks": [{"path": 3, "position": [[0, [0,0,0]]]}]})",
         "tracks[0].path: expected a string"},
        {R"({"length": 1, "tracks": [{"position": [[0, [0,0,0]]], "rotaton": []}]})",
         "tracks[0].rotaton: unknown field"},
        {R"({"length": 1, "tracks": [{"position": [[0.5, [0,0,0]], [0.2, [1,1,1]]]}]})",
         "tracks[0].position[1]: keys must be in ascending time order"},
        {R"({"length": 1, "tracks": [{"position": [[1.5, [0,0,0]]]}]})",
         "tracks[0].position[0][0]: time 1.5 is outside"},
        {R"({"length": 1, "tracks": [{"position": [[0, [0,0]]]}]})",
         "tracks[0].position[0][1]: expected an array of 3"},
        {R"({"length": 1, "tracks": [{"position": [[0, [0,"a",0]]]}]})",
         "tracks[0].position[0][1][1]: expected a number"},
        {R"({"length": 1, "tracks": [{"position": [0, [0,0,0]]}]})",
         "tracks[0].position[0]: expected [time, [x, y, z]]"},
        {R"({"length": 1, "tracks": [{"rotation": [[0, [0,0]]]}]})",
         "tracks[0].rotation[0][1]: expected Euler degrees"},
        {R"({"length": 1, "tracks": [{"rotation": [[0, [0,0,0,0]]]}]})",
         "tracks[0].rotation[0][1]: quaternion of length zero"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function: expected the name"},
        {R"({"length": 1, "events": [{"function": "F"}]})", "events[0].time: missing"},
        {R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "events[0].time: time 2 is outside"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "int": 1.5}]})",
         "events[0].int: expected an integer"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": 1}]})",
         "events[0].arg: unknown field"},
        {R"([1, 2])", "expected an object"},
        {R"({"length": 1,)", "not valid JSON"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new file name per case, so that no case can meet the file of another.
        const std::string path = "anim/bad" + std::to_string(index++);
        Write(path, c.text);
        std::string error;
        EXPECT_FALSE(LoadAnimationClip(path, error));
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file path.
        EXPECT_EQ(error.rfind(FileOf(path) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST_F(ContentDirFixture, MissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(LoadAnimationClip("anim/nothing", error));
    EXPECT_NE(error.find(FileOf("anim/nothing")), std::string::npos) << error;
}

struct Relay : public Component, public AnimationEventReceiver {
    // -1 means no spawn event arrived, which keeps it apart from an event whose int is the default
    // 0.
    int spawned = -1;
    void OnAnimationEvent(const std::string& function, int parameter) override {
        // The clip also has an event named Late, so the name is checked before the value is
        // stored.
        if (function == "OnAbilitySpawn") spawned = parameter;
    }
};

TEST_F(ContentDirFixture, TemplateAnimatorLoadsItsClipsAsSharedAssetsAndPlaysThem) {
    Write("anim/unit1_attack", kAttackClip);
    Write("anim/unit1_idle", R"({"length": 1, "loop": true})");
    // The template names this type by string, so it has to be registered before InstantiateJson
    // runs.
    RegisterComponent<Relay>("AnimTestRelay");
    const Json description = Json::parse(R"({
      "name": "Unit",
      "components": [
        { "type": "Animator", "clips": [{"asset": "anim/unit1_idle"}, {"asset": "anim/unit1_attack"}],
          "speed": 2, "defaultState": "unit1_idle" },
        { "type": "AnimTestRelay" } ],
      "children": [ { "name": "Body", "children": [ { "name": "ArmR" } ] } ] })");
    std::string error;
    GameObject* a = InstantiateJson(description, "test", nullptr, &error);
    ASSERT_TRUE(a) << error;
    GameObject* b = InstantiateJson(description, "test", nullptr, &error);
    ASSERT_TRUE(b) << error;
    auto* animator = a->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    ASSERT_EQ(animator->clips.size(), 2u);
    // Compares addresses: both instances must hold the same clip object, not equal copies.
    EXPECT_EQ(animator->clips[1].get(), b->GetComponent<Animator>()->clips[1].get()) << "one clip, shared";
    // The idle file has no name field, so this state name comes from its file name.
    EXPECT_EQ(animator->currentStateName(), "unit1_idle");
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);

    animator->Play("unit1_attack");
    Step(1, 0.2f); // 0.4 s of clip at speed 2
    // The clip stands at 0.4, exactly on the spawn event and on the arm's last key, while Late at
    // 0.6 is still ahead. The other instance was not told to attack and must stay at -1.
    EXPECT_EQ(a->GetComponent<Relay>()->spawned, 1);
    EXPECT_EQ(b->GetComponent<Relay>()->spawned, -1);
    Transform* arm = a->transform().Find("Body/ArmR");
    EXPECT_LT(1.0f - std::abs(glm::dot(arm->localRotation(), EulerToQuat({-90, 0, 0}))), 1e-6f);
}

TEST_F(ContentDirFixture, TemplateWithABadClipFailsNamingTheClipFile) {
    Write("anim/broken", R"({"length": -1})");
    const Json description = Json::parse(
        R"({"name": "Unit", "components": [{"type": "Animator", "clips": [{"asset": "anim/broken"}]}]})");
    std::string error;
    LogCapture capture;
    EXPECT_FALSE(InstantiateJson(description, "units/unit1", nullptr, &error));
    // The text carries both levels, the clip file with its field and the template that asked for
    // it, so either can be found from one message.
    EXPECT_NE(error.find(FileOf("anim/broken") + ": length"), std::string::npos) << error;
    EXPECT_NE(error.find("units/unit1"), std::string::npos) << error;
}

} // namespace
