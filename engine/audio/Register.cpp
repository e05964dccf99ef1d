#include "engine/audio/Register.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAudioTypes() {
    RegisterComponent<AudioSource>("AudioSource");
    // A missing or unreadable sound never stops a scene or template from loading: it is logged once (the
    // cache keeps the stand-in) and plays nothing.
    Assets::RegisterLoader<AudioClip>([](const std::string& path, std::string&) {
        std::string error;
        if (auto clip = AudioClip::Load(path, error)) return clip;
        Debug::LogError(error + "; the sound stays silent");
        return AudioClip::Silent(path);
    });
    // The game has one mixer layout, built in code: every mixer path ("audio/mixer") yields it.
    Assets::RegisterLoader<AudioMixer>(
        [](const std::string&, std::string&) { return AudioMixer::CreateStandard(); });
}

} // namespace engine
