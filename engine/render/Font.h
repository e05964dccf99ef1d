#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "engine/render/Texture.h"

namespace engine {

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// A TrueType font. Metrics work everywhere (headless too); glyph images are rasterised on first use
// into atlas pages (white RGBA with coverage in alpha) that the 2D layer draws from. Sizes are in pixels
// per em, like a label's font size.
class Font {
public:
    // DejaVu Sans, from the system fonts (package fonts-dejavu-core).
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Glyph {
        int page = -1;     // atlas page; -1 when the glyph has no pixels (space)
        ScreenRect atlas;  // pixels on the page, bottom-left origin
        float left = 0.0f; // offset of the image from the pen position, pixels at the raster size
        float top = 0.0f;  // height of the image top above the baseline
    };

    std::string name;

    ~Font();
    static std::shared_ptr<Font> LoadFile(const std::string& file, std::string& error);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string name, std::string& error);
    // The default font, loaded once; null (with a logged error) when the file is missing.
    static Font* Default();

    float Ascent(float size) const;
    float Descent(float size) const; // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // Width of one line (no line breaks considered).
    float LineWidth(std::string_view line, float size) const;
    // Width of the widest line of the text (lines split at '\n').
    float MeasureWidth(std::string_view text, float size) const;
    // The lines the text breaks into: at '\n', and at spaces to fit `wrapWidth` when it is above 0.
    std::vector<std::string> WrapLines(std::string_view text, float size, float wrapWidth) const;
    // Width and height of the laid-out block.
    glm::vec2 Measure(std::string_view text, float size, float wrapWidth = 0.0f,
                      float lineSpacing = 1.0f) const;

    // The glyph rasterised at a whole pixel size (clamped to 1..256), rasterising it now if needed.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pageList; }

    static constexpr int kPageSize = 1024;

private:
    Font();
    struct Impl;
    struct Metrics {
        int glyphIndex;
        int advance; // font units
    };
    const Metrics& MetricsOf(uint32_t codepoint) const;
    bool Pack(int w, int h, int& page, int& x, int& y);

    std::unique_ptr<Impl> impl;
    std::vector<std::shared_ptr<Texture>> pageList;
    mutable std::unordered_map<uint32_t, Metrics> metrics;
    mutable std::unordered_map<uint64_t, int> kerning;
    std::unordered_map<uint64_t, Glyph> glyphs; // key: pixel size << 32 | code point
    struct Shelf {
        int y, height, x;
    };
    std::vector<std::vector<Shelf>> shelves; // per page
    std::vector<int> nextShelfY;
};

} // namespace engine
