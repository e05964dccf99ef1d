/*
 * Records quads and texts in a process-wide queue, then turns them into vertices, indices and
 * batches in the order they were queued. Each command takes a copy of the clip in force when it is
 * queued, so later pushes and pops do not affect it. BuildGeometry replays the queue through a
 * Builder but leaves it filled, and Clear empties it. The Append functions skip the queue and its
 * clips and write straight into a given geometry. Coordinates have y pointing up.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <glm/gtc/constants.hpp>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The sprite and font are held as plain pointers and read only when geometry is built, so they
// must outlive the queued command.
struct Command {
    std::variant<QuadDraw, TextDraw> draw;
    // Tells "no clip" apart from a clip of zero size, which must hide everything.
    bool clipped = false;
    ScreenRect clip;
};

// `clips` is a stack whose top is already the intersection of everything below it.
struct Queue {
    std::vector<Command> commands;
    std::vector<ScreenRect> clips;
};
Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Appends triangles to a geometry, opening a new batch whenever the texture or the clip changes.
struct Builder {
    explicit Builder(Geometry2D& geometry) : out(geometry) {}
    Geometry2D& out;
    bool clipped = false;
    ScreenRect clip;

    // Must run before Triangle, which adds to the last batch. Only that last batch is compared,
    // because joining an earlier one would change what is painted over what: textures A, B, A give
    // three batches.
    void Use(const Texture* texture) {
        if (!out.batches.empty()) {
            const auto& last = out.batches.back();
            if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return;
        }
        Geometry2D::Batch batch;
        batch.texture = texture;
        batch.clipped = clipped;
        batch.clip = clip;
        batch.firstIndex = static_cast<uint32_t>(out.indices.size());
        out.batches.push_back(batch);
    }
    uint32_t Vertex(const glm::vec2& p, const glm::vec2& uv, const glm::u8vec4& color, float grey) {
        out.vertices.push_back({p, uv, color, grey});
        return static_cast<uint32_t>(out.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        out.indices.insert(out.indices.end(), {a, b, c});
        out.batches.back().indexCount += 3;
    }
};

// Maps positions inside `rect` to texture coordinates inside `uv` (u0, v0, u1, v1), then rotates them.
struct Placement {
    ScreenRect rect;
    glm::vec4 uv;
    glm::vec2 pivot;
    float cosA = 1.0f, sinA = 0.0f;

    // Takes the position before rotation; a rotated one would pick the wrong part of the texture.
    // A zero-sized side maps to the start of the uv range.
    glm::vec2 UvAt(const glm::vec2& p) const {
        const float fx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
        const float fy = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
        return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
    }
    // Turns counter-clockwise about the pivot for a positive angle. The defaults of cosA and sinA
    // leave the point where it is.
    glm::vec2 Place(const glm::vec2& p) const {
        const glm::vec2 d = p - pivot;
        return pivot + glm::vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
    }
};

// Emits four corners and two counter-clockwise triangles. Empty or inverted rectangles are
// dropped, which lets the nine-patch code pass in patches that have collapsed to nothing.
void EmitRect(Builder& b, const Placement& pl, const glm::vec2& lo, const glm::vec2& hi,
              const glm::vec2& uvLo, const glm::vec2& uvHi, const glm::u8vec4& color, float grey) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const uint32_t v0 = b.Vertex(pl.Place(lo), uvLo, color, grey);
    const uint32_t v1 = b.Vertex(pl.Place({hi.x, lo.y}), {uvHi.x, uvLo.y}, color, grey);
    const uint32_t v2 = b.Vertex(pl.Place(hi), uvHi, color, grey);
    const uint32_t v3 = b.Vertex(pl.Place({lo.x, hi.y}), {uvLo.x, uvHi.y}, color, grey);
    b.Triangle(v0, v1, v2);
    b.Triangle(v0, v2, v3);
}

// Draws a pie slice as a fan around the centre, cut off at the rectangle's edge. A clockwise fill
// also winds its triangles clockwise, the opposite of EmitRect, so the renderer cannot count on
// one winding.
void EmitRadial(Builder& b, const Placement& pl, float amount, bool clockwise, const glm::u8vec4& color,
                float grey) {
    const ScreenRect& r = pl.rect;
    const glm::vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    const float twoPi = glm::two_pi<float>();
    const float sweep = amount * twoPi;
    auto boundary = [&](float angle) {
        glm::vec2 d(std::sin(angle), std::cos(angle)); // clockwise from the top
        if (!clockwise) d.x = -d.x;
        // Stretches the direction until it meets the nearer pair of sides. Sine and cosine are
        // never both zero, so the divisor stays positive.
        const float t = 1.0f / std::max(std::abs(d.x) / hw, std::abs(d.y) / hh);
        return c + d * t;
    };
    std::vector<float> angles{0.0f};
    // Angle from the top to the upper right corner. The fan needs a vertex at every corner it
    // passes, or a straight edge would cut that corner off. For a square at amount 0.5 the angles
    // are 0, 45, 135 and 180 degrees, giving three triangles. Mirroring x for the other direction
    // keeps the same four angles valid.
    const float corner = std::atan2(hw, hh);
    for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, twoPi - corner})
        if (a < sweep) angles.push_back(a);
    angles.push_back(sweep);
    const uint32_t centre = b.Vertex(pl.Place(c), pl.UvAt(c), color, grey);
    uint32_t previous = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const glm::vec2 p = boundary(angles[i]);
        const uint32_t v = b.Vertex(pl.Place(p), pl.UvAt(p), color, grey);
        if (i > 0) b.Triangle(centre, previous, v);
        previous = v;
    }
}

// Shrinks the rectangle to the sprite's aspect if asked, sets up the rotation, then picks one
// shape: partial fill, nine patches or a plain rectangle. Without a sprite the batch gets a null
// texture and the full 0 to 1 uv range.
void BuildQuad(Builder& b, const QuadDraw& q) {
    if (q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
    const Sprite* sprite = q.sprite;
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    ScreenRect rect = q.rect;
    // Taken from the full rectangle. The aspect fit below shares out the spare space by the same
    // pivot fraction, so this point keeps its relative place in the smaller rectangle too.
    const glm::vec2 pivot(q.rect.x + q.rect.width * q.pivot.x, q.rect.y + q.rect.height * q.pivot.y);
    if (q.preserveAspect && sprite && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f) {
        const float aspect = sprite->rect.width / sprite->rect.height;
        // Too wide for the sprite, so the width gives way. A 100x50 sprite in a 400x100 rectangle
        // gets width 200, and a pivot of 0.5 moves it right by 100.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect.x += (rect.width - w) * q.pivot.x;
            rect.width = w;
        } else {
            const float h = rect.width / aspect;
            rect.y += (rect.height - h) * q.pivot.y;
            rect.height = h;
        }
    }
    Placement pl{rect, sprite ? sprite->uvRect() : glm::vec4(0, 0, 1, 1), pivot};
    if (q.rotation != 0.0f) {
        pl.cosA = std::cos(glm::radians(q.rotation));
        pl.sinA = std::sin(glm::radians(q.rotation));
    }
    const glm::u8vec4 color = ToBytes(q.color);
    const float grey = q.greyscale ? 1.0f : 0.0f;
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    const FillMethod fill = q.fillMethod;
    // Leaves before Use, so an empty fill does not open a batch with no triangles.
    if (fill != FillMethod::None && amount <= 0.0f) return;
    b.Use(texture);
    const glm::vec2 uvLo(pl.uv.x, pl.uv.y), uvHi(pl.uv.z, pl.uv.w);
    // A partial fill crops the picture rather than squeezing it, as the uvs are taken at the
    // cropped corners. It also wins over slicing: a sliced sprite shows its borders only with no
    // fill or at a full amount.
    if (fill == FillMethod::Horizontal && amount < 1.0f) {
        const float w = rect.width * amount;
        const float x0 = q.fillOrigin == 1 ? rect.xMax() - w : rect.x;
        const glm::vec2 lo(x0, rect.y), hi(x0 + w, rect.yMax());
        EmitRect(b, pl, lo, hi, pl.UvAt(lo), pl.UvAt(hi), color, grey);
    } else if (fill == FillMethod::Vertical && amount < 1.0f) {
        const float h = rect.height * amount;
        const float y0 = q.fillOrigin == 1 ? rect.yMax() - h : rect.y;
        const glm::vec2 lo(rect.x, y0), hi(rect.xMax(), y0 + h);
        EmitRect(b, pl, lo, hi, pl.UvAt(lo), pl.UvAt(hi), color, grey);
    } else if (fill == FillMethod::Radial360 && amount < 1.0f) {
        EmitRadial(b, pl, amount, q.fillClockwise, color, grey);
    } else if (q.sliced && sprite && sprite->hasBorder() && texture && texture->width() > 0) {
        // Nine patches: fixed corners, edges stretched one way, the middle both ways.
        float l = sprite->border.x * q.borderScale, bo = sprite->border.y * q.borderScale;
        float r = sprite->border.z * q.borderScale, t = sprite->border.w * q.borderScale;
        // Borders wider than the rectangle shrink together so that they meet instead of crossing.
        // With 30 on each side and a width of 40, k is 2/3, both become 20 and the middle column
        // vanishes.
        if (l + r > rect.width) {
            const float k = rect.width / (l + r);
            l *= k;
            r *= k;
        }
        if (bo + t > rect.height) {
            const float k = rect.height / (bo + t);
            bo *= k;
            t *= k;
        }
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
        const float ys[4] = {rect.y, rect.y + bo, rect.yMax() - t, rect.yMax()};
        // The uv cuts use the border in texture pixels, without borderScale or the shrinking
        // above, so the corners show their whole artwork at whatever size they are drawn.
        const float us[4] = {pl.uv.x, pl.uv.x + sprite->border.x / tw, pl.uv.z - sprite->border.z / tw,
                             pl.uv.z};
        const float vs[4] = {pl.uv.y, pl.uv.y + sprite->border.y / th, pl.uv.w - sprite->border.w / th,
                             pl.uv.w};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EmitRect(b, pl, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                         {us[i + 1], vs[j + 1]}, color, grey);
    } else {
        EmitRect(b, pl, rect.min(), rect.max(), uvLo, uvHi, color, grey);
    }
}

// Wraps the text, places the block vertically, then walks each line glyph by glyph from its first
// baseline downwards. Glyph images come at a whole pixel size and are scaled by k, while widths,
// kerning and advances use the exact size.
void BuildText(Builder& b, const TextDraw& t) {
    Font* font = t.font ? t.font : Font::Default();
    if (!font || t.text.empty() || t.size <= 0.0f) return;
    const auto lines = font->WrapLines(t.text, t.size, t.wrap ? t.rect.width : 0.0f);
    const float ascent = font->Ascent(t.size), descent = font->Descent(t.size);
    const float lineHeight = font->LineHeight(t.size) * t.lineSpacing;
    // Descent is negative below the baseline, hence the subtraction. With ascent 16, descent -4,
    // line height 20 and three lines the block is 20 + 40 = 60 high.
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
    float top = t.rect.yMax();
    if (t.verticalAlign == TextVerticalAlign::Middle)
        top = t.rect.center().y + blockHeight * 0.5f;
    else if (t.verticalAlign == TextVerticalAlign::Bottom)
        top = t.rect.y + blockHeight;
    // Size 12.4 uses glyphs of 12 with k about 1.03, and size 300 uses 256 with k about 1.17.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(t.size)), 1, 256);
    const float k = t.size / static_cast<float>(pixelSize);
    // Unscaled glyphs are put on whole pixels to stay sharp. Scaled ones are resampled anyway, so
    // they keep their exact position.
    const bool snap = k == 1.0f;
    const glm::u8vec4 color = ToBytes(t.color);
    float baseline = top - ascent;
    for (const auto& line : lines) {
        const float width = font->LineWidth(line, t.size);
        float pen = t.rect.x;
        if (t.align == TextAlign::Center)
            pen = t.rect.center().x - width * 0.5f;
        else if (t.align == TextAlign::Right)
            pen = t.rect.xMax() - width;
        const float y = snap ? std::round(baseline) : baseline;
        // Zero means no glyph before this one. It starts again on each line, so kerning never
        // reaches across a line break.
        uint32_t previous = 0;
        for (uint32_t cp : DecodeUtf8(line)) {
            if (previous) pen += font->Kerning(previous, cp, t.size);
            const Font::Glyph& g = font->GetGlyph(cp, pixelSize);
            if (g.page >= 0) {
                const Texture* page = font->pages()[static_cast<size_t>(g.page)].get();
                // Only the drawn position is rounded. The pen itself stays exact, so rounding
                // errors do not add up along the line.
                const float x0 = (snap ? std::round(pen) : pen) + g.left * k;
                const float y1 = y + g.top * k;
                const glm::vec2 lo(x0, y1 - g.atlas.height * k), hi(x0 + g.atlas.width * k, y1);
                const float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
                // Called for each glyph because neighbouring glyphs may sit on different atlas
                // pages; on the same page it returns without opening a batch.
                b.Use(page);
                // An identity placement: no rotation, and its rect goes unused because the uvs are
                // passed in directly.
                Placement pl{{}, {}, {}};
                EmitRect(b, pl, lo, hi, {g.atlas.x / pw, g.atlas.y / ph},
                         {g.atlas.xMax() / pw, g.atlas.yMax() / ph}, color, 0.0f);
            }
            // Glyphs without a page, which draw nothing, still move the pen.
            pen += font->Advance(cp, t.size);
            previous = cp;
        }
        baseline -= lineHeight;
    }
}

// Rectangles that do not overlap give a size of zero, never a negative one: x ranges 0 to 10 and
// 20 to 30 give x = 20 and width 0.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

} // namespace

// Adds up triangle areas before clipping, so overlapping shapes count more than once. The absolute
// value makes winding irrelevant; a 10x4 quad gives 20 + 20 = 40.
float Geometry2D::Area() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                        c = vertices[indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

void Draw2D::Quad(const ScreenRect& rect, const glm::vec4& color, const Sprite* sprite, FillMethod fillMethod,
                  float fillAmount, bool greyscale) {
    QuadDraw q;
    q.rect = rect;
    q.color = color;
    q.sprite = sprite;
    q.fillMethod = fillMethod;
    q.fillAmount = fillAmount;
    q.greyscale = greyscale;
    Quad(q);
}

void Draw2D::Quad(const QuadDraw& quad) {
    Queue& q = TheQueue();
    q.commands.push_back({quad, !q.clips.empty(), q.clips.empty() ? ScreenRect{} : q.clips.back()});
}

void Draw2D::Text(const TextDraw& text) {
    Queue& q = TheQueue();
    q.commands.push_back({text, !q.clips.empty(), q.clips.empty() ? ScreenRect{} : q.clips.back()});
}

void Draw2D::Text(std::string_view text, const ScreenRect& rect, float size, const glm::vec4& color,
                  TextAlign align, TextVerticalAlign verticalAlign, Font* font) {
    TextDraw t;
    t.text = std::string(text);
    t.rect = rect;
    t.size = size;
    t.color = color;
    t.align = align;
    t.verticalAlign = verticalAlign;
    t.font = font;
    Text(t);
}

// Intersecting with the current clip keeps nested content inside its parent. Each push needs its
// own PopClip, even when the result is empty.
void Draw2D::PushClip(const ScreenRect& rect) {
    Queue& q = TheQueue();
    q.clips.push_back(q.clips.empty() ? rect : Intersect(q.clips.back(), rect));
}

// A pop without a matching push is ignored.
void Draw2D::PopClip() {
    Queue& q = TheQueue();
    if (!q.clips.empty()) q.clips.pop_back();
}

size_t Draw2D::PendingCount() {
    return TheQueue().commands.size();
}

// Also drops the clip stack, so a push left open does not carry over to commands queued
// afterwards.
void Draw2D::Clear() {
    TheQueue().commands.clear();
    TheQueue().clips.clear();
}

Geometry2D Draw2D::BuildGeometry() {
    Geometry2D out;
    Builder b(out);
    for (const Command& c : TheQueue().commands) {
        // Set before building, because Use compares these with the last batch to decide whether to
        // open a new one.
        b.clipped = c.clipped;
        b.clip = c.clip;
        if (auto* quad = std::get_if<QuadDraw>(&c.draw))
            BuildQuad(b, *quad);
        else
            BuildText(b, std::get<TextDraw>(c.draw));
    }
    return out;
}

// The fresh Builder has no clip. It still continues the last batch of `out` when that one is
// unclipped and has the same texture.
void Draw2D::AppendQuad(const QuadDraw& quad, Geometry2D& out) {
    Builder b(out);
    BuildQuad(b, quad);
}

void Draw2D::AppendText(const TextDraw& text, Geometry2D& out) {
    Builder b(out);
    BuildText(b, text);
}

} // namespace engine
