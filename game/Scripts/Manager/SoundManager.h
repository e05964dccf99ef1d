#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Inspector/EnumNamedArrayAttribute.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Types.h"
#include "engine/text/Enum.h"

class GameData;

enum class SoundType : int32_t { Master = 0, Music = 1, SFX = 2 };
ENGINE_ENUM_NAMES(SoundType, {SoundType::Master, "Master"}, {SoundType::Music, "Music"},
                  {SoundType::SFX, "SFX"})

// The audio hub: plays sounds by clip name, routes them to the mixer's Music and SFX groups and keeps the
// three linear volumes in the preference store.
class SoundManager : public engine::Component {
public:
    // The manager in use; set by Init. A weak handle, so it reads empty once the boot object is gone
    // (tests reset the world between cases).
    static inline engine::Ref<SoundManager> instance;

    std::vector<engine::Ref<engine::AudioSource>> defaultSources{3}; // by SoundType; Master unused

    template <class V>
    void Reflect(V& v) {
        static const EnumNamedArrayAttribute bySoundType(engine::EnumType<SoundType>);
        engine::Annotated(v, "defaultSources", defaultSources, bySoundType);
    }

    void Init(std::shared_ptr<const GameData> gameData);
    float GetVolume(SoundType key) const;
    void SetVolume(SoundType key, float value);
    void PlayMusic(engine::AudioSource* source, const std::string& name, bool loop);
    void PlayMusic(const std::string& name, bool loop);
    void PlayEffect(engine::AudioSource* source, const std::string& name);
    void PlayEffect(const std::string& name);

    // Plays through the instance when there is one (sounds are optional in tests and tools).
    static void Effect(engine::AudioSource* source, const std::string& name) {
        if (SoundManager* manager = instance.get()) manager->PlayEffect(source, name);
    }

    // The name a clip asset plays by: the last part of its content path ("audio/win" -> "win").
    static std::string ClipName(const engine::Asset<engine::AudioClip>& clip);

    static float LinearToDecibel(float linear);
    static float DecibelToLinear(float dB);

private:
    // The clip of a name, or null with the error logged (nothing for an empty name).
    const engine::AudioClip* FindClip(const std::string& name);
    engine::AudioMixerGroup* FindGroup(SoundType type) const;

    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<const GameData> gameData; // keeps audioClipData alive
    const engine::IdTable<std::string>* audioClipData = nullptr;
    std::vector<float> volumes;
};
