/*
 * Loads each listed clip through the asset system and checks its name and a minimum length, with a
 * longer minimum for background music.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Register.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"

using namespace engine;

// The generated sounds: every clip the game data names (and the fixed ones) loads with a real length.
TEST(AudioContent, EveryGameClipLoads) {
    RegisterAudioTypes();
    std::map<std::string, std::string> clips;
    for (const char* name : {"bgm_lobby", "bgm_ingame", "start_game", "button", "coin_drop", "win", "lose",
                             "hit_sword", "hit_arrow", "hit_magic", "spawn"})
        clips[name] = std::string("audio/") + name;
    std::string text, error;
    // When the game data cannot be read, only the fixed names above are checked.
    if (Assets::ReadText(Assets::ContentPath("gamedata.json"), text, error)) {
        // With exceptions off, malformed JSON comes back as a discarded value.
        const Json data = Json::parse(text, nullptr, false);
        ASSERT_FALSE(data.is_discarded());
        for (const auto& [name, path] : data["audioClipData"].items()) clips[name] = path.get<std::string>();
    }
    for (const auto& [name, path] : clips) {
        error.clear();
        Asset<AudioClip> clip = Assets::Load<AudioClip>(path, &error);
        ASSERT_TRUE(clip) << name << ": " << error << " (the build's generate_audio target writes these)";
        EXPECT_EQ(clip->name, path.substr(path.find_last_of('/') + 1));
        EXPECT_GT(clip->length, 0.05f) << name;
        // Searching backwards from position 0 can only match there, which makes this a prefix
        // test.
        if (name.rfind("bgm_", 0) == 0) {
            EXPECT_GE(clip->length, 8.0f) << name << " is a music loop";
        }
    }
}
