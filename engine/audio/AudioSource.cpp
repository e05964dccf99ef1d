/*
 * Turns playback requests into calls on the audio backend, keyed by an id that a source takes at
 * construction. The gain sent is worked out afresh from the volume and the mixer group when a
 * sound starts or the volume is set. After a mixer parameter changes, RefreshGains walks the list
 * of live sources and sends new gains for those routed into that mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {
namespace {
// Never destroyed: a source freed by a static destructor after this list would otherwise reach into freed
// memory, whatever order the program tears its statics down in.
std::vector<AudioSource*>& LiveSources() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
uint64_t nextSourceId = 1;
} // namespace

AudioSource::AudioSource() : id(nextSourceId++) {
    LiveSources().push_back(this);
}

AudioSource::~AudioSource() {
    auto& live = LiveSources();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// With volume 0.5 and a group at -20 dB whose parents are at 0 dB, this gives 0.5 × 0.1 = 0.05.
float AudioSource::HeardGain() const {
    return volume * (outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f);
}

void AudioSource::Play() {
    // Returning here makes no backend call, so a sound this id is already playing is not stopped.
    if (!clip || clip->silent) return;
    Audio::Backend().Play(*clip, id, loop, HeardGain());
}

void AudioSource::Stop() {
    Audio::Backend().Stop(id);
}

bool AudioSource::isPlaying() const {
    return Audio::Backend().IsPlaying(id);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (oneShot) PlayOneShot(*oneShot, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.silent) return;
    Audio::Backend().PlayOneShot(oneShot, id, HeardGain(), volumeScale);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    Audio::Backend().SetGain(id, HeardGain());
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::RefreshGains(const AudioMixer* mixer) {
    for (AudioSource* source : LiveSources()) {
        if (source->outputAudioMixerGroup && source->outputAudioMixerGroup->mixer == mixer)
            Audio::Backend().SetGain(source->id, source->HeardGain());
    }
}

} // namespace engine
