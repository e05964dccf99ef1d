/*
 * Implements sound output behind one process-wide backend: either SDL_mixer, or a null one that
 * keeps voices as plain data and times them by the unscaled clock. Audio::Init picks the backend
 * and falls back to the null one, and Backend() creates a null one if the slot is empty, so
 * callers get an object to play on. Both backends file voices under a source id and tell the main
 * voice from one-shots, which lets Play, Stop and SetGain find the right ones. The SDL one also
 * has to cope with mixer channels being reused once a sound has ended.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

// ---- null backend ----

bool NullAudio::Alive(const Voice& voice) const {
    // A length of 0 means unknown (OGG), so such a voice counts as sounding until it is removed
    // from the list. A 2 s clip started at 10.0 is over at 12.0.
    if (voice.loop || voice.length <= 0.0f) return true;
    return Time::unscaledTime() - voice.start < voice.length;
}

void NullAudio::Play(const AudioClip& clip, uint64_t sourceId, bool loop, float gain) {
    // Drops only the source's main voice; its one-shots play on.
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [&](const Voice& v) { return v.source == sourceId && !v.oneShot; }),
                 voices.end());
    voices.push_back({clip.name, sourceId, false, loop, gain, 1.0f, Time::unscaledTime(), clip.length});
    records.push_back({clip.name, sourceId, false, loop, gain});
}

void NullAudio::PlayOneShot(const AudioClip& clip, uint64_t sourceId, float gain, float scale) {
    // The heard gain and the scale are both stored: gain 0.5 with scale 0.4 gives 0.2, and a later
    // SetGain to 1.0 gives 0.4.
    voices.push_back(
        {clip.name, sourceId, true, false, gain * scale, scale, Time::unscaledTime(), clip.length});
    records.push_back({clip.name, sourceId, true, false, gain * scale});
}

void NullAudio::Stop(uint64_t sourceId) {
    voices.erase(
        std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.source == sourceId; }),
        voices.end());
}

bool NullAudio::IsPlaying(uint64_t sourceId) const {
    return std::any_of(voices.begin(), voices.end(),
                       [&](const Voice& v) { return v.source == sourceId && !v.oneShot && Alive(v); });
}

void NullAudio::SetGain(uint64_t sourceId, float gain) {
    for (Voice& v : voices)
        if (v.source == sourceId) v.gain = gain * v.scale;
}

std::vector<NullAudio::Voice> NullAudio::ActiveVoices() const {
    std::vector<Voice> out;
    for (const Voice& v : voices)
        if (Alive(v)) out.push_back(v);
    return out;
}

void NullAudio::Clear() {
    records.clear();
    voices.clear();
}

// ---- SDL2_mixer backend ----

namespace {

class SdlAudio : public AudioBackend {
public:
    ~SdlAudio() override {
        // Channels play straight from the chunks' memory, so they are halted before the chunks are
        // freed, and the device is closed after that.
        Mix_HaltChannel(-1);
        for (auto& [serial, chunk] : chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* Name() const override { return "SDL2_mixer"; }

    void Play(const AudioClip& clip, uint64_t sourceId, bool loop, float gain) override {
        if (auto it = mainChannel.find(sourceId); it != mainChannel.end()) {
            // The remembered channel may have passed to another sound since this source's ended.
            // If source 1 finished on channel 3 and a one-shot of source 2 took it over, halting
            // it would cut off the wrong sound.
            if (Owns(it->second, sourceId, false)) Mix_HaltChannel(it->second);
            mainChannel.erase(it);
        }
        const int channel = Start(clip, loop ? -1 : 0, gain);
        if (channel < 0) return;
        owners[channel] = {sourceId, false, 1.0f};
        mainChannel[sourceId] = channel;
    }

    void PlayOneShot(const AudioClip& clip, uint64_t sourceId, float gain, float scale) override {
        const int channel = Start(clip, 0, gain * scale);
        if (channel >= 0) owners[channel] = {sourceId, true, scale};
    }

    void Stop(uint64_t sourceId) override {
        // Entries of finished sounds stay in `owners` until the channel is used again, hence the
        // Mix_Playing test.
        for (auto& [channel, owner] : owners)
            if (owner.source == sourceId && Mix_Playing(channel)) Mix_HaltChannel(channel);
        mainChannel.erase(sourceId);
    }

    bool IsPlaying(uint64_t sourceId) const override {
        auto it = mainChannel.find(sourceId);
        return it != mainChannel.end() && Owns(it->second, sourceId, false) && Mix_Playing(it->second);
    }

    void SetGain(uint64_t sourceId, float gain) override {
        for (auto& [channel, owner] : owners)
            if (owner.source == sourceId && Mix_Playing(channel))
                Mix_Volume(channel, GainToDeviceVolume(gain * owner.scale, MIX_MAX_VOLUME));
    }

private:
    struct Owner {
        uint64_t source = 0;
        bool oneShot = false;
        float scale = 1.0f;
    };

    bool Owns(int channel, uint64_t sourceId, bool oneShot) const {
        auto it = owners.find(channel);
        return it != owners.end() && it->second.source == sourceId && it->second.oneShot == oneShot;
    }

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        if (auto it = chunks.find(clip.serial); it != chunks.end()) return it->second;
        SDL_RWops* rw = SDL_RWFromConstMem(clip.data.data(), static_cast<int>(clip.data.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Debug::LogError("Audio: cannot decode " + clip.file + ": " + Mix_GetError());
        chunks[clip.serial] = chunk; // a failed decode is remembered so it logs once
        return chunk;
    }

    int Start(const AudioClip& clip, int loops, float gain) {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loops);
        if (channel < 0) { // every channel busy: add more rather than drop the sound
            // An argument of -1 only asks for the present count, so 32 channels become 48.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) + 16);
            channel = Mix_PlayChannel(-1, chunk, loops);
        }
        // A channel keeps the volume of its last sound, so it is set on each start.
        if (channel >= 0) Mix_Volume(channel, GainToDeviceVolume(gain, MIX_MAX_VOLUME));
        return channel;
    }

    std::map<uint64_t, Mix_Chunk*> chunks;
    std::map<int, Owner> owners;
    std::map<uint64_t, int> mainChannel;
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::unique_ptr<AudioBackend> OpenSdl() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Audio: no audio device (") + SDL_GetError() + "), sound is off");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::Log(std::string("Audio: cannot open the audio device (") + Mix_GetError() + "), sound is off");
        // Undoes the SDL_InitSubSystem above, since no SdlAudio exists whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::make_unique<SdlAudio>();
}

} // namespace

std::vector<NullAudio::PlayRecord> NullAudio::Plays() {
    // A cast from an empty slot gives null, so asking for plays does not create a backend.
    if (auto* null = dynamic_cast<NullAudio*>(Current().get())) return null->Records();
    return {};
}

std::vector<NullAudio::Voice> NullAudio::Voices() {
    if (auto* null = dynamic_cast<NullAudio*>(Current().get())) return null->ActiveVoices();
    return {};
}

void Audio::Init(bool headless) {
    // Closes the old device before a new one is opened.
    Current().reset();
    if (!headless) Current() = OpenSdl();
    if (!Current()) Current() = std::make_unique<NullAudio>();
}

NullAudio& Audio::UseNullBackend() {
    auto null = std::make_unique<NullAudio>();
    // Taken before the move empties `null`. The reference is good only until the backend is next
    // replaced or shut down.
    NullAudio& ref = *null;
    Current() = std::move(null);
    return ref;
}

AudioBackend& Audio::Backend() {
    // Also covers use after Shutdown: a late call gets a new null backend.
    if (!Current()) Current() = std::make_unique<NullAudio>();
    return *Current();
}

bool Audio::IsNull() {
    return dynamic_cast<NullAudio*>(&Backend()) != nullptr;
}

void Audio::Shutdown() {
    Current().reset();
}

} // namespace engine
