/*
 * Draws one canvas through the real renderer into a small window and compares single pixels with
 * the colours that the widgets' rectangles call for. The fixture opens the window and sets up a
 * camera that clears to black, so a pixel no widget covers reads as black. The test builds its
 * widgets, runs one frame, reads the picture back and goes through a table of probe points.
 * Without OpenGL the test is skipped, not failed.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Register.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Alpha is left out of the comparison; the tolerance allows for rounding in blending and
// read-back.
bool Near(glm::u8vec4 c, glm::u8vec4 want, int tolerance = 4) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(c[i]) - int(want[i])) > tolerance) return false;
    return true;
}
std::string Show(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A canvas drawn by the GL renderer into an offscreen window, read back where the rectangles say.
class ScreenshotTest : public uitest::UiFixture {
protected:
    static constexpr int W = 320, H = 240;
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderAssetLoaders();
        // The skip returns from SetUp, so no camera is made and the test body does not run, but
        // TearDown still does.
        if (!Window::Open(W, H)) GTEST_SKIP() << "no OpenGL here: " << Window::lastError();
        // The base fixture left input at 1280x720; it has to match the window's size.
        Input::SetScreenSize(W, H);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        cam->isMain = true;
    }
    void TearDown() override {
        // The base cleanup comes first, while the window is still open.
        UiFixture::TearDown();
        Window::Close();
    }
};

TEST_F(ScreenshotTest, WidgetsAppearWhereTheirRectsSay) {
    ASSERT_EQ(Screen::width(), W);
    Canvas* canvas = MakeCanvas();
    canvas->referenceResolution = {640, 480}; // scale factor 0.5: a canvas unit is half a pixel
    GameObject* root = canvas->gameObject();
    MakeImage("Red", root, {0, 0}, {200, 100}, {1, 0, 0, 1}); // pixels 0..100 x 0..50
    auto* green = MakeImage("Green", root, {0, 0}, {100, 100}, {0, 1, 0, 1});
    auto* rt = green->gameObject()->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(1.0f);
    rt->anchoredPosition = {-20, -20};                                     // pixels 260..310 x 180..230
    auto* bar = MakeImage("Bar", root, {0, 200}, {400, 40}, {0, 0, 1, 1}); // pixels 0..200 x 100..120
    bar->imageType = ImageType::Filled;
    bar->SetFillAmount(0.5f);                                                            // only 0..100 drawn
    auto* inner = MakeImage("Inner", green->gameObject(), {0, 0}, {0, 0}, {1, 1, 1, 1}); // fills the green
    auto* innerRect = inner->gameObject()->GetComponent<RectTransform>();
    // The helper anchored the image to a corner; filling the parent first makes the -50 below a
    // shrink from the green's 100 units to 50, or 25 pixels.
    innerRect->SetFill();
    innerRect->pivot = glm::vec2(0.5f);
    innerRect->sizeDelta = {-50, -50}; // 25 x 25 pixels at the green's centre
    Button* locked = MakeSelectable<Button>("Locked", root, {400, 0}, {100, 100}); // pixels 200..250 x 0..50
    locked->interactable = false;
    Step();
    PixelBuffer px;
    ASSERT_TRUE(Renderer::ReadPixels(px));
    ASSERT_EQ(px.width, W);

    // Points near an edge lie about two pixels to either side of it, so a small shift or a wrong
    // scale shows. Red ends at x 100, y 50: 98, 48 must be red and 102, 25 black. Row 0 is the
    // bottom of the picture.
    struct Probe {
        int x, y;
        glm::u8vec4 want;
        const char* what;
    } probes[] = {
        {50, 25, {255, 0, 0, 255}, "red centre"},
        {98, 48, {255, 0, 0, 255}, "red top-right corner inside"},
        {102, 25, {0, 0, 0, 255}, "right of red"},
        {50, 52, {0, 0, 0, 255}, "above red"},
        {265, 185, {0, 255, 0, 255}, "green inside, off the white centre"},
        {285, 205, {255, 255, 255, 255}, "inner white at the green's centre"},
        {312, 205, {0, 0, 0, 255}, "right of green"},
        {285, 232, {0, 0, 0, 255}, "above green"},
        {50, 110, {0, 0, 255, 255}, "filled half of the bar"},
        {150, 110, {0, 0, 0, 255}, "empty half of the bar"},
        {225, 25, {199, 199, 199, 255}, "locked button tinted grey at half alpha"},
    };
    // The expected colour depends on the label: one that starts with "locked" is compared with 99
    // grey instead of its table entry, so renaming that probe changes the check.
    for (const Probe& p : probes) {
        const glm::u8vec4 c = px.At(p.x, p.y);
        // The disabled tint (0.78 at alpha 0.5) over black gives about 99.
        const glm::u8vec4 want =
            std::string(p.what).rfind("locked", 0) == 0 ? glm::u8vec4{99, 99, 99, 255} : p.want;
        EXPECT_TRUE(Near(c, want, 6)) << p.what << " at " << p.x << "," << p.y << ": " << Show(c);
    }
}

} // namespace
