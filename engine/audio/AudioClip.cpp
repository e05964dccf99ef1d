/*
 * Loads encoded sound files and wraps them as clips without decoding them. Load finds the file and
 * reads its bytes, then hands them to FromMemory, which numbers the clip and checks the format:
 * OGG data is accepted on its signature alone, while everything else has to pass as WAVE, whose
 * headers also give rate, channels and length. Failures come back as null with a message; Silent
 * builds an empty clip named after the path instead.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/reflect/Asset.h"

namespace engine {
namespace {

uint32_t ReadU32(const uint8_t* p) {
    // The top byte is widened before the shift, as 128 or more would overflow a signed int. Bytes
    // 68, 172, 0, 0 give 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks for "fmt " and "data" to learn the length without decoding.
bool ReadWavInfo(AudioClip& clip, std::string& error) {
    const auto& d = clip.data;
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = clip.file + ": not a RIFF/WAVE file";
        return false;
    }
    size_t pos = 12;
    int bytesPerFrame = 0;
    while (pos + 8 <= d.size()) {
        const uint32_t size = ReadU32(d.data() + pos + 4);
        const uint8_t* body = d.data() + pos + 8;
        const size_t available = d.size() - pos - 8;
        // Sixteen bytes cover all three fields read below; a shorter "fmt " chunk is passed over
        // like an unknown one.
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && available >= 16) {
            clip.channels = ReadU16(body + 2);
            clip.frequency = static_cast<int>(ReadU32(body + 4));
            bytesPerFrame = ReadU16(body + 12);
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
            if (bytesPerFrame <= 0 || clip.frequency <= 0) {
                error = clip.file + ": WAVE data before a valid \"fmt \" chunk";
                return false;
            }
            // A size running past the end of the file is cut to the bytes present. At 44100 Hz and
            // 4 bytes a frame, 176400 bytes make 1 second.
            const size_t bytes = std::min<size_t>(size, available);
            clip.length = static_cast<float>(bytes / bytesPerFrame) / static_cast<float>(clip.frequency);
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = clip.file + ": WAVE file has no \"data\" chunk";
    return false;
}

std::string LastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::vector<uint8_t> bytes,
                                                 const std::string& origin, std::string& error) {
    static std::atomic<uint64_t> nextSerial{1};
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = origin;
    clip->data = std::move(bytes);
    // Counting starts at 1; a Silent clip keeps 0.
    clip->serial = nextSerial++;
    if (clip->data.size() >= 4 && std::memcmp(clip->data.data(), "OggS", 4) == 0) return clip;
    if (!ReadWavInfo(*clip, error)) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = LastPart(path);
    clip->file = path;
    clip->silent = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    std::string file = Assets::ContentPath(path, ".wav");
    std::error_code ec;
    // The error_code form reports a missing file as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        const std::string ogg = Assets::ContentPath(path, ".ogg");
        if (!std::filesystem::is_regular_file(ogg, ec)) {
            error = "audio clip \"" + path + "\": no file " + file + " (nor .ogg)";
            return nullptr;
        }
        file = ogg;
    }
    std::vector<uint8_t> bytes;
    if (!Assets::ReadBytes(file, bytes, error)) {
        error = "audio clip \"" + path + "\": " + error;
        return nullptr;
    }
    return FromMemory(LastPart(path), std::move(bytes), file, error);
}

} // namespace engine
