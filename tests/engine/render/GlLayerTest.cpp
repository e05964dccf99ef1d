/*
 * Draws Draw2D quads, text and overlays in real frames and checks the pixels read back. A test
 * queues its draws, calls the fixture's Frame, and then probes single pixels or counts lit ones
 * with Covered. Drawing a frame empties the queue, so a draw has to be queued again to show in the
 * next one. Pixel rows count from the bottom, as in the rectangles passed to Draw2D. The camera
 * looks at an empty scene, which leaves a black background.
 */
#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::IsNear;

namespace {

class GlLayerTest : public rendertest::GlRenderFixture {
protected:
    // Pixels in a rectangle that differ from the black background.
    static int Covered(const PixelBuffer& px, int x0, int y0, int x1, int y1) {
        int n = 0;
        // x1 and y1 are exclusive, so (0, 0, W, H) spans the whole frame without reading past its
        // edge.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::u8vec4 c = px.At(x, y);
                // A pixel counts once however many channels pass 40; faint antialiased edges do
                // not count.
                n += c.r > 40 || c.g > 40 || c.b > 40;
            }
        return n;
    }
    void SetUp() override {
        GlRenderFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it must be asked for here
        // before anything is created.
        if (!IsSkipped()) MakeCamera({0, 0, -5}, {0, 0, 0});
    }
};

TEST_F(GlLayerTest, RadialFillAtAQuarterCoversAQuarterOfItsQuadInTheTopRight) {
    Draw2D::Quad({60, 40, 160, 160}, glm::vec4(1.0f), nullptr, FillMethod::Radial360, 0.25f);
    const PixelBuffer px = Frame();
    const int all = Covered(px, 60, 40, 220, 200);
    EXPECT_NEAR(all / (160.0 * 160.0), 0.25, 0.02);
    // The quad spans 60..220 by 40..200, so its centre (140, 120) is the lower left corner of this
    // quadrant.
    EXPECT_NEAR(Covered(px, 140, 120, 220, 200) / (80.0 * 80.0), 1.0, 0.03); // the top-right quadrant
    EXPECT_EQ(Covered(px, 0, 0, W, H), all);                                 // nothing outside
}

TEST_F(GlLayerTest, QueueIsDrawnOnceThenEmptied) {
    Draw2D::Quad({10, 10, 50, 50}, {0, 1, 0, 1});
    EXPECT_TRUE(IsNear(Frame().At(30, 30), {0, 255, 0, 255}));
    EXPECT_EQ(Draw2D::PendingCount(), 0u);
    // Nothing was queued since the last frame, so black shows that the quad was not drawn twice.
    EXPECT_TRUE(IsNear(Frame().At(30, 30), {0, 0, 0, 255}));
}

TEST_F(GlLayerTest, OverlaysDrawAfterTheSceneInTheOrderAdded) {
    Renderer::AddOverlay("under", [] { Draw2D::Quad({0, 0, 100, 100}, {1, 0, 0, 1}); });
    Renderer::AddOverlay("over", [] { Draw2D::Quad({50, 50, 100, 100}, {0, 0, 1, 0.5f}); });
    const PixelBuffer px = Frame();
    // Overlays stay registered from frame to frame; without the removal the last check would still
    // find red.
    Renderer::RemoveOverlay("under");
    Renderer::RemoveOverlay("over");
    EXPECT_TRUE(IsNear(px.At(25, 25), {255, 0, 0, 255}));
    // Half of the blue over half of the red. In the reverse order the opaque red would hide the
    // blue.
    EXPECT_TRUE(IsNear(px.At(75, 75), {128, 0, 127, 255}, 3)) << px.At(75, 75);
    EXPECT_TRUE(IsNear(px.At(125, 125), {0, 0, 128, 255}, 3)) << px.At(125, 125);
    EXPECT_TRUE(IsNear(Frame().At(25, 25), {0, 0, 0, 255}));
}

