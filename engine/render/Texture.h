#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// RGBA8 image kept in memory and mirrored on the GPU by the GL backend. Rows run bottom to top (the
// first row is the bottom of the picture), so texture coordinate (0, 0) is the bottom-left pixel.
class Texture : public GpuResource {
public:
    std::string name;

    Texture() = default;
    Texture(int width, int height, const glm::vec4& fill = glm::vec4(0.0f));

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<uint8_t>& pixels() const { return data; }
    FilterMode filterMode() const { return filter; }
    WrapMode wrapMode() const { return wrap; }
    bool mipmaps() const { return mipmapped; }
    void SetFilterMode(FilterMode mode);
    void SetWrapMode(WrapMode mode);
    // Smaller copies for minified drawing (on for images read from files).
    void SetMipmaps(bool value);

    // Replaces the image; `rgba` holds width * height * 4 bytes, bottom row first.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Copies a block of RGBA pixels (bottom row first) into the image at (x, y).
    void SetRegion(int x, int y, int width, int height, const uint8_t* rgba);
    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::u8vec4& rgba);

    // A 1x1 texture of one colour (components 0..1).
    static std::shared_ptr<Texture> Solid(const glm::vec4& color);
    // A PNG (or any format stb_image reads); errors name the file.
    static std::shared_ptr<Texture> LoadImageFile(const std::string& file, std::string& error);
    static std::shared_ptr<Texture> DecodeImage(const uint8_t* bytes, size_t size, const std::string& file,
                                                std::string& error);

private:
    int w = 0;
    int h = 0;
    std::vector<uint8_t> data;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool mipmapped = false;
};

glm::u8vec4 ToBytes(const glm::vec4& color);

// Writes RGBA pixels (bottom row first, as read back from the GPU) to a PNG file, top row first.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error);

} // namespace engine
