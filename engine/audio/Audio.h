#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// What actually makes the sound. Each source owns at most one "main" voice (Play restarts it); every
// one-shot is a voice of its own. Gains are linear.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts the source's main voice, replacing one it already has.
    virtual void Play(const AudioClip& clip, uint64_t sourceId, bool loop, float gain) = 0;
    // A voice of its own; `scale` multiplies the source gain (kept when the source gain changes).
    virtual void PlayOneShot(const AudioClip& clip, uint64_t sourceId, float gain, float scale) = 0;
    // Stops every voice of the source (main and one-shots).
    virtual void Stop(uint64_t sourceId) = 0;
    virtual bool IsPlaying(uint64_t sourceId) const = 0;
    // New gain for every voice of the source (one-shots keep their scale).
    virtual void SetGain(uint64_t sourceId, float gain) = 0;
};

// Records every play instead of making sound: headless runs and tests. Voices that do not loop end once
// their clip's length of unscaled game time has passed.
class NullAudio : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        uint64_t source = 0;
        bool oneShot = false;
        bool loop = false;
        float gain = 1.0f;
    };
    struct Voice {
        std::string clip;
        uint64_t source = 0;
        bool oneShot = false;
        bool loop = false;
        float gain = 1.0f;  // current heard gain
        float scale = 1.0f; // one-shot volume scale
        double start = 0.0;
        float length = 0.0f;
    };

    const char* Name() const override { return "null"; }
    void Play(const AudioClip& clip, uint64_t sourceId, bool loop, float gain) override;
    void PlayOneShot(const AudioClip& clip, uint64_t sourceId, float gain, float scale) override;
    void Stop(uint64_t sourceId) override;
    bool IsPlaying(uint64_t sourceId) const override;
    void SetGain(uint64_t sourceId, float gain) override;

    const std::vector<PlayRecord>& Records() const { return records; }
    // Voices still sounding now.
    std::vector<Voice> ActiveVoices() const;
    void Clear();

    // The records / live voices of the current backend when it is the null one (empty otherwise).
    static std::vector<PlayRecord> Plays();
    static std::vector<Voice> Voices();

private:
    bool Alive(const Voice& voice) const;
    std::vector<PlayRecord> records;
    std::vector<Voice> voices;
};

// The process-wide audio output.
class Audio {
public:
    // Opens the SDL2_mixer device; headless, or when no device opens (logged once), the null backend is used.
    static void Init(bool headless);
    // Switches to a fresh null backend (tests).
    static NullAudio& UseNullBackend();
    // The backend in use; the null backend when Init has not run.
    static AudioBackend& Backend();
    static bool IsNull();
    // Stops everything and closes the device.
    static void Shutdown();
};

} // namespace engine
