#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// An output group of a mixer. Its gain is the linear value of its exposed parameter times its parent's.
struct AudioMixerGroup {
    std::string name;
    std::string parameter; // exposed float parameter (dB) driving this group; may be empty (0 dB)
    AudioMixerGroup* parent = nullptr;
    AudioMixer* mixer = nullptr;

    float Gain() const;
};

// -144 dB for a linear volume of 0 (or below), else 20·log10(v).
float VolumeToDecibels(float linear);
// 10^(dB/20).
float DecibelsToVolume(float decibels);
// A linear gain as one of the device's 0..maxVolume steps, rounded: NaN or at most 0 is silence, 1 or
// more (infinity too) is full.
int GainToDeviceVolume(float gain, int maxVolume);

// A tree of output groups with exposed float parameters in decibels.
class AudioMixer {
public:
    // The game's mixer: "Master" (parameter "Master") with children "Music" and "SFX" (parameters of the
    // same names). All parameters start at 0 dB.
    static std::shared_ptr<AudioMixer> CreateStandard();

    AudioMixerGroup* AddGroup(const std::string& name, const std::string& parameter, AudioMixerGroup* parent);
    // Sets an exposed parameter; returns false (and changes nothing) for an unknown name.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // Groups whose name contains `subPath` (exact matches first), in creation order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups; }

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    std::map<std::string, float> parameters;
};

} // namespace engine
