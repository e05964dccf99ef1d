// The audio hub: stored volumes, mixer decibels, playing by clip name.
#include <cmath>

#include "Scripts/Data/GameData.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/app/Boot.h"
#include "engine/audio/Audio.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

// Runs on the null audio backend and a preference store in memory. SetUp does not create the
// manager: Init reads the stored volumes, so a test first writes the ones it wants and then calls
// Boot.
class SoundManagerTest : public testsupport::EngineFixture {
protected:
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    SoundManager* sound = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;

    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        engine::Audio::UseNullBackend();
        engine::PlayerPrefs::OpenInMemory();
        data->mixer = "audio/mixer";
        // The names the tests play by. A name that is not set here counts as missing.
        data->audioClipData.Set("start_game", "audio/start_game");
        data->audioClipData.Set("bgm_lobby", "audio/bgm_lobby");
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        testsupport::EngineFixture::TearDown();
    }
    // May be called repeatedly within a test; sound, music and sfx then point at the newest
    // objects.
    void Boot() {
        engine::GameObject* object = engine::GameObject::Create("Sound");
        sound = object->AddComponent<SoundManager>();
        music = object->AddComponent<engine::AudioSource>();
        sfx = object->AddComponent<engine::AudioSource>();
        // Slot 1 plays the music and slot 2 the effects. Slot 0 has no source of its own.
        sound->defaultSources = {nullptr, music, sfx};
        sound->Init(data);
    }
};

TEST_F(SoundManagerTest, FirstRunStoresFullVolumes) {
    Boot();
    EXPECT_EQ(SoundManager::instance.get(), sound);
    for (const char* key : {"Master", "Music", "SFX"}) {
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(key)) << key;
        // The fallback of -1 lies outside the volume range, so an unwritten key cannot pass for a
        // stored value.
        EXPECT_EQ(engine::PlayerPrefs::GetFloat(key, -1.0f), 1.0f);
    }
    EXPECT_EQ(sound->GetVolume(SoundType::Music), 1.0f);
}

TEST_F(SoundManagerTest, StoredVolumesAndSetVolumeDriveTheMixerInDecibels) {
    engine::PlayerPrefs::SetFloat("Music", 0.0f);
    Boot();
    EXPECT_EQ(sound->GetVolume(SoundType::Music), 0.0f);
    sound->PlayMusic("bgm_lobby", true);
    ASSERT_NE(music->outputMixer, nullptr);
    float db = 0.0f;
    ASSERT_TRUE(music->outputMixer->GetFloat("Music", db));
    // Zero has no logarithm, so -144 dB stands for silence.
    EXPECT_EQ(db, -144.0f);
    sound->SetVolume(SoundType::SFX, 0.5f);
    EXPECT_EQ(sound->GetVolume(SoundType::SFX), 0.5f);
    ASSERT_TRUE(music->outputMixer->GetFloat("SFX", db));
    // 20 * log10(0.5) = -6.0206. The SFX level is read through the music source because one mixer
    // holds both parameters.
    EXPECT_NEAR(db, -6.0206f, 1e-3f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("SFX", -1.0f), 0.5f);
}

TEST_F(SoundManagerTest, PlaysByNameAndReportsMissingNames) {
    Boot();
    // Capturing starts after Boot, so the error counts below cover the play calls alone.
    engine::LogCapture log;
    sound->PlayEffect("start_game");
    sound->PlayEffect("start_game");
    sound->PlayMusic("bgm_lobby", true);
    sound->PlayMusic("bgm_lobby", true);
    const auto plays = engine::NullAudio::Plays();
    // Plays are listed in call order: two effects, then two music starts. Asking for the track
    // that is already playing starts it again.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot) << "effects overlap";
    EXPECT_EQ(plays[0].source, sfx->Id());
    EXPECT_FALSE(plays[2].oneShot);
    EXPECT_TRUE(plays[3].loop);
    EXPECT_EQ(music->clip->name, "bgm_lobby");
    EXPECT_EQ(sfx->outputAudioMixerGroup->name, "SFX");
    EXPECT_EQ(music->outputAudioMixerGroup->name, "Music");
    sound->PlayEffect("no_such_sound");
    // An empty name is skipped silently, which is why the total stays at the one error from the
    // unknown name.
    sound->PlayEffect("");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error: Can't find sound: no_such_sound"), 1);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(engine::NullAudio::Plays().size(), 4u);
}

