/*
 * Tests the audio layer from the bottom up: volume conversions first, then mixer groups, sources,
 * clip decoding, asset loading and backend start-up. Fixture tests route sources through a
 * standard mixer into a null backend, which records plays and lets voices end as RunFor advances
 * engine time, so results are read back as data instead of being heard. Clips are built in memory
 * from silent WAV bytes. The backend behind Audio is global, so each test that installs one also
 * shuts it down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Register.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of `seconds` silence.
std::vector<uint8_t> SilentWav(float seconds, int rate = 8000) {
    // The product is truncated to whole frames, and each mono 16-bit frame takes two bytes: 0.75 s
    // at 8000 Hz gives 6000 frames and 12000 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        // WAV numbers are little-endian, so bytes go out lowest first by shifting, which does not
        // depend on the host's byte order.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Chunk tags are exactly four characters with no terminator, so t must point to at least four.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples. For 0.1 s that is 36 + 1600 = 1636.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second: the rate times the two bytes of one frame, so 16000 at the default rate.
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    // Zero is the silent level for signed 16-bit samples, so growing the buffer with zeros writes
    // the whole sound.
    out.resize(out.size() + dataBytes, 0);
    return out;
}

// Runs the bytes through the real decoder. A failure is recorded with the decoder's message and
// the null pointer is still returned, because gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, float seconds) {
    std::string error;
    auto clip = AudioClip::FromMemory(name, SilentWav(seconds), name + ".wav", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AudioTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The backend belongs to Audio; this pointer only borrows it and must not be used after
        // Shutdown.
        null = &Audio::UseNullBackend();
        mixer = AudioMixer::CreateStandard();
    }
    void TearDown() override {
        // The base fixture goes down while a backend is still installed, so a source destroyed
        // along with it would still have somewhere to stop its voices.
        EngineFixture::TearDown();
        Audio::Shutdown();
    }
    // Without a group the source is left unrouted. With one, the first match is the exact name,
    // and at() throws for an unknown name instead of reading past an empty list. The group lives
    // in the fixture's mixer, which must therefore outlast the source's use of it.
    AudioSource* MakeSource(const char* group = nullptr) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        if (group) source->outputAudioMixerGroup = mixer->FindMatchingGroups(group).at(0);
        return source;
    }
    NullAudio* null = nullptr;
    std::shared_ptr<AudioMixer> mixer;
};

} // namespace

TEST(AudioDecibels, VolumeToDecibelsTable) {
    struct Case {
        float linear;
        float decibels;
    };
    // The curve is 20 * log10(linear), so halving costs about 6.02 dB. Zero and negative input
    // have no logarithm and give the -144 floor, while 1e-6 is still above it at -120.
    const Case cases[] = {{0.0f, -144.0f}, {-0.5f, -144.0f}, {1.0f, 0.0f},    {0.5f, -6.0206f},
                          {0.1f, -20.0f},  {0.01f, -40.0f},  {2.0f, 6.0206f}, {1e-6f, -120.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(VolumeToDecibels(c.linear), c.decibels, 1e-3f) << "linear " << c.linear;
    }
    EXPECT_NEAR(DecibelsToVolume(VolumeToDecibels(0.25f)), 0.25f, 1e-6f);
    // 10^(-144 / 20) = 10^-7.2, about 6.31e-8. The floor does not convert back to an exact zero,
    // so gain checks on muted groups need a tolerance.
    EXPECT_NEAR(DecibelsToVolume(-144.0f), 6.31e-8f, 1e-9f);
    EXPECT_GT(DecibelsToVolume(-144.0f), 0.0f);
}

TEST(AudioDecibels, GainToDeviceVolumeStaysInTheDevicesRange) {
    struct Case {
        float gain;
        int volume;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The result is gain * 128, held within 0 to 128. 0.004 * 128 = 0.512 must give 1, which plain
    // truncation would turn into 0. NaN and infinities need handling before the conversion, since
    // casting them to int is undefined in C++.
    const Case cases[] = {{0.0f, 0},   {-1.0f, 0},  {nan, 0},     {-inf, 0},  {0.5f, 64},
                          {1.0f, 128}, {1.5f, 128}, {1e30f, 128}, {inf, 128}, {0.004f, 1}};
    for (const Case& c : cases) EXPECT_EQ(GainToDeviceVolume(c.gain, 128), c.volume) << "gain " << c.gain;
}

TEST(AudioMixerTest, ParametersAreExposedByName) {
    auto mixer = AudioMixer::CreateStandard();
    for (const char* name : {"Master", "Music", "SFX"}) {
        // Starts at a value no check expects, so a GetFloat that returns true without writing is
        // caught.
        float value = 99.0f;
        ASSERT_TRUE(mixer->GetFloat(name, value)) << name;
        EXPECT_EQ(value, 0.0f);
        EXPECT_TRUE(mixer->SetFloat(name, VolumeToDecibels(0.0f)));
        ASSERT_TRUE(mixer->GetFloat(name, value));
        EXPECT_EQ(value, -144.0f);
    }
    float value = 0.0f;
    // Setting an unknown name is refused and does not create the parameter, as the failed read
    // after it shows.
    EXPECT_FALSE(mixer->SetFloat("Voice", -3.0f));
    EXPECT_FALSE(mixer->GetFloat("Voice", value));
}

TEST(AudioMixerTest, FindMatchingGroupsListsExactMatchFirst) {
    AudioMixer mixer;
    AudioMixerGroup* master = mixer.AddGroup("Master", "Master", nullptr);
    // Added ahead of Music on purpose: in plain insertion order MusicBus would come first, so the
    // test can tell exact-match ordering from creation order.
    AudioMixerGroup* musicBus = mixer.AddGroup("MusicBus", "", master);
    AudioMixerGroup* music = mixer.AddGroup("Music", "Music", master);
    const auto found = mixer.FindMatchingGroups("Music");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], music);
    EXPECT_EQ(found[1], musicBus);
    EXPECT_TRUE(mixer.FindMatchingGroups("Voice").empty());
}

TEST(AudioMixerTest, HeardGainIsGroupTimesMaster) {
    struct Case {
        float master, sfx, volume;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.25f, 1.0f},
                          {0.5f, 0.5f, 0.8f}, {0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        auto mixer = AudioMixer::CreateStandard();
        mixer->SetFloat("Master", VolumeToDecibels(c.master));
        mixer->SetFloat("SFX", VolumeToDecibels(c.sfx));
        mixer->SetFloat("Music", VolumeToDecibels(0.3f)); // must not leak into SFX
        const AudioMixerGroup* sfx = mixer->FindMatchingGroups("SFX").at(0);
        // For 0.5 and 0.5 the gain is 0.25. A muted bus contributes about 6.3e-8 instead of zero,
        // which stays inside the tolerance.
        EXPECT_NEAR(sfx->Gain(), c.master * c.sfx, 1e-6f) << c.master << " x " << c.sfx;
    }
}

TEST_F(AudioTest, SourceGainFollowsMixerWhilePlaying) {
    AudioSource* source = MakeSource("Music");
    source->volume = 0.5f;
    source->clip = Asset<AudioClip>(MakeClip("bgm_lobby", 2.0f), "audio/bgm_lobby");
    source->loop = true;
    mixer->SetFloat("Master", VolumeToDecibels(0.5f));
    source->Play();
    ASSERT_EQ(null->Records().size(), 1u);
    // Source volume 0.5 times Master 0.5, with Music still at 0 dB, gives 0.25 at the moment of
    // the start.
    EXPECT_NEAR(null->Records()[0].gain, 0.25f, 1e-6f);
    mixer->SetFloat("Music", VolumeToDecibels(0.5f));
    ASSERT_EQ(null->ActiveVoices().size(), 1u);
    // Halving Music reaches the voice already sounding, 0.5 * 0.5 * 0.5 = 0.125, with no new Play.
    EXPECT_NEAR(null->ActiveVoices()[0].gain, 0.125f, 1e-6f);
    mixer->SetFloat("SFX", VolumeToDecibels(0.0f));
    // Muting a sibling bus leaves the Music voice where it was.
    EXPECT_NEAR(null->ActiveVoices()[0].gain, 0.125f, 1e-6f);
}

TEST_F(AudioTest, OneShotsOverlapEachInItsOwnVoice) {
    AudioSource* source = MakeSource("SFX");
    auto clip = MakeClip("start_game", 1.0f);
    source->PlayOneShot(*clip);
    // The second argument scales this one shot only, so the first voice keeps gain 1.0 while this
    // one gets 0.5.
    source->PlayOneShot(*clip, 0.5f);
    const auto voices = null->ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[0].oneShot && voices[1].oneShot);
    EXPECT_FLOAT_EQ(voices[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.5f);
    ASSERT_EQ(NullAudio::Plays().size(), 2u);
    EXPECT_EQ(NullAudio::Plays()[1].clip, "start_game");
    EXPECT_EQ(NullAudio::Plays()[1].source, source->Id());
    // One-shots do not touch the source's own clip, loop flag or playing state.
    EXPECT_FALSE(source->clip);
    EXPECT_FALSE(source->isPlaying());
    // 1.2 s is past the end of both 1 s clips, so their voices must have gone without a Stop.
    RunFor(1.2f);
    EXPECT_TRUE(null->ActiveVoices().empty());
}

TEST_F(AudioTest, SecondPlayRestartsInsteadOfAddingAVoice) {
    AudioSource* source = MakeSource("Music");
    source->clip = Asset<AudioClip>(MakeClip("bgm_lobby", 3.0f), "audio/bgm_lobby");
    source->Play();
    RunFor(2.0f);
    ASSERT_TRUE(source->isPlaying());
    source->Play();
    auto voices = null->ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    // The play log counts both starts, although only one voice is left.
    EXPECT_EQ(NullAudio::Plays().size(), 2u);
    // Restarted: still sounding after the first start's end.
    RunFor(1.5f);
    EXPECT_TRUE(source->isPlaying());
    // Now 3.5 s after the second start, beyond the 3 s clip, so the sound has run out.
    RunFor(2.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndStopEndsEveryVoice) {
    AudioSource* source = MakeSource();
    source->clip = Asset<AudioClip>(MakeClip("bgm_ingame", 0.5f), "audio/bgm_ingame");
    source->loop = true;
    source->Play();
    // Five seconds long, so it is still sounding after the 2 s run and only Stop can account for
    // its voice being gone.
    source->PlayOneShot(*MakeClip("coin_drop", 5.0f));
    RunFor(2.0f);
    // Two seconds is four lengths of the 0.5 s clip, so only looping can keep it playing.
    EXPECT_TRUE(source->isPlaying());
    ASSERT_FALSE(NullAudio::Plays().empty());
    EXPECT_TRUE(NullAudio::Plays()[0].loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(null->ActiveVoices().empty());
}

TEST_F(AudioTest, DestroyingTheObjectSilencesItsVoices) {
    AudioSource* source = MakeSource();
    source->clip = Asset<AudioClip>(MakeClip("bgm_ingame", 0.5f), "audio/bgm_ingame");
    // A looping voice never runs out by itself, so an empty voice list at the end must come from
    // the destruction.
    source->loop = true;
    source->Play();
    GameObject::Destroy(source->gameObject());
    Step();
    EXPECT_TRUE(null->ActiveVoices().empty());
}

TEST(AudioClipTest, WavHeaderGivesLengthAndFormat) {
    auto clip = MakeClip("hit_sword", 0.75f);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "hit_sword");
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length, 0.75f, 1e-4f);
}

TEST(AudioClipTest, BadBytesNameTheFile) {
    std::string error;
    // Failure is a null clip plus a message that carries the third argument, the file path, rather
    // than the clip name.
    EXPECT_FALSE(AudioClip::FromMemory("x", {'n', 'o', 'p', 'e'}, "audio/x.wav", error));
    EXPECT_NE(error.find("audio/x.wav"), std::string::npos) << error;
    auto truncated = SilentWav(0.1f);
    truncated.resize(30); // cut inside the fmt chunk: no data chunk
    error.clear();
    EXPECT_FALSE(AudioClip::FromMemory("y", truncated, "audio/y.wav", error));
    EXPECT_NE(error.find("audio/y.wav"), std::string::npos) << error;
}

// A sound that is missing, unreadable or not audio never fails the load of what uses it: it is logged
// once, naming its file, and plays nothing.
TEST_F(AudioTest, LoaderReadsContentAndMissingOrBadSoundsStaySilent) {
    // The content directory is global, so it is kept here and put back at the end for the tests
    // that follow.
    const std::string saved = Assets::ContentDir();
    // The process id keeps test processes running side by side out of each other's directories.
    const auto dir = std::filesystem::temp_directory_path() / ("lb-audio-test-" + std::to_string(::getpid()));
    // Also creates the audio directory. folder.wav is itself a directory: the path exists but
    // cannot be read as a sound file.
    std::filesystem::create_directories(dir / "audio" / "folder.wav");
    {
        const auto bytes = SilentWav(0.5f);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // anything loads them.
        std::ofstream(dir / "audio" / "button.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "audio" / "garbage.wav", std::ios::binary) << "not a sound";
    }
    Assets::SetContentDir(dir.string());
    RegisterAudioTypes();

    std::string error;
    // Asset paths carry no extension; the loader finds button.wav, and the clip is named after the
    // last path part.
    Asset<AudioClip> button = Assets::Load<AudioClip>("audio/button", &error);
    ASSERT_TRUE(button) << error;
    EXPECT_EQ(button->name, "button");
    EXPECT_FALSE(button->silent);
    EXPECT_NEAR(button->length, 0.5f, 1e-3f);

    struct Case {
        const char* path;
        std::string file; // named in the one logged line
    } cases[] = {
        {"audio/no_such_sound", (dir / "audio" / "no_such_sound.wav").string()},
        {"audio/garbage", (dir / "audio" / "garbage.wav").string()},
        {"audio/folder", (dir / "audio" / "folder.wav").string()},
    };
    AudioSource* source = MakeSource("SFX");
    for (const auto& c : cases) {
        // A fresh capture for each case, so the error counts start from zero.
        LogCapture log;
        Asset<AudioClip> clip = Assets::Load<AudioClip>(c.path);
        ASSERT_TRUE(clip) << c.path << ": a stand-in, not a failed load";
        EXPECT_TRUE(clip->silent) << c.path;
        // Dropping the six characters of "audio/" leaves the bare name.
        EXPECT_EQ(clip->name, std::string(c.path).substr(6));
        ASSERT_EQ(log.CountErrors(), 1) << c.path;
        EXPECT_TRUE(log.Contains(c.file)) << log.Lines()[0].text;
        EXPECT_TRUE(Assets::Load<AudioClip>(c.path)) << "loaded again from the cache";
        EXPECT_EQ(log.CountErrors(), 1) << c.path << ": logged once";

        source->clip = clip;
        source->Play();
        source->PlayOneShot(clip, 1.0f);
        // Records gathers starts from all cases so far, so empty means neither call reached the
        // backend with a sound.
        EXPECT_TRUE(null->Records().empty()) << c.path << " plays nothing";
        EXPECT_FALSE(source->isPlaying());
    }

    Assets::SetContentDir(saved);
    std::filesystem::remove_all(dir);
}

TEST(AudioBackendTest, HeadlessInitUsesNullBackend) {
    Audio::Init(true);
    EXPECT_TRUE(Audio::IsNull());
    EXPECT_STREQ(Audio::Backend().Name(), "null");
    Audio::Shutdown();
}

TEST(AudioBackendTest, DeviceInitPlaysWithoutCrashing) {
    // With the dummy driver the device may open; either way the game keeps running.
    Audio::Init(false);
    // Stays in scope until after Shutdown, so the sample data outlives any voice using it.
    auto clip = MakeClip("win", 0.2f);
    Audio::Backend().PlayOneShot(*clip, 1, 1.0f, 1.0f);
    Audio::Backend().Play(*clip, 1, false, 0.5f);
    // Asked straight after Play, well within the 0.2 s clip.
    EXPECT_TRUE(Audio::Backend().IsPlaying(1));
    Audio::Backend().Stop(1);
    EXPECT_FALSE(Audio::Backend().IsPlaying(1));
    Audio::Shutdown();
}
