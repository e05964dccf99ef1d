/*
 * Holds RGBA8 images in memory and moves them between image files, raw bytes and single pixels.
 * Edits to the pixels or to the sampling settings end in MarkChanged, which flags the resource as
 * changed. Pixel data is one tightly packed block of w * h * 4 bytes with the bottom row first.
 * Image files run top to bottom, so DecodeImage and WritePng reverse the rows on the way in and
 * out.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/reflect/Asset.h"

namespace engine {

glm::u8vec4 ToBytes(const glm::vec4& color) {
    // Adding 0.5 makes the truncating casts round to nearest: 0.5 becomes 127.5 + 0.5 = 128, and
    // 1.0 becomes 255.5, which truncates to 255. The clamp comes first so that the result fits a
    // byte.
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
            static_cast<uint8_t>(c.a)};
}

Texture::Texture(int width, int height, const glm::vec4& fill) {
    const glm::u8vec4 b = ToBytes(fill);
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], &b[0], 4);
    SetPixels(width, height, std::move(px));
}

void Texture::SetFilterMode(FilterMode mode) {
    filter = mode;
    MarkChanged();
}
void Texture::SetWrapMode(WrapMode mode) {
    wrap = mode;
    MarkChanged();
}

void Texture::SetMipmaps(bool value) {
    mipmapped = value;
    MarkChanged();
}

// The vector is taken by value and moved in, so a caller that passes an rvalue avoids a copy.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    w = std::max(width, 0);
    h = std::max(height, 0);
    data = std::move(rgba);
    // Forces the buffer to match the stored size: short input is padded with zero bytes and extra
    // input is cut off. The pixel accessors index by w and h and rely on this.
    data.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    MarkChanged();
}

// The block is clipped to the image pixel by pixel. The source offset still uses the unclipped row
// and column, so at x = -2 the first two source columns are skipped and column 2 lands on image
// column 0. `rgba` must hold the full width * height * 4 bytes.
void Texture::SetRegion(int x, int y, int width, int height, const uint8_t* rgba) {
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= h) continue;
        for (int col = 0; col < width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= w) continue;
            std::memcpy(
                &data[(static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4],
                rgba + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 4,
                4);
        }
    }
    // Marked once after the whole block, not per pixel.
    MarkChanged();
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    // Reads outside the image give transparent black, and SetPixel ignores writes there.
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    const uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, const glm::u8vec4& rgba) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::memcpy(&data[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4],
                &rgba[0], 4);
    // Each single pixel marks the texture; SetRegion does so once for a whole block.
    MarkChanged();
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& color) {
    auto texture = std::make_shared<Texture>(1, 1, color);
    texture->SetFilterMode(FilterMode::Point);
    return texture;
}

std::shared_ptr<Texture> Texture::DecodeImage(const uint8_t* bytes, size_t size, const std::string& file,
                                              std::string& error) {
    int width = 0, height = 0, channels = 0;
    // STBI_rgb_alpha forces four channels whatever the file holds, so the row size below is width
    // * 4; `channels` only receives the file's own count.
    stbi_uc* decoded =
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, STBI_rgb_alpha);
    if (!decoded) {
        error = file + ": cannot decode image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    // The file's rows run top to bottom; textures keep the bottom row first.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> px(rowBytes * static_cast<size_t>(height));
    // With height 3, file row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(&px[static_cast<size_t>(height - 1 - row) * rowBytes],
                    decoded + static_cast<size_t>(row) * rowBytes, rowBytes);
    // The decoder's buffer is released with stb's own function once the pixels are copied.
    stbi_image_free(decoded);
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(width, height, std::move(px));
    texture->SetMipmaps(true);
    texture->name = file;
    return texture;
}

std::shared_ptr<Texture> Texture::LoadImageFile(const std::string& file, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Assets::ReadBytes(file, bytes, error)) return nullptr;
    return DecodeImage(bytes.data(), bytes.size(), file, error);
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error) {
    // A longer buffer is accepted and its tail ignored; a shorter one would be read past its end
    // by the row copies.
    if (width <= 0 || height <= 0 ||
        rgbaBottomUp.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = file + ": no image to write";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(rowBytes * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(&topDown[static_cast<size_t>(row) * rowBytes],
                    &rgbaBottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    // The last argument is the stride in bytes; the rows are packed without padding.
    if (!stbi_write_png(file.c_str(), width, height, 4, topDown.data(), static_cast<int>(rowBytes))) {
        error = file + ": cannot write PNG";
        return false;
    }
    return true;
}

} // namespace engine
