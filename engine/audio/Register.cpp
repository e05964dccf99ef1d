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
    Assets::RegisterLoader<AudioMixer>([](const std::string& path, std::string& error) {
        if (path == "audio/MainMixer") return AudioMixer::CreateStandard();
        error = "audio mixer \"" + path + "\": unknown mixer (only audio/MainMixer exists)";
        return std::shared_ptr<AudioMixer>();
    });
}

} // namespace engine