TEST_F(GlLayerTest, SpritesAreSampledRightSideUpAndGreyscaleDesaturates) {
    // 2x2: top row red, bottom row green (rows bottom first).
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(2, 2, {0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
    // Smooth filtering would mix red and green between the rows and blur the expected colours.
    texture->SetFilterMode(FilterMode::Point);
    auto sprite = Sprite::FromTexture(texture);
    Draw2D::Quad({0, 0, 100, 100}, glm::vec4(1.0f), sprite.get());
    Draw2D::Quad({150, 0, 100, 100}, glm::vec4(1.0f), sprite.get(), FillMethod::None, 1.0f, true);
    const PixelBuffer px = Frame();
    EXPECT_TRUE(IsNear(px.At(50, 75), {255, 0, 0, 255})) << px.At(50, 75);
    EXPECT_TRUE(IsNear(px.At(50, 25), {0, 255, 0, 255})) << px.At(50, 25);
    const glm::u8vec4 grey = px.At(200, 75);
    EXPECT_TRUE(IsNear(grey, {76, 76, 76, 255}, 2)) << grey; // 0.299 x 255
    // Green weighs more than red in the grey value: 0.587 x 255 = 150.
    EXPECT_TRUE(IsNear(px.At(200, 25), {150, 150, 150, 255}, 2)) << px.At(200, 25);
}

TEST_F(GlLayerTest, ClipRectanglesCutDraws) {
    Draw2D::PushClip({0, 0, 50, 240});
    Draw2D::Quad({0, 0, 320, 100}, glm::vec4(1.0f));
    // The clip belongs to the quad from the moment it is queued, so it can be popped before the
    // frame is drawn.
    Draw2D::PopClip();
    const PixelBuffer px = Frame();
    // The clip cuts the width from 320 to 50 and leaves the height of 100. The count is exact
    // because the edges fall on whole pixels.
    EXPECT_EQ(Covered(px, 0, 0, W, H), 50 * 100);
}

TEST_F(GlLayerTest, TextRendersWhereItIsPlaced) {
    ASSERT_NE(Font::Default(), nullptr) << "no default font: scripts/setup installs DejaVu Sans";
    TextDraw t;
    t.text = "Lane Battle 300";
    t.rect = {20, 150, 280, 60};
    t.size = 28.0f;
    t.align = TextAlign::Center;
    t.verticalAlign = TextVerticalAlign::Middle;
    Draw2D::Text(t);
    Draw2D::Text("right", {20, 20, 280, 40}, 20.0f, {1, 1, 0, 1}, TextAlign::Right,
                 TextVerticalAlign::Bottom);
    const PixelBuffer px = Frame();
    const int inside = Covered(px, 20, 150, 300, 210);
    EXPECT_GT(inside, 400);
    const int total = Covered(px, 0, 0, W, H);
    const int rightBlock = Covered(px, 20, 20, 300, 60);
    // The two boxes do not overlap, so the sums agree only if no ink falls outside them.
    EXPECT_EQ(total, inside + rightBlock);
    // Right-aligned: the ink sits at the right end of its box.
    const float width = Font::Default()->LineWidth("right", 20.0f);
    // The two extra pixels leave room for rounding and for ink slightly left of the measured
    // width.
    EXPECT_EQ(Covered(px, 20, 20, 300 - static_cast<int>(width) - 2, 60), 0);
    EXPECT_GT(Covered(px, 300 - static_cast<int>(width), 20, 300, 60), 100);
    // Coloured as asked.
    bool yellow = false;
    // One pixel near full yellow is enough, since glyph edges blend into the black background.
    for (int y = 20; y < 60 && !yellow; ++y)
        for (int x = 250; x < 300; ++x)
            if (IsNear(px.At(x, y), {255, 255, 0, 255}, 10)) yellow = true;
    EXPECT_TRUE(yellow);
}

} // namespace
