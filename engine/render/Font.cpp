/*
 * Turns TrueType data into text measurements, wrapped lines and glyph images on shared atlas
 * pages. Text is decoded to code points, which are mapped to glyph indices; line widths add up
 * advances and kerning, and both wrapping and measuring rest on those widths. Glyph metrics and
 * kerning are cached in font units and scaled on each call, so one entry serves every size, while
 * glyph images are cached per pixel size. Even the const measuring methods write to these caches
 * without a lock, so threads sharing a font must take turns.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"

namespace engine {

// The lead byte gives the sequence length and its first bits, then each continuation byte adds six
// more. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC, the euro sign.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a sequence, such as a stray continuation byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // Checked before the continuation bytes are read, so a sequence cut off by the end of the
        // text never reads past it.
        bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the one byte is skipped, so valid text right after a broken sequence survives: C3
        // 41 gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// `info` keeps pointers into `data`, so the bytes must stay alive and unchanged for as long as the
// font is used. The vertical metrics are in font units.
struct Font::Impl {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font::Font() : impl(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can only delete Impl where the type is complete.
Font::~Font() = default;

// The bytes move into the font before parsing, because stb_truetype goes on reading them
// afterwards. On failure the result is null and `error` is set.
std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string name, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    font->name = std::move(name);
    font->impl->data = std::move(ttf);
    const unsigned char* bytes = font->impl->data.data();
    // Empty data gets -1 without being handed to stb_truetype. Index 0 picks the first font of a
    // collection.
    const int offset = font->impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl->info, bytes, offset)) {
        error = font->name + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl->info, &font->impl->ascent, &font->impl->descent, &font->impl->lineGap);
    return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& file, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Assets::ReadBytes(file, bytes, error)) return nullptr;
    return FromMemory(std::move(bytes), file, error);
}

// The static is initialised once, so a failed load is remembered too: later calls return null
// without trying or logging again.
Font* Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto loaded = LoadFile(kDefaultFile, error);
        if (!loaded) Debug::LogError(error + " (install fonts-dejavu-core)");
        return loaded;
    }();
    return font.get();
}

float Font::Ascent(float size) const {
    return static_cast<float>(impl->ascent) * impl->ScaleFor(size);
}
float Font::Descent(float size) const {
    return static_cast<float>(impl->descent) * impl->ScaleFor(size);
}
float Font::LineHeight(float size) const {
    // The descent is negative, so subtracting it adds the part below the baseline: 1900 - (-500) +
    // 0 is 2400 units, or 28.125 pixels at size 24 with 2048 units per em.
    return static_cast<float>(impl->ascent - impl->descent + impl->lineGap) * impl->ScaleFor(size);
}

// A code point the font lacks gets glyph index 0, the missing-glyph image, and is cached like the
// others. References into the map survive later insertions.
const Font::Metrics& Font::MetricsOf(uint32_t codepoint) const {
    auto it = metrics.find(codepoint);
    if (it != metrics.end()) return it->second;
    Metrics m{};
    m.glyphIndex = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl->info, m.glyphIndex, &m.advance, &lsb);
    return metrics.emplace(codepoint, m).first->second;
}

float Font::Advance(uint32_t codepoint, float size) const {
    return static_cast<float>(MetricsOf(codepoint).advance) * impl->ScaleFor(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    // The order of the pair matters, so the left code point fills the high half and the right one
    // the low half.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning.find(key);
    if (it == kerning.end()) {
        // Zero is stored as well, so pairs without kerning are looked up in the font only once.
        const int k =
            stbtt_GetGlyphKernAdvance(&impl->info, MetricsOf(left).glyphIndex, MetricsOf(right).glyphIndex);
        it = kerning.emplace(key, k).first;
    }
    return static_cast<float>(it->second) * impl->ScaleFor(size);
}

float Font::LineWidth(std::string_view line, float size) const {
    float width = 0.0f;
    uint32_t previous = 0;
    for (uint32_t cp : DecodeUtf8(line)) {
        // Zero means there is no left neighbour yet, so the first character adds no kerning.
        if (previous) width += Kerning(previous, cp, size);
        width += Advance(cp, size);
        previous = cp;
    }
    return width;
}

float Font::MeasureWidth(std::string_view text, float size) const {
    float widest = 0.0f;
    size_t start = 0;
    // With `<=`, an empty text and the part after a final '\n' still count as lines; `start`
    // passes the size only after the last one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, LineWidth(text.substr(start, end - start), size));
        start = end + 1;
    }
    return widest;
}

// Returns at least one line, even for empty text: "a\n" gives "a" and "". The '\n' characters are
// dropped.
std::vector<std::string> Font::WrapLines(std::string_view text, float size, float wrapWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0.0f || LineWidth(paragraph, size) <= wrapWidth) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy: add words while the line fits; a word longer than the width stands alone.
            std::string line;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string_view::npos) space = paragraph.size();
                const std::string_view word = paragraph.substr(pos, space - pos);
                // An empty line takes the word without a space, so leading spaces vanish when a
                // paragraph is wrapped, while double spaces within a line are kept.
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // Without the check for an empty line, a word wider than the limit would put a
                // blank line before itself.
                if (!line.empty() && LineWidth(candidate, size) > wrapWidth) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                pos = space + 1;
            }
            // The last line is still being built when the words run out.
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

glm::vec2 Font::Measure(std::string_view text, float size, float wrapWidth, float lineSpacing) const {
    const auto lines = WrapLines(text, size, wrapWidth);
    float widest = 0.0f;
    for (const auto& line : lines) widest = std::max(widest, LineWidth(line, size));
    // The spacing scales only the steps between baselines: three lines at line height 28 and
    // spacing 1.5 take 2 * 42 = 84 pixels plus one ascent-to-descent span.
    const float lineHeight = LineHeight(size) * lineSpacing;
    const float height =
        lines.empty() ? 0.0f
                      : Ascent(size) - Descent(size) + lineHeight * static_cast<float>(lines.size() - 1);
    return {widest, height};
}

// Fills pages with horizontal shelves, each as tall as the glyph that opened it. A glyph joins a
// shelf only if it uses at least three quarters of its height: 12 rows fit a shelf of 16, but 11
// open a new one. The padding pixel keeps neighbours apart when the page is filtered.
bool Font::Pack(int w, int h, int& page, int& x, int& y) {
    constexpr int pad = 1;
    const int pw = w + pad, ph = h + pad;
    for (size_t p = 0; p < shelves.size(); ++p) {
        for (auto& shelf : shelves[p])
            if (ph <= shelf.height && ph * 4 >= shelf.height * 3 && shelf.x + pw <= kPageSize) {
                page = static_cast<int>(p);
                x = shelf.x;
                y = shelf.y;
                shelf.x += pw;
                return true;
            }
        if (nextShelfY[p] + ph <= kPageSize && pw <= kPageSize) {
            shelves[p].push_back({nextShelfY[p], ph, pw});
            page = static_cast<int>(p);
            x = 0;
            y = nextShelfY[p];
            nextShelfY[p] += ph;
            return true;
        }
    }
    // Checked before a page is made, since an empty page could not hold the glyph either.
    if (pw > kPageSize || ph > kPageSize) return false;
    auto texture = std::make_shared<Texture>(kPageSize, kPageSize, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    texture->name = name + " glyphs " + std::to_string(pageList.size());
    pageList.push_back(texture);
    shelves.push_back({{0, ph, pw}});
    nextShelfY.push_back(ph);
    page = static_cast<int>(pageList.size() - 1);
    x = 0;
    y = 0;
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    // Clamped before the key is built, so sizes 256 and 300 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 256);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    Glyph glyph;
    const int index = MetricsOf(codepoint).glyphIndex;
    const float scale = impl->ScaleFor(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box has y pointing down from the baseline, so y0 is negative above it: y0 = -18 gives a
    // `top` of 18.
    stbtt_GetGlyphBitmapBox(&impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    int page = 0, px = 0, py = 0;
    if (w > 0 && h > 0 && Pack(w, h, page, px, py)) {
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&impl->info, coverage.data(), w, h, w, scale, scale, index);
        // Coverage rows run top-down; the page keeps the bottom row first.
        std::vector<uint8_t> rgba(coverage.size() * 4, 255);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                rgba[(static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) + static_cast<size_t>(col)) *
                         4 +
                     3] =
                    coverage[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
        pageList[static_cast<size_t>(page)]->SetRegion(px, py, w, h, rgba.data());
        glyph.page = page;
        glyph.atlas = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
                       static_cast<float>(h)};
        glyph.left = static_cast<float>(x0);
        glyph.top = static_cast<float>(-y0);
    }
    // Glyphs without pixels, and those Pack could not place, are cached too, with page -1.
    return glyphs.emplace(key, glyph).first->second;
}

} // namespace engine
