#pragma once

namespace engine {

// AudioSource for templates; loaders for AudioClip ("audio/<name>" → content/audio/<name>.wav|.ogg) and
// AudioMixer (any path, e.g. "audio/mixer": the standard Master/Music/SFX mixer).
void RegisterAudioTypes();

} // namespace engine
