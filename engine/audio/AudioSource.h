#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/reflect/Asset.h"

namespace engine {

// Plays clips at its object. One voice for Play (restarting), any number of overlapping one-shots.
// The heard gain is volume × the output group's gain (its parameter and its parents', e.g. SFX × Master).
class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    // Set by code (the sound manager routes sources to "Music" or "SFX"); null plays at full gain.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    // Keeps the mixer of the group alive while routed to it.
    std::shared_ptr<AudioMixer> outputMixer;

    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume);
        v("playOnAwake", playOnAwake);
    }

    // Restarts `clip` from the start; without a clip nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // Volume × group gain.
    float HeardGain() const;
    void SetVolume(float value);
    uint64_t Id() const { return id; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    AudioSource();
    ~AudioSource() override;

    // Re-applies gains of the sources routed into `mixer` after one of its parameters changed.
    static void RefreshGains(const AudioMixer* mixer);

private:
    uint64_t id;
};

} // namespace engine
