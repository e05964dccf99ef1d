#include "engine/audio/Register.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAudioTypes() {
    RegisterComponent<AudioSource>("AudioSource");
    Assets::RegisterLoader<AudioClip>(
        [](const std::string& path, std::string& error) { return AudioClip::Load(path, error); });
    // The game has one mixer layout, built in code: every mixer path ("audio/mixer") yields it.
    Assets::RegisterLoader<AudioMixer>(
        [](const std::string&, std::string&) { return AudioMixer::CreateStandard(); });
}

} // namespace engine
