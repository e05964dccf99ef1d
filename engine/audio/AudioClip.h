#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound loaded from content/<path>.wav or .ogg. The encoded file is kept in memory; the audio backend
// decodes it on first play. Its name is the last part of its content path ("bgm_lobby" for
// "audio/bgm_lobby").
class AudioClip {
public:
    std::string name;
    std::string file;          // the file it came from
    std::vector<uint8_t> data; // encoded bytes (WAV or OGG)
    float length = 0.0f;       // seconds; 0 when unknown (OGG)
    int frequency = 0;         // sample rate when known
    int channels = 0;
    uint64_t serial = 0; // unique per loaded clip, keys the backend's decoded cache
    bool silent = false; // its file was missing or unreadable: it plays nothing

    // Reads content/<path>.wav, else content/<path>.ogg. On failure returns null and sets `error`
    // naming the file.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
    // Builds a clip from bytes already in memory; `origin` names them in errors.
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<uint8_t> bytes,
                                                 const std::string& origin, std::string& error);
    // The stand-in for a sound that could not be loaded: named like it, plays nothing.
    static std::shared_ptr<AudioClip> Silent(const std::string& path);
};

} // namespace engine
