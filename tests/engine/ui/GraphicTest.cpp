/*
 * Draws the canvases into Draw2D and reads the vertices back to check what the UI really puts on
 * screen. Vertex colours show which widget drew and in what order, the covered area shows how much
 * of an image is filled, and positions show where glyphs land. The capture helpers clear Draw2D
 * before and after drawing, so one capture never mixes with the next. The clamping of fill amounts
 * is tested separately, without a canvas.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class GraphicTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // The distinct vertex colours of the canvas's draws, in drawing order.
    std::vector<glm::u8vec4> DrawnColours() {
        Draw2D::Clear();
        Canvas::DrawAll();
        const Geometry2D geometry = Draw2D::BuildGeometry();
        Draw2D::Clear();
        std::vector<glm::u8vec4> colours;
        // Only neighbouring repeats are merged: red, red, blue, red gives red, blue, red. Two
        // widgets of one colour drawn in a row therefore count as a single entry.
        for (const Vertex2D& v : geometry.vertices)
            if (colours.empty() || colours.back() != v.color) colours.push_back(v.color);
        return colours;
    }
    Geometry2D Drawn() {
        Draw2D::Clear();
        Canvas::DrawAll();
        // The geometry has to be built before the second Clear, which discards the draws it is
        // made from.
        Geometry2D geometry = Draw2D::BuildGeometry();
        Draw2D::Clear();
        return geometry;
    }
    Canvas* canvas = nullptr;
};

TEST(ImageFill, StaysInZeroToOneAndNanReadsAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own row because every comparison with it is false, so a plain min and max
    // clamp can let it through. The infinities must end at the nearest bound.
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {nan, 0}, {inf, 1}, {-inf, 0}};
    for (const Case& c : cases) {
        Image image;
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out) << c.in;
        // The setter and the static helper must agree on every input.
        EXPECT_EQ(Image::ClampFill(c.in), c.out) << c.in;
    }
}

TEST_F(GraphicTest, CanvasesDrawInHierarchyOrderParentsBeforeChildren) {
    Image* back = MakeImage("Back", canvas->gameObject(), {0, 0}, {400, 400}, {1, 0, 0, 1});
    MakeImage("Inner", back->gameObject(), {10, 10}, {50, 50}, {0, 1, 0, 1});
    MakeImage("Front", canvas->gameObject(), {100, 100}, {50, 50}, {0, 0, 1, 1});
    Image* hidden = MakeImage("Hidden", canvas->gameObject(), {0, 0}, {50, 50}, {1, 1, 0, 1});
    // If inactive objects were drawn, yellow would appear as a fourth colour.
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(DrawnColours(),
              (std::vector<glm::u8vec4>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}));

    // Moving a sibling to the front draws it last.
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(DrawnColours(),
              (std::vector<glm::u8vec4>{{0, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}));
}

TEST_F(GraphicTest, FilledImagesDrawTheirFractionAndEmptyOnesNothing) {
    Image* bar = MakeImage("Bar", canvas->gameObject(), {0, 0}, {200, 20}, {0, 1, 0, 1});
    bar->imageType = ImageType::Filled;
    bar->SetFillAmount(0.25f);
    // A quarter of the 200 by 20 bar is 1000 of 4000 square pixels.
    EXPECT_NEAR(Drawn().Area(), 0.25f * 200 * 20, 1.0f);
    bar->SetFillAmount(std::nanf(""));
    // An empty fill emits no vertices at all, not a quad of zero width.
    EXPECT_EQ(Drawn().vertices.size(), 0u);
    // Clamped to 1, so the full 4000 is drawn.
    bar->SetFillAmount(7);
    EXPECT_NEAR(Drawn().Area(), 200 * 20, 1.0f);
    bar->imageType = ImageType::Simple; // the amount only matters for filled images
    bar->SetFillAmount(0.1f);
    EXPECT_NEAR(Drawn().Area(), 200 * 20, 1.0f);
}

TEST_F(GraphicTest, TheGreyscaleMaterialDrawsDesaturated) {
    Image* icon = MakeImage("Icon", canvas->gameObject(), {0, 0}, {64, 64});
    icon->SetSprite(Sprite::FromTexture(Texture::Solid({1, 0, 0, 1}), "red"));
    // Draws afresh on each call, so the flags reflect the material set at that moment.
    auto greyFlags = [&] {
        std::vector<float> flags;
        for (const Vertex2D& v : Drawn().vertices) flags.push_back(v.greyscale);
        return flags;
    };
    // The loops below would pass on an empty list, so there must be vertices to look at first.
    ASSERT_FALSE(greyFlags().empty());
    for (float g : greyFlags()) EXPECT_EQ(g, 0.0f);
    icon->material = Image::GreyscaleMaterial();
    EXPECT_TRUE(icon->greyscale());
    for (float g : greyFlags()) EXPECT_EQ(g, 1.0f);
    icon->material = {};
    for (float g : greyFlags()) EXPECT_EQ(g, 0.0f);
    // Templates name it as an asset.
    EXPECT_EQ(Assets::Load<Material>("builtin/UI/Greyscale").get(), Image::GreyscaleMaterial().get());
}

TEST_F(GraphicTest, SelectablesTintTheirTargetAndTogglesHideTheirCheckmarkWhenOff) {
    Button* button = MakeSelectable<Button>("Btn", canvas->gameObject(), {0, 0}, {50, 50});
    EXPECT_EQ(DrawnColours(), (std::vector<glm::u8vec4>{{255, 255, 255, 255}}));
    button->interactable = false;
    // The target is white, so the disabled tint comes out unchanged.
    EXPECT_EQ(DrawnColours(), std::vector<glm::u8vec4>{ToBytes(button->colors.disabledColor)});
    // Takes the button out of the drawing, which leaves only the toggle's colours in the lists
    // below.
    button->gameObject()->SetActive(false);

    Toggle* toggle = MakeSelectable<Toggle>("Tg", canvas->gameObject(), {100, 0}, {50, 50});
    toggle->graphic.Reset(MakeImage("Check", toggle->gameObject(), {10, 10}, {30, 30}, {0, 0, 1, 1}));
    // A new toggle is off, so only its white background draws and the blue checkmark is missing.
    EXPECT_EQ(DrawnColours(), (std::vector<glm::u8vec4>{{255, 255, 255, 255}}));
    toggle->SetIsOn(true);
    EXPECT_EQ(DrawnColours(), (std::vector<glm::u8vec4>{{255, 255, 255, 255}, {0, 0, 255, 255}}));
}

TEST_F(GraphicTest, LabelsDrawTheirTextInsideTheirRectAtTheCanvasScale) {
    auto* label = MakeRect("Label", canvas->gameObject(), {100, 100}, {300, 60})->AddComponent<Text>();
    label->text = "Hello";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 0, 1};
    ASSERT_NE(label->ResolvedFont(), nullptr) << "no default font: scripts/setup installs DejaVu Sans";
    SetScreen(2560, 1440); // scale 2
    const Geometry2D geometry = Drawn();
    ASSERT_FALSE(geometry.vertices.empty());
    // The bounds start inverted, so the first vertex sets both of them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : geometry.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.color, (glm::u8vec4{255, 255, 0, 255}));
    }
    // Inside the label's pixels (200..800 x 200..320), centred.
    EXPECT_GT(lo.x, 200);
    EXPECT_LT(hi.x, 800);
    EXPECT_GT(lo.y, 200);
    EXPECT_LT(hi.y, 320);
    // The middle of 200 to 800 is 500. The 8 pixels of slack allow for glyph outlines that do not
    // fill their advance evenly.
    EXPECT_NEAR((lo.x + hi.x) / 2, 500, 8);
    EXPECT_GT(hi.y - lo.y, 20); // 40 px per em: glyphs well over 20 px tall
}

TEST_F(GraphicTest, AFontMaterialTintsTheGlyphsByItsColour) {
    auto* label = MakeRect("Label", canvas->gameObject(), {100, 100}, {300, 60})->AddComponent<Text>();
    label->text = "Hi";
    label->color = {1, 1, 1, 1};
    // Without a font there are no glyphs to check, so this test is skipped, while the label test
    // above fails.
    if (!label->ResolvedFont()) GTEST_SKIP() << "no default font";
    auto material = std::make_shared<Material>("UI/Default");
    material->SetColor("_Color", {1, 0.5f, 0, 1});
    label->material = Asset<Material>(material, "test/warm");
    // White text takes the material's colour: 0.5 of 255 is 127.5, which becomes 128 in bytes.
    EXPECT_EQ(DrawnColours(), std::vector<glm::u8vec4>{(glm::u8vec4{255, 128, 0, 255})});
    label->material = {};
    EXPECT_EQ(DrawnColours(), std::vector<glm::u8vec4>{(glm::u8vec4{255, 255, 255, 255})});
}

} // namespace
