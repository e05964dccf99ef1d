/*
 * Checks the triangles that Draw2D builds and the measurements that Font gives, without rendering
 * a frame. Most tests fill a QuadDraw or TextDraw, have Draw2D append it to an empty Geometry2D,
 * and judge the result by area, extent, centroid or texture coordinates, so the order of the
 * vertices does not matter. The batching test instead goes through Draw2D's static queue and
 * clears it before and after. The font tests take the default font from a fixture that fails them
 * when there is none.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Starts inverted, so the first point folded in sets both corners. Geometry without indices leaves
// it at 1e9 and -1e9, which matches no expected rectangle.
struct Extent {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
// Follows the indices, so a vertex that no triangle uses does not widen the result.
Extent ExtentOf(const Geometry2D& g) {
    Extent e;
    for (uint32_t i : g.indices) {
        e.lo = glm::min(e.lo, g.vertices[i].position);
        e.hi = glm::max(e.hi, g.vertices[i].position);
    }
    return e;
}
// Weights the middle of each triangle by its area, so the result does not depend on how a shape
// was split, as long as its triangles do not overlap.
glm::vec2 Centroid(const Geometry2D& g) {
    glm::vec2 sum(0.0f);
    float area = 0.0f;
    // Written as i + 2 < size because size() - 2 would wrap to a huge number on an empty list.
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const glm::vec2 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                        c = g.vertices[g.indices[i + 2]].position;
        // Half the cross product of two edges. Without abs, triangles of opposite winding would
        // cancel each other out.
        const float t = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        sum += (a + b + c) / 3.0f * t;
        area += t;
    }
    // With no area the sum is still (0, 0), so the origin is returned instead of a division by
    // zero.
    return area > 0 ? sum / area : sum;
}

// The default rectangle spans x 100..300 and y 100..200. Being twice as wide as high, it exposes
// swapped axes.
QuadDraw Filled(FillMethod method, float amount, const ScreenRect& rect = {100, 100, 200, 100}) {
    QuadDraw q;
    q.rect = rect;
    q.fillMethod = method;
    q.fillAmount = amount;
    return q;
}

struct RadialCase {
    // Fraction of a full turn. A value above 1 counts as a full turn: the case 1.5 expects a share
    // of 1.
    float amount;
    float expectedShare; // of the rectangle's area
};
class RadialFillTest : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFillTest, CoversTheSweptShareOfTheRectangle) {
    Geometry2D g;
    Draw2D::AppendQuad(Filled(FillMethod::Radial360, GetParam().amount), g);
    EXPECT_NEAR(g.Area() / (200.0f * 100.0f), GetParam().expectedShare, 1e-4f);
}

// Quarters are exact for any aspect; in a square, 0.1 of a turn sweeps tan(36 deg) / 8 of the area.
INSTANTIATE_TEST_SUITE_P(Amounts, RadialFillTest,
                         ::testing::Values(RadialCase{0.0f, 0.0f}, RadialCase{0.25f, 0.25f},
                                           RadialCase{0.5f, 0.5f}, RadialCase{0.75f, 0.75f},
                                           RadialCase{1.0f, 1.0f}, RadialCase{1.5f, 1.0f}));

TEST(Draw2DGeometryTest, RadialFillStartsAtTheTopAndTurnsClockwise) {
    Geometry2D square;
    Draw2D::AppendQuad(Filled(FillMethod::Radial360, 0.1f, {0, 0, 100, 100}), square);
    // 36 degrees stay short of the corner at 45, so the shape is one triangle: height 50, base 50
    // x tan 36 = 36.3, area 908, or 0.0908 of the square.
    EXPECT_NEAR(square.Area() / 10000.0f, std::tan(glm::radians(36.0f)) / 8.0f, 1e-4f);

    Geometry2D quarter;
    Draw2D::AppendQuad(Filled(FillMethod::Radial360, 0.25f, {0, 0, 100, 100}), quarter);
    // Area cannot tell where the sweep lies, but the centroid can: for this quarter it is (75,
    // 75), with y growing upwards.
    const glm::vec2 c = Centroid(quarter);
    EXPECT_GT(c.x, 50.0f); // top-right quadrant
    EXPECT_GT(c.y, 50.0f);

    QuadDraw ccw = Filled(FillMethod::Radial360, 0.25f, {0, 0, 100, 100});
    ccw.fillClockwise = false;
    Geometry2D left;
    Draw2D::AppendQuad(ccw, left);
    // The same start turned the other way mirrors the quarter, moving its centroid to (25, 75).
    EXPECT_LT(Centroid(left).x, 50.0f);
    EXPECT_GT(Centroid(left).y, 50.0f);
}

TEST(Draw2DGeometryTest, LinearFillsShrinkFromTheirOriginWithMatchingTextureCoordinates) {
    auto texture = std::make_shared<Texture>(10, 10);
    auto sprite = Sprite::FromTexture(texture);
    struct Case {
        FillMethod method;
        int origin;
        glm::vec2 lo, hi;
        float uLo, uHi, vLo, vHi;
    };
    // Origin 0 keeps the left or bottom edge, origin 1 the right or top. A quarter of the width
    // 200 is 50, so origin 1 runs from 250 to 300 and must sample u from 0.75 to 1, not a squeezed
    // copy of the whole texture.
    for (const Case& c : {Case{FillMethod::Horizontal, 0, {100, 100}, {150, 200}, 0.0f, 0.25f, 0.0f, 1.0f},
                          Case{FillMethod::Horizontal, 1, {250, 100}, {300, 200}, 0.75f, 1.0f, 0.0f, 1.0f},
                          Case{FillMethod::Vertical, 0, {100, 100}, {300, 125}, 0.0f, 1.0f, 0.0f, 0.25f},
                          Case{FillMethod::Vertical, 1, {100, 175}, {300, 200}, 0.0f, 1.0f, 0.75f, 1.0f}}) {
        QuadDraw q = Filled(c.method, 0.25f);
        q.fillOrigin = c.origin;
        // get() leaves ownership with the local sprite, which must outlive the AppendQuad call.
        q.sprite = sprite.get();
        Geometry2D g;
        Draw2D::AppendQuad(q, g);
        const Extent e = ExtentOf(g);
        EXPECT_EQ(e.lo, c.lo);
        EXPECT_EQ(e.hi, c.hi);
        float uLo = 1, uHi = 0, vLo = 1, vHi = 0;
        for (const auto& v : g.vertices) {
            uLo = std::min(uLo, v.uv.x);
            uHi = std::max(uHi, v.uv.x);
            vLo = std::min(vLo, v.uv.y);
            vHi = std::max(vHi, v.uv.y);
        }
        EXPECT_FLOAT_EQ(uLo, c.uLo);
        EXPECT_FLOAT_EQ(uHi, c.uHi);
        EXPECT_FLOAT_EQ(vLo, c.vLo);
        EXPECT_FLOAT_EQ(vHi, c.vHi);
    }
}

TEST(Draw2DGeometryTest, SlicedSpritesKeepTheirBorders) {
    auto texture = std::make_shared<Texture>(16, 16);
    auto sprite = Sprite::FromTexture(texture);
    sprite->border = {4, 4, 4, 4};
    QuadDraw q;
    q.rect = {0, 0, 200, 40};
    q.sprite = sprite.get();
    q.sliced = true;
    q.borderScale = 2.0f;
    Geometry2D g;
    Draw2D::AppendQuad(q, g);
    // Three columns by three rows make nine patches of two triangles.
    EXPECT_EQ(g.indices.size(), 9u * 6u);
    // The patches must tile the rectangle: a gap would lower the sum and an overlap would raise
    // it.
    EXPECT_NEAR(g.Area(), 200.0f * 40.0f, 1e-2f);
    bool leftEdgeAt8 = false, uvAtQuarter = false;
    for (const auto& v : g.vertices) {
        if (v.position.x == 8.0f) leftEdgeAt8 = true; // 4 border pixels x scale 2
        // Both values must meet on one vertex: u = 4 / 16 = 0.25 is where the border ends in the
        // texture, and x = 8 is where it ends on screen.
        if (v.position.x == 8.0f && v.uv.x == 0.25f) uvAtQuarter = true;
    }
    EXPECT_TRUE(leftEdgeAt8);
    EXPECT_TRUE(uvAtQuarter);
}

TEST(Draw2DGeometryTest, RotationTurnsAboutThePivotCounterClockwise) {
    QuadDraw q;
    q.rect = {0, 0, 100, 20};
    q.rotation = 90.0f;
    Geometry2D g;
    Draw2D::AppendQuad(q, g);
    const Extent e = ExtentOf(g);
    // The turn is about the rectangle's centre (50, 10). Its half sizes 50 and 10 swap, giving x
    // 40..60 and y -40..60.
    EXPECT_NEAR(e.lo.x, 40.0f, 1e-3f);
    EXPECT_NEAR(e.hi.x, 60.0f, 1e-3f);
    EXPECT_NEAR(e.lo.y, -40.0f, 1e-3f);
    EXPECT_NEAR(e.hi.y, 60.0f, 1e-3f);
    // The original right-bottom corner (100, 0) ends up at the top: (60, 60).
    bool found = false;
    // A clockwise turn would have the same extent, so uv (1, 0) identifies the corner: its offset
    // (50, -10) from the centre turns into (10, 50).
    for (const auto& v : g.vertices)
        if (std::abs(v.position.x - 60.0f) < 1e-3f && std::abs(v.position.y - 60.0f) < 1e-3f &&
            v.uv == glm::vec2(1, 0))
            found = true;
    EXPECT_TRUE(found);
}

TEST(Draw2DGeometryTest, PreserveAspectFitsTheSpriteInside) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>(10, 20));
    QuadDraw q;
    q.rect = {0, 0, 100, 100};
    q.sprite = sprite.get();
    q.preserveAspect = true;
    Geometry2D g;
    Draw2D::AppendQuad(q, g);
    const Extent e = ExtentOf(g);
    // The texture is half as wide as high, so height 100 allows a width of 50, centred at 25..75.
    EXPECT_EQ(e.lo, glm::vec2(25, 0));
    EXPECT_EQ(e.hi, glm::vec2(75, 100));
}

TEST(Draw2DGeometryTest, QueueBatchesByTextureAndClipInOrder) {
    Draw2D::Clear();
    auto a = Sprite::FromTexture(std::make_shared<Texture>(4, 4));
    auto b = Sprite::FromTexture(std::make_shared<Texture>(4, 4));
    for (int i = 0; i < 50; ++i) Draw2D::Quad({float(i), 0, 10, 10}, glm::vec4(1), a.get());
    Draw2D::Quad({0, 0, 10, 10}, glm::vec4(1), b.get());
    Draw2D::PushClip({0, 0, 100, 100});
    Draw2D::PushClip({50, 50, 100, 100});
    // Texture b is used before, here and after, so the clip alone splits these batches. The quad
    // lies wholly outside the clip but is still expected in the geometry.
    Draw2D::Quad({0, 0, 10, 10}, glm::vec4(1), b.get(), FillMethod::None, 1.0f, true);
    Draw2D::PopClip();
    Draw2D::PopClip();
    // Has the same texture and clip state as batch 1 but needs a batch of its own: joining batch 1
    // would draw it before the clipped quad.
    Draw2D::Quad({0, 0, 10, 10}, glm::vec4(1), b.get());
    EXPECT_EQ(Draw2D::PendingCount(), 53u);
    const Geometry2D g = Draw2D::BuildGeometry();
    // Stops the test on a wrong count, since the lines below index batches 0 to 3.
    ASSERT_EQ(g.batches.size(), 4u);
    EXPECT_EQ(g.batches[0].texture, a->texture.get());
    EXPECT_EQ(g.batches[0].indexCount, 50u * 6u);
    EXPECT_EQ(g.batches[1].texture, b->texture.get());
    EXPECT_FALSE(g.batches[1].clipped);
    EXPECT_TRUE(g.batches[2].clipped);
    // The clips span 0..100 and 50..150, so they share 50..100, stored as position 50 and size 50.
    EXPECT_EQ(g.batches[2].clip, (ScreenRect{50, 50, 50, 50})); // nested clips intersect
    EXPECT_FALSE(g.batches[3].clipped);
    // firstIndex counts into indices, so the vertex is reached in two steps.
    EXPECT_EQ(g.vertices[g.indices[g.batches[2].firstIndex]].greyscale, 1.0f);
    EXPECT_EQ(g.vertices[0].greyscale, 0.0f);
    Draw2D::Clear();
    EXPECT_EQ(Draw2D::PendingCount(), 0u);
}

class FontTest : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests use font
    // without a null check.
    void SetUp() override {
        font = Font::Default();
        // scripts/setup installs the font: its absence is a broken setup, not a reason to skip.
        ASSERT_NE(font, nullptr) << "DejaVu Sans is not installed (" << Font::kDefaultFile
                                 << "): run scripts/setup";
    }
    Font* font = nullptr;
};

TEST_F(FontTest, MeasurementAddsAdvancesAndKerning) {
    const float size = 32.0f;
    const float a = font->Advance('A', size), v = font->Advance('V', size);
    EXPECT_NEAR(font->LineWidth("AV", size), a + v + font->Kerning('A', 'V', size), 1e-4f);
    EXPECT_LT(font->Kerning('A', 'V', size), 0.0f); // DejaVu kerns this pair
    EXPECT_GT(font->LineWidth("WWW", size), font->LineWidth("iii", size));
    // Holds within 1e-3 only if widths scale with the size and advances are not rounded to whole
    // pixels.
    EXPECT_NEAR(font->LineWidth("Lane", 2 * size), 2 * font->LineWidth("Lane", size), 1e-3f);
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab\nlonger line", size), font->LineWidth("longer line", size));
    EXPECT_EQ(font->LineWidth("", size), 0.0f);
}

TEST_F(FontTest, WrapBreaksAtSpacesToFit) {
    const float size = 20.0f;
    // The spare unit absorbs rounding but is too small for another word.
    const float width = font->LineWidth("battle lane", size) + 1.0f;
    const auto lines = font->WrapLines("battle lane battle lane x", size, width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "battle lane");
    EXPECT_EQ(lines[2], "x");
    for (const auto& l : lines) EXPECT_LE(font->LineWidth(l, size), width);
    // The newlines alone give three lines here, so the empty one in the middle must be kept.
    EXPECT_EQ(font->WrapLines("one\n\ntwo", size, 0).size(), 3u);
    // A word wider than the box stands on its own line.
    EXPECT_EQ(font->WrapLines("unbreakable", size, 5.0f).size(), 1u);
    const glm::vec2 block = font->Measure("a\nb", size);
    // Descent is subtracted, so it counts as negative below the baseline. The second line adds one
    // LineHeight.
    EXPECT_NEAR(block.y, font->Ascent(size) - font->Descent(size) + font->LineHeight(size), 1e-3f);
}

TEST_F(FontTest, Utf8DecodesAndReplacesBadBytes) {
    // Sequences of one, two and three bytes. For C3 A9 the payload bits are 3 and 0x29, and 3 x 64
    // + 0x29 = 0xE9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
    // The literal is split because "\xFFb" would be read as a single hex escape.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

TEST_F(FontTest, TextGeometryFollowsAlignment) {
    TextDraw t;
    t.text = "Gold 120";
    t.rect = {100, 100, 400, 60};
    t.size = 24.0f;
    const float width = font->LineWidth(t.text, t.size);
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float expectLeft, expectTop;
    };
    const float ascent = font->Ascent(t.size), descent = font->Descent(t.size);
    // The box spans x 100..500 and y 100..160. Expected tops are the box top, the bottom plus the
    // line height, and the middle at 130 plus half the line height.
    for (const Case& c :
         {Case{TextAlign::Left, TextVerticalAlign::Top, 100.0f, 160.0f},
          Case{TextAlign::Right, TextVerticalAlign::Bottom, 500.0f - width, 100.0f + ascent - descent},
          Case{TextAlign::Center, TextVerticalAlign::Middle, 300.0f - width / 2,
               130.0f + (ascent - descent) / 2}}) {
        t.align = c.align;
        t.verticalAlign = c.vertical;
        // AppendText adds to what is there, so each case needs empty geometry.
        Geometry2D g;
        Draw2D::AppendText(t, g);
        ASSERT_EQ(g.indices.size(), 7u * 6u); // the space has no image
        const Extent e = ExtentOf(g);
        EXPECT_NEAR(e.lo.x, c.expectLeft, 3.0f); // glyph side bearings
        EXPECT_LE(e.hi.y, c.expectTop + 1.0f);
        // The ink need not reach the full ascent, so the top is bracketed instead of matched.
        EXPECT_GT(e.hi.y, c.expectTop - ascent * 0.5f);
        EXPECT_NEAR(e.hi.x - e.lo.x, width, 4.0f);
    }
    ASSERT_FALSE(font->pages().empty());
}

TEST_F(FontTest, GlyphsAreRasterisedOnceIntoThePage) {
    const Font::Glyph& g = font->GetGlyph('M', 40);
    // Page -1 marks a glyph without an image, like the space below, and must be ruled out before
    // it is used as an index.
    ASSERT_GE(g.page, 0);
    EXPECT_GT(g.atlas.width, 10.0f);
    const Texture& page = *font->pages()[static_cast<size_t>(g.page)];
    int covered = 0;
    for (int y = 0; y < static_cast<int>(g.atlas.height); ++y)
        for (int x = 0; x < static_cast<int>(g.atlas.width); ++x)
            covered +=
                page.GetPixel(static_cast<int>(g.atlas.x) + x, static_cast<int>(g.atlas.y) + y).a > 128;
    EXPECT_GT(covered, 50);
    // A second request must return the same object and leave the page's version alone; a higher
    // version would mean that the page was written again.
    const uint64_t version = page.gpuVersion();
    EXPECT_EQ(&font->GetGlyph('M', 40), &g);
    EXPECT_EQ(page.gpuVersion(), version);
    EXPECT_EQ(font->GetGlyph(' ', 40).page, -1);
}

} // namespace