TEST_F(SoundManagerTest, VolumesWithoutADecibelValueAreSilence) {
    // A stored NaN (a damaged store) is read at boot like any other value.
    engine::PlayerPrefs::SetFloat("Master", std::nanf(""));
    Boot();
    EXPECT_EQ(sound->GetVolume(SoundType::Master), 0.0f);
    // The repaired value is written back too. A NaN left in the store would fail here, since NaN
    // equals nothing, itself included.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Master", -1.0f), 0.0f);
    sound->PlayMusic("bgm_lobby", true);
    // Positive infinity also means silence when passed to SetVolume, whereas the same value found
    // in the store at boot is read as 1. Both rules are pinned by tests, so keep the two paths
    // apart.
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY, -0.5f, -1e-30f};
    for (const float value : bad) {
        // Back to full volume before each bad value; a SetVolume that merely ignored its argument
        // would then leave 1 and fail.
        sound->SetVolume(SoundType::Music, 1.0f);
        sound->SetVolume(SoundType::Music, value);
        float db = 0.0f;
        ASSERT_TRUE(music->outputMixer->GetFloat("Music", db));
        EXPECT_EQ(db, -144.0f) << value;
        EXPECT_EQ(sound->GetVolume(SoundType::Music), 0.0f) << value;
        const float stored = engine::PlayerPrefs::GetFloat("Music", -1.0f);
        EXPECT_EQ(stored, 0.0f) << value;
    }
}

TEST_F(SoundManagerTest, ClipsPlayByTheLastPartOfTheirPath) {
    EXPECT_EQ(SoundManager::ClipName(engine::Asset<engine::AudioClip>()), "");
    // A path alone is not enough: without a loaded clip the name is empty.
    EXPECT_EQ(SoundManager::ClipName(engine::Asset<engine::AudioClip>(nullptr, "audio/win")), "");
    const auto clip = std::make_shared<engine::AudioClip>();
    // The name comes from the asset's path, not from the clip object, which was given no name
    // here. A path without a slash is used whole.
    EXPECT_EQ(SoundManager::ClipName(engine::Asset<engine::AudioClip>(clip, "audio/win")), "win");
    EXPECT_EQ(SoundManager::ClipName(engine::Asset<engine::AudioClip>(clip, "button")), "button");
}

TEST_F(SoundManagerTest, DecibelConversions) {
    EXPECT_EQ(SoundManager::LinearToDecibel(0.0f), -144.0f);
    EXPECT_NEAR(SoundManager::DecibelToLinear(SoundManager::LinearToDecibel(0.25f)), 0.25f, 1e-6f);
    // 10^(-144 / 20) is about 6.3e-8, so silence does not convert back to exactly 0.
    EXPECT_NEAR(SoundManager::DecibelToLinear(-144.0f), 6.3e-8f, 1e-9f);
}

} // namespace

namespace {

TEST_F(SoundManagerTest, StoredVolumesOutsideZeroToOneAreLoggedAndReplacedByTheNearest) {
    struct Case {
        float stored, read;
    } cases[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {INFINITY, 1.0f}, {-INFINITY, 0.0f}, {1e30f, 1.0f}};
    for (const auto& c : cases) {
        // A fresh store for each case; otherwise the values corrected in the previous round would
        // still be there.
        engine::PlayerPrefs::OpenInMemory();
        engine::PlayerPrefs::SetFloat("Master", 0.5f);
        engine::PlayerPrefs::SetFloat("Music", c.stored);
        // Master and SFX hold valid values, so the single logged error can come only from Music.
        engine::PlayerPrefs::SetFloat("SFX", 1.0f);
        // Opened before Boot because the errors are logged while Init reads the store.
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(sound->GetVolume(SoundType::Music), c.read) << c.stored;
        EXPECT_EQ(engine::PlayerPrefs::GetFloat("Music", -1.0f), c.read) << c.stored;
        EXPECT_EQ(sound->GetVolume(SoundType::Master), 0.5f);
        EXPECT_EQ(log.CountErrors(), 1) << c.stored;
        EXPECT_TRUE(log.Contains("Music: ")) << "names the key";
    }
}

} // namespace
