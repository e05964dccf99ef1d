/*
 * Holds volumes as decibels in named parameters and turns them into linear gains. A group's gain
 * is its own level times the gains of its parents, worked out afresh on each call; SetFloat stores
 * a new level and then has the audio sources refresh theirs.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

float VolumeToDecibels(float linear) {
    // log10(0) is minus infinity, so silence gets a finite floor; converted back, -144 dB is about
    // 6e-8, which rounds to device volume 0.
    return linear <= 0.0f ? -144.0f : 20.0f * std::log10(linear);
}
float DecibelsToVolume(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

int GainToDeviceVolume(float gain, int maxVolume) {
    if (!(gain > 0.0f)) return 0; // NaN too: it must not reach the int conversion
    // Adding 0.5 rounds to nearest: gain 0.7 of 128 is 89.6 and becomes 90. Gains above 1 are held
    // at the maximum.
    return static_cast<int>(std::min(gain, 1.0f) * static_cast<float>(maxVolume) + 0.5f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    float decibels = 0.0f;
    if (!parameter.empty() && mixer && mixer->GetFloat(parameter, decibels))
        gain = DecibelsToVolume(decibels);
    // A group at -6 dB under a parent at -20 dB gives about 0.5 * 0.1 = 0.05.
    return parent ? gain * parent->Gain() : gain;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateStandard() {
    auto mixer = std::make_shared<AudioMixer>();
    AudioMixerGroup* master = mixer->AddGroup("Master", "Master", nullptr);
    mixer->AddGroup("Music", "Music", master);
    mixer->AddGroup("SFX", "SFX", master);
    return mixer;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, const std::string& parameter,
                                      AudioMixerGroup* parent) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->name = name;
    group->parameter = parameter;
    group->parent = parent;
    group->mixer = this;
    // emplace keeps the level of a parameter that already exists; a new one starts at 0 dB, which
    // is gain 1.
    if (!parameter.empty()) parameters.emplace(parameter, 0.0f);
    groups.push_back(std::move(group));
    return groups.back().get();
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    it->second = decibels;
    AudioSource::RefreshGains(this);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    decibels = it->second;
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> exact, partial;
    for (const auto& group : groups) {
        if (group->name == subPath)
            exact.push_back(group.get());
        else if (group->name.find(subPath) != std::string::npos)
            partial.push_back(group.get());
    }
    // Exact matches come first, so callers can take the front element. An empty `subPath` occurs
    // in each name and so returns every group.
    exact.insert(exact.end(), partial.begin(), partial.end());
    return exact;
}

} // namespace engine
