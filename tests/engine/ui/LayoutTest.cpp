/*
 * Checks how widget rectangles are worked out, from the canvas scale factor down to pixels on the
 * screen. The first test calls the scale formula directly. The others build small widget trees on
 * the fixture's headless screen, or load them from JSON templates, and compare ScreenRectPixels
 * with numbers worked out by hand. Rectangles are measured from the bottom-left corner with y
 * going up, and canvases from MakeCanvas start at scale 1, so there canvas units and pixels agree
 * until a test resizes the screen.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/reflect/Template.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UiFixture {};

// Each component is checked on its own, so a failure tells which one is off, while the message
// prints both rectangles in full through the stream operator in UiFixture.h.
void ExpectRect(const ScreenRect& got, const ScreenRect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << got << " want " << want;
    EXPECT_NEAR(got.y, want.y, tolerance) << got << " want " << want;
    EXPECT_NEAR(got.width, want.width, tolerance) << got << " want " << want;
    EXPECT_NEAR(got.height, want.height, tolerance) << got << " want " << want;
}

// The blend is made on the logarithms of the two ratios, so it is (w/refW)^(1-match) *
// (h/refH)^match. For 1920x720 the ratios are 1.5 and 1, and half way gives sqrt(1.5), about
// 1.225, where a plain average would give 1.25.
TEST(CanvasScale, ScaleWithScreenSizeBlendsWidthAndHeightLogarithmically) {
    struct Case {
        glm::vec2 screen;
        float match;
        float want;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.0f, 0.5f},
        {{1920, 720}, 0.0f, 1.5f},                    // width only
        {{1920, 720}, 1.0f, 1.0f},                    // height only
        {{1920, 720}, 0.5f, std::sqrt(1.5f)},         // geometric mean of 1.5 and 1
        {{1280, 1440}, 0.25f, std::pow(2.0f, 0.25f)}, // a quarter of the way to the height's 2
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(CanvasScaleMode::ScaleWithScreenSize, {1280, 720}, c.match, 1.0f,
                                           c.screen),
                    c.want, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // Constant pixel size hands back the 1.5 passed in; the 640x360 screen, half the reference,
    // has no say.
    EXPECT_EQ(Canvas::ScaleFactorFor(CanvasScaleMode::ConstantPixelSize, {1280, 720}, 0.5f, 1.5f, {640, 360}),
              1.5f);
}

// The same widgets at two screen sizes: corner-anchored ones keep their distance to their corner (in
// canvas units), stretched ones follow the screen.
TEST_F(LayoutTest, AnchoredLayoutFollowsTheScreenAtTwoSizes) {
    Canvas* canvas = MakeCanvas();
    auto* topRight = GameObject::Create("TopRight", canvas->transform())->AddComponent<RectTransform>();
    // Anchors and pivot all sit in the top-right corner, so the offset is measured between the two
    // corners. The right edge is 20 units in and the left edge 20 + 200 = 220 units in; the bottom
    // edge is 10 + 80 = 90 units down.
    topRight->anchorMin = topRight->anchorMax = topRight->pivot = glm::vec2(1.0f);
    topRight->anchoredPosition = {-20, -10};
    topRight->sizeDelta = {200, 80};
    auto* bar = GameObject::Create("Bar", canvas->transform())->AddComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0.2f};
    // On a stretched axis sizeDelta is added to the anchored span, so -40 leaves the bar 20 units
    // short at each side. On y the delta is 0 and the height is exactly a fifth of the screen.
    bar->sizeDelta = {-40, 0};
    auto* centred = GameObject::Create("Centred", canvas->transform())->AddComponent<RectTransform>();
    centred->anchoredPosition = {0, 50};
    centred->sizeDelta = {300, 100};

    struct Size {
        int w, h;
        // Zero marks the size whose factor is worked out in the loop: 640x480 has ratios 0.5 and
        // 0.667, whose geometric mean is about 0.577.
        float factor;
    } sizes[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {640, 480, 0.0f}};
    for (const Size& size : sizes) {
        SetScreen(size.w, size.h);
        Step();
        const float s = size.factor > 0 ? size.factor : std::sqrt((640.0f / 1280.0f) * (480.0f / 720.0f));
        ASSERT_NEAR(canvas->scaleFactor(), s, 1e-5f);
        const float W = float(size.w), H = float(size.h);
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        ExpectRect(topRight->ScreenRectPixels(), {W - 220 * s, H - 90 * s, 200 * s, 80 * s});
        ExpectRect(bar->ScreenRectPixels(), {20 * s, 0, W - 40 * s, 0.2f * H});
        ExpectRect(centred->ScreenRectPixels(), {W / 2 - 150 * s, H / 2 + 50 * s - 50 * s, 300 * s, 100 * s});
        // RectSize is in canvas units: at 1920 pixels and scale 1.5 the canvas is 1280 units wide
        // and the bar 1240.
        EXPECT_NEAR(bar->RectSize().x, W / s - 40, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildrenLayInsideTheirParentAndTheObjectScaleGrowsAboutThePivot) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas->gameObject(), {100, 100}, {400, 200});
    auto* child = GameObject::Create("Child", &panel->transform())->AddComponent<RectTransform>();
    // The anchors span the left half of the 400x200 panel, which is 200x200. The deltas bring that
    // down to 180x160, and the zero pivot puts the corner at 100 + 10, 100 + 20.
    child->anchorMin = {0, 0};
    child->anchorMax = {0.5f, 1};
    child->pivot = {0, 0};
    child->anchoredPosition = {10, 20};
    child->sizeDelta = {-20, -40};
    ExpectRect(child->ScreenRectPixels(), {110, 120, 180, 160});

    // The panel's pivot is its bottom-left corner: scaling keeps that corner and doubles the rest.
    panel->transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRectPixels(), {100, 100, 800, 400});
    // The parent's scale also doubles the child's offset from the panel's corner: 10, 20 becomes
    // 20, 40, and 180x160 becomes 360x320.
    ExpectRect(child->ScreenRectPixels(), {120, 140, 360, 320});
    // A centred pivot grows the widget evenly about its centre.
    panel->transform().SetLocalScale({1, 1, 1});
    auto* button =
        MakeRect("Button", canvas->gameObject(), {600, 300}, {100, 50})->GetComponent<RectTransform>();
    button->pivot = {0.5f, 0.5f};
    // MakeRect placed the corner at 600, 300. With the pivot now in the middle, the same rectangle
    // needs the position of its centre, and growing 100x50 by 1.2 then moves the corner back by 10
    // and 5.
    button->anchoredPosition = {650, 325};
    button->transform()->SetLocalScale({1.2f, 1.2f, 1});
    ExpectRect(button->ScreenRectPixels(), {590, 295, 120, 60});
}

TEST_F(LayoutTest, ObjectsWithoutARectFillTheirParentAndSetNativeSizeTakesTheSpriteSize) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas->gameObject(), {40, 60}, {300, 100});
    GameObject* plain = GameObject::Create("Plain", &panel->transform());
    // The object has no RectTransform of its own, so the node computed for it takes over the
    // panel's rectangle.
    ExpectRect(ComputeUiNode(*plain).ScreenRectPixels(), {40, 60, 300, 100});

    Image* image = MakeImage("Icon", panel, {0, 0}, {10, 10});
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>(64, 32), "icon");
    image->SetSprite(sprite, "sprites/icon");
    image->SetNativeSize();
    EXPECT_EQ(image->gameObject()->GetComponent<RectTransform>()->sizeDelta, glm::vec2(64, 32));
    // Stretched along x: the native width is reached through the anchored span.
    auto* rt = image->gameObject()->GetComponent<RectTransform>();
    // The parent is 300 wide and the anchors now span all of it, so a width of 64 needs a delta of
    // 64 - 300 = -236.
    rt->anchorMax = {1, 0};
    image->SetNativeSize();
    EXPECT_NEAR(rt->RectSize().x, 64, 1e-4f);
    EXPECT_NEAR(rt->sizeDelta.x, 64 - 300, 1e-4f);
}

TEST_F(LayoutTest, CanvasesLoadFromTemplatesWithReferencesIntoTheTree) {
    const Json description = Json::parse(R"({
        "name": "Canvas",
        "components": [{"type": "Canvas", "referenceResolution": [640, 360], "matchWidthOrHeight": 1}],
        "children": [
          {"name": "btnPlay",
           "components": [
             {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-10, 10], "sizeDelta": [100, 40]},
             {"type": "Image", "color": [0, 1, 0, 1], "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 3},
             {"type": "Button", "interactable": false, "targetGraphic": {"ref": "btnPlay"}}]},
          {"name": "Group", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}]},
          {"name": "tgMusic",
           "components": [{"type": "Toggle", "isOn": true, "group": {"ref": "Group"}}]}
        ]})");
    std::string error;
    GameObject* root = InstantiateJson(description, "test-canvas", nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* canvas = root->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f); // 720 / 360
    GameObject* play = root->transform().Find("btnPlay")->gameObject();
    auto* button = play->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    // The reference names an object, and the field's type picks the component on it, here the
    // Image beside the button.
    EXPECT_EQ(button->targetGraphic.get(), play->GetComponent<Image>());
    EXPECT_EQ(play->GetComponent<Image>()->fillAmount(), 1.0f); // clamped on load
    // Scale 2 turns the 10 unit margins into 20 pixels and the 100x40 size into 200x80, so the
    // left edge is at 1280 - 20 - 200.
    ExpectRect(play->GetComponent<RectTransform>()->ScreenRectPixels(), {1280 - 220, 20, 200, 80});
    auto* toggle = root->transform().Find("tgMusic")->gameObject()->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    ASSERT_NE(toggle->group(), nullptr);
    // The toggle was on in the template and is listed by the group it refers to, so loading leaves
    // the two in agreement.
    EXPECT_EQ(toggle->group()->ActiveToggles(), std::vector<Toggle*>{toggle});
}

TEST_F(LayoutTest, BadWidgetFieldsInATemplateNameTheFileAndField) {
    const Json description = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Img", "components": [{"type": "Image", "fillMethod": "Sideways"}]}]})");
    std::string error;
    // One unknown enum name fails the whole load: no root comes back, and the error carries the
    // source name passed in as well as the field.
    EXPECT_EQ(InstantiateJson(description, "ui/bad.json", nullptr, &error), nullptr);
    EXPECT_NE(error.find("ui/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
}

} // namespace
