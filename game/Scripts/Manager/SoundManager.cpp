/*
 * Init binds the manager to the game data, picks a mixer and restores the saved volumes; the play
 * calls depend on what it set up. A sound name is looked up in the data's clip table, loaded
 * through the asset system, then played on the caller's source or a default one, routed to the
 * mixer group named after its SoundType. Volumes are held as linear values and turned into
 * decibels only on their way to the mixer.
 */
#include "Scripts/Manager/SoundManager.h"

#include <cmath>

#include "Scripts/Data/GameData.h"
#include "Scripts/Data/SavedValues.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/reflect/Asset.h"

// Must run before any volume call: until volumes has its three entries, GetVolume returns 0 and
// SetVolume does nothing.
void SoundManager::Init(std::shared_ptr<const GameData> data) {
    instance.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    gameData = std::move(data);
    mixer = gameData && !gameData->mixer.empty()
                ? engine::Assets::Load<engine::AudioMixer>(gameData->mixer).shared()
                : nullptr;
    // With no data, no mixer path or a failed load, a standard mixer takes over, so volumes still
    // have something to act on.
    if (!mixer) mixer = engine::AudioMixer::CreateStandard();
    // Points into the object gameData owns, so the two have to be replaced together.
    audioClipData = gameData ? &gameData->audioClipData : nullptr;
    // Sized before the loop because SetVolume drops an index outside the vector.
    volumes.assign(3, 0.0f);
    // The three volumes are stored back together.
    engine::PrefsTransaction store;
    for (int k = 0; k < 3; ++k) {
        const auto key = static_cast<SoundType>(k);
        const std::string name = engine::EnumToString(key);
        // Going through SetVolume fills the vector, the mixer and the store in one pass; a missing
        // preference starts at full volume, 1.
        SetVolume(key,
                  SavedValues::Volume(engine::PlayerPrefs::GetFloat(name, 1.0f), SavedValues::Where(name)));
    }
}

float SoundManager::GetVolume(SoundType key) const {
    const auto index = static_cast<size_t>(key);
    return index < volumes.size() ? volumes[index] : 0.0f;
}

// The enum's name serves as both mixer parameter and preference key, so renaming an entry would
// orphan the saved value.
void SoundManager::SetVolume(SoundType key, float value) {
    const auto index = static_cast<size_t>(key);
    if (index >= volumes.size()) return;
    // A volume that is not a number, infinite or negative has no decibel value: it is silence, and the
    // store never receives a NaN.
    if (!std::isfinite(value) || value < 0.0f) value = 0.0f;
    volumes[index] = value;
    const std::string name = engine::EnumToString(key);
    if (mixer) {
        // Zero gets a fixed floor because log10(0) is minus infinity; 1 gives 0 dB and 0.5 about
        // -6 dB.
        mixer->SetFloat(name, value == 0.0f ? -144.0f : 20.0f * std::log10(value));
        engine::AudioSource::RefreshGains(mixer.get());
    }
    engine::PlayerPrefs::SetFloat(name, value);
}

const engine::AudioClip* SoundManager::FindClip(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string* path = audioClipData ? audioClipData->Find(name) : nullptr;
    engine::Asset<engine::AudioClip> clip;
    if (path) clip = engine::Assets::Load<engine::AudioClip>(*path);
    if (!clip) {
        engine::Debug::LogError("Error: Can't find sound: " + name);
        return nullptr;
    }
    return clip.get(); // the asset cache keeps it alive
}

engine::AudioMixerGroup* SoundManager::FindGroup(SoundType type) const {
    if (!mixer) return nullptr;
    const auto groups = mixer->FindMatchingGroups(engine::EnumToString(type));
    return groups.empty() ? nullptr : groups.front();
}

// An unknown name is logged even when there is no source to play on. The loaded asset handle
// itself is stored in the source, unlike the raw pointer FindClip returns.
void SoundManager::PlayMusic(engine::AudioSource* source, const std::string& name, bool loop) {
    if (name.empty()) return;
    const std::string* path = audioClipData ? audioClipData->Find(name) : nullptr;
    engine::Asset<engine::AudioClip> clip;
    if (path) clip = engine::Assets::Load<engine::AudioClip>(*path);
    if (!clip) {
        engine::Debug::LogError("Error: Can't find sound: " + name);
        return;
    }
    if (!source) return;
    source->outputAudioMixerGroup = FindGroup(SoundType::Music);
    source->outputMixer = mixer;
    source->loop = loop;
    source->clip = clip;
    source->Play();
}

void SoundManager::PlayMusic(const std::string& name, bool loop) {
    PlayMusic(defaultSources.size() > 1 ? defaultSources[1].get() : nullptr, name, loop);
}

// Plays as a one-shot at full scale, leaving the source's own clip and loop setting untouched
// here.
void SoundManager::PlayEffect(engine::AudioSource* source, const std::string& name) {
    const engine::AudioClip* clip = FindClip(name);
    if (!clip || !source) return;
    source->outputAudioMixerGroup = FindGroup(SoundType::SFX);
    source->outputMixer = mixer;
    source->PlayOneShot(*clip, 1.0f);
}

void SoundManager::PlayEffect(const std::string& name) {
    PlayEffect(defaultSources.size() > 2 ? defaultSources[2].get() : nullptr, name);
}

// A null clip gives an empty name, which the play methods ignore without logging.
std::string SoundManager::ClipName(const engine::Asset<engine::AudioClip>& clip) {
    if (!clip) return "";
    const std::string& path = clip.path();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

float SoundManager::LinearToDecibel(float linear) {
    return linear == 0.0f ? -144.0f : 20.0f * std::log10(linear);
}

// Inverse of LinearToDecibel for positive values; the -144 floor comes back as a tiny positive
// number, not exactly 0.
float SoundManager::DecibelToLinear(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}
