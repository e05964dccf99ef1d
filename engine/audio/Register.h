#pragma once

namespace engine {

// AudioSource for templates; loaders for AudioClip ("audio/<name>" → content/audio/<name>.wav|.ogg) and
// AudioMixer ("audio/MainMixer" is the standard Master/Music/SFX mixer).
void RegisterAudioTypes();

} // namespace engine
