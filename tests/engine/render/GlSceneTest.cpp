/*
 * Renders small 3D scenes and checks the pixels read back, together with the frame statistics,
 * screenshots, mesh updates and window events. A scene test creates a camera and some parts
 * through the fixture, calls Frame, and looks up world points with PixelAt, which needs the camera
 * that the frame was drawn with. Many checks compare two points of one frame, or one point in two
 * frames, so they do not depend on exact shading values. Sun and ambient light come from the
 * shared RenderSettings, which tests change before the frame that should show the change.
 */
#include <filesystem>

#include <SDL2/SDL.h>
#include <unistd.h>

#include "RenderFixture.h"
#include "engine/log/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/time/Routine.h"

using namespace engine;
using rendertest::IsBlue;
using rendertest::IsNear;
using rendertest::IsRed;

namespace {

class GlSceneTest : public rendertest::GlRenderFixture {};

const glm::u8vec4 kBlack{0, 0, 0, 255};

TEST_F(GlSceneTest, TeamBoxesShowTheirColoursWhereTheCameraProjectsThem) {
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    MakePart("box", {-1.5f, 0.5f, 0}, "textures/team_blue");
    MakePart("box", {1.5f, 0.5f, 0}, "textures/team_red");
    const PixelBuffer px = Frame();
    const glm::u8vec4 left = PixelAt(px, *cam, {-1.5f, 0.5f, 0});
    const glm::u8vec4 right = PixelAt(px, *cam, {1.5f, 0.5f, 0});
    EXPECT_TRUE(IsBlue(left)) << left;
    EXPECT_TRUE(IsRed(right)) << right;
    // Between and around them is the background.
    EXPECT_TRUE(IsNear(PixelAt(px, *cam, {0, 0.5f, 0}), kBlack)) << PixelAt(px, *cam, {0, 0.5f, 0});
    // Rows count from the bottom, so this pixel is near the top left corner.
    EXPECT_TRUE(IsNear(px.At(2, H - 3), kBlack));
    // Counts the parts drawn, not the draw calls, which may combine several parts.
    EXPECT_EQ(Renderer::LastFrameStats().instances, 2);
}

TEST_F(GlSceneTest, LitFacesAreShadedByTheSun) {
    Camera* cam = MakeCamera({3, 4, -5}, {0, 0, 0});
    // At scale 2 the box reaches from -1 to 1, which puts the two points probed below on its top
    // and its front face.
    MakePart("box", {0, 0, 0}, "textures/white")->gameObject()->transform().SetLocalScale({2, 2, 2});
    RenderSettings::Get().sunDirection = glm::normalize(glm::vec3(0, -1, 0)); // straight down
    const PixelBuffer px = Frame();
    const glm::u8vec4 top = PixelAt(px, *cam, {0, 1, 0});
    const glm::u8vec4 side = PixelAt(px, *cam, {0, 0, -1});
    // The front face is at right angles to the sun and gets no direct light, while the top gets it
    // in full.
    EXPECT_GT(int(top.r), int(side.r) + 30) << top << " " << side;
    EXPECT_GT(side.r, 40); // ambient still lights faces away from the sun
}

TEST_F(GlSceneTest, ColorAddWhiteFlashesForOneFrameAndBack) {
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    MeshRenderer* part = MakePart("box", {0, 0.5f, 0}, "textures/team_blue");
    // The hit flash as the game does it: white within an update, cleared one frame later by a routine.
    struct Flash : Component {
        // Run uses this without a null check, so it must be set before hit becomes true.
        MeshRenderer* target = nullptr;
        bool hit = false;
        Routine Run() {
            target->material()->SetColor("_ColorAdd", {1, 1, 1, 1});
            // Suspends the routine so that one frame is drawn in white before the colour is
            // cleared.
            co_await NextFrame{};
            target->material()->SetColor("_ColorAdd", {0, 0, 0, 0});
        }
        void Update() override {
            // The white has to be in place before this same frame is drawn. Clearing hit
            // afterwards makes one request start one routine instead of one per frame.
            if (hit) StartRoutine(Run());
            hit = false;
        }
    };
    auto* flash = part->gameObject()->AddComponent<Flash>();
    flash->target = part;
    const glm::u8vec4 before = PixelAt(Frame(), *cam, {0, 0.5f, 0});
    ASSERT_TRUE(IsBlue(before)) << before;
    flash->hit = true;
    const glm::u8vec4 flashed = PixelAt(Frame(), *cam, {0, 0.5f, 0});
    // Adding 1 to each channel saturates it, so the result is pure white whatever the texture and
    // the light.
    EXPECT_TRUE(IsNear(flashed, {255, 255, 255, 255})) << flashed;
    const glm::u8vec4 after = PixelAt(Frame(), *cam, {0, 0.5f, 0});
    EXPECT_TRUE(IsNear(after, before)) << after << " vs " << before;
}

struct HiddenCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the list below capture nothing.
    void (*hide)(MeshRenderer&);
};
// Uses WithParamInterface because TestWithParam would bring in a second testing::Test base beside
// the fixture's.
class HiddenRendererTest : public GlSceneTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenRendererTest, DrawsNothing) {
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    // Clears bit 7, so the camera shows every layer but the one that the OtherLayer case moves the
    // box to.
    cam->cullingMask = ~(1 << 7);
    // The box gets a parent so that the InactiveParent case has something to switch off above it.
    GameObject* unit = GameObject::Create("Unit");
    MeshRenderer* part = MakePart("box", {0, 0.5f, 0}, "textures/team_red", &unit->transform());
    part->gameObject()->transform().SetLocalScale({2, 2, 2});
    // Shows that the box is visible at first; otherwise a scene that draws nothing at all would
    // pass.
    ASSERT_TRUE(IsRed(PixelAt(Frame(), *cam, {0, 0.5f, 0})));
    GetParam().hide(*part);
    const PixelBuffer px = Frame();
    int lit = 0;
    // Steps over whole RGBA pixels and leaves alpha out, because the black background has alpha
    // 255 as well.
    for (size_t i = 0; i < px.rgba.size(); i += 4)
        lit += px.rgba[i] > 8 || px.rgba[i + 1] > 8 || px.rgba[i + 2] > 8;
    EXPECT_EQ(lit, 0) << GetParam().name;
    EXPECT_EQ(Renderer::LastFrameStats().instances, 0);
}

// The last argument turns the names into test names, where GoogleTest accepts letters, digits and
// underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenRendererTest,
    ::testing::Values(HiddenCase{"DisabledRenderer", [](MeshRenderer& r) { r.SetEnabled(false); }},
                      HiddenCase{"InactiveObject", [](MeshRenderer& r) { r.gameObject()->SetActive(false); }},
                      HiddenCase{
                          "InactiveParent",
                          [](MeshRenderer& r) { r.transform()->parent()->gameObject()->SetActive(false); }},
                      HiddenCase{"OtherLayer", [](MeshRenderer& r) { r.gameObject()->layer = 7; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlSceneTest, MaterialWriteOnOneRendererLeavesTheOtherOnTheSameTemplate) {
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    // Both boxes start from this template, so red is what a box shows until it gets a texture of
    // its own.
    sharedMaterial->SetTexture("_BaseMap", Assets::Load<Texture>("textures/team_red"));
    MeshRenderer* a = MakePart("box", {-1.5f, 0.5f, 0});
    MakePart("box", {1.5f, 0.5f, 0});
    // Writing through material() must affect this renderer alone. If it reached the shared
    // template, the second box would turn blue too.
    a->material()->SetTexture("_BaseMap", Assets::Load<Texture>("textures/team_blue"));
    const PixelBuffer px = Frame();
    EXPECT_TRUE(IsBlue(PixelAt(px, *cam, {-1.5f, 0.5f, 0})));
    EXPECT_TRUE(IsRed(PixelAt(px, *cam, {1.5f, 0.5f, 0})));
}

TEST_F(GlSceneTest, BackFacesAreCulledFrontFacesDrawn) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer* quad = MakePart("quad", {0, 0, 0}, "textures/white"); // faces -Z: towards the camera
    // Unlit keeps the sun out of it, so a visible quad is exactly white.
    quad->material()->shader = "Unlit";
    EXPECT_TRUE(IsNear(PixelAt(Frame(), *cam, {0, 0, 0}), {255, 255, 255, 255}));
    // Half a turn shows the camera the back of the quad, which must vanish instead of being drawn.
    quad->transform()->SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(IsNear(PixelAt(Frame(), *cam, {0, 0, 0}), kBlack));
}

TEST_F(GlSceneTest, CastersDarkenReceiversOnTheGroundOnly) {
    Camera* cam = MakeCamera({0, 10, -4}, {0, 0, 2});
    RenderSettings::Get().sunDirection = glm::normalize(glm::vec3(0, -1, 1)); // shadows fall towards +z
    MeshRenderer* ground = MakePart("plane", {0, 0, 0}, "textures/white");
    // Keeps the ground from casting, so the darkening measured below comes from the box.
    ground->castShadows = false;
    MakePart("box", {0, 1.5f, 0}, "textures/team_red");     // floating: its shadow lies 1..2 units ahead in z
    // With the sun at 45 degrees a point at height h lands h further along z. The box spans y 1..2
    // and z -0.5..0.5, so its shadow covers z 0.5..2.5 and includes 2.2, while x = 3 is clear of
    // it.
    const glm::vec3 shadowed(0, 0, 2.2f), open(3, 0, 2.2f); // seen past the box, inside its shadow
    PixelBuffer px = Frame();
    const glm::u8vec4 dark = PixelAt(px, *cam, shadowed), light = PixelAt(px, *cam, open);
    EXPECT_LT(int(dark.r), int(light.r) - 30) << dark << " vs " << light;
    // The box still casts, but a ground that takes no shadows must look the same at both points.
    ground->receiveShadows = false;
    px = Frame();
    EXPECT_TRUE(IsNear(PixelAt(px, *cam, shadowed), PixelAt(px, *cam, open), 2));
}

// A caster out of view still shadows the ground in view (no shadow popping at the screen's edge), and is
// not drawn itself.
TEST_F(GlSceneTest, ACasterOutOfViewStillShadowsTheGroundInView) {
    Camera* cam = MakeCamera({0, 10, -4}, {0, 0, 2});
    RenderSettings::Get().sunDirection = glm::normalize(glm::vec3(0, -1, 1)); // shadows fall towards +z
    MakePart("plane", {0, 0, 0}, "textures/white")->castShadows = false;
    MeshRenderer* caster = MakePart("box", {0, 6, -8}, "textures/team_red"); // below and behind the view
    caster->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    const glm::vec3 shadowed(0, 0, -2), open(3, 0, -2); // the box's centre lands at z = -2
    const glm::vec3 onScreen = cam->WorldToScreenPoint(caster->transform()->position());
    // Either condition is enough: 100 pixels below the lower edge leaves room for the size of the
    // box, and a negative z means behind the camera.
    ASSERT_TRUE(onScreen.y < -100.0f || onScreen.z < 0.0f) << "the caster is out of view, below the screen";
    const PixelBuffer px = Frame();
    const glm::u8vec4 dark = PixelAt(px, *cam, shadowed), light = PixelAt(px, *cam, open);
    EXPECT_LT(int(dark.r), int(light.r) - 30) << dark << " vs " << light;
    // Two renderers are active, but a part that contributes nothing except its shadow must not
    // count as an instance.
    EXPECT_EQ(Renderer::LastFrameStats().instances, 1) << "only the ground is drawn";
    // Moved far to the side, neither it nor its shadow is in view: it costs nothing.
    caster->transform()->SetPosition({40, 6, -8});
    const PixelBuffer far = Frame();
    // The shadow moved to x = 40 along with the box, so the spot it used to darken matches the
    // open ground again.
    EXPECT_TRUE(IsNear(PixelAt(far, *cam, shadowed), PixelAt(far, *cam, open), 2));
}

// Every kind of caster flattens onto the ground the same way: one the mesh draws as it is, a mirrored one
// (its winding reversed), a round one whose shadow is a coarser version, an unlit one and a turned one.
struct CasterCase {
    const char* name;
    const char* shape;
    // Runs after the caster is placed. It may change scale, rotation or material, but the centre
    // must stay at height 2.5, because the probed points are worked out from it.
    void (*pose)(MeshRenderer&);
};
// Combines the fixture with parameters in the same way as HiddenRendererTest.
class ShadowCasterTest : public GlSceneTest, public ::testing::WithParamInterface<CasterCase> {};

TEST_P(ShadowCasterTest, DarkensTheGroundWhereTheSunFlattensIt) {
    Camera* cam = MakeCamera({0, 10, -4}, {0, 0, 2});
    RenderSettings::Get().sunDirection = glm::normalize(glm::vec3(0, -1, 1)); // shadows fall towards +z
    MakePart("plane", {0, 0, 0}, "textures/white")->castShadows = false;
    MeshRenderer* caster = MakePart(GetParam().shape, {0, 2.5f, 0}, "textures/team_red");
    GetParam().pose(*caster);
    // The caster's centre lands 2.5 ahead in z; the same spot 3 to the side stays lit, and so does the
    // spot straight under the caster, which the sun passes by.
    const PixelBuffer px = Frame();
    // The view to the dark spot barely clears the caster: at height 3 it passes z = 0.55, and a
    // unit box ends at 0.5. Moving the camera or the caster can hide the spot behind the caster.
    const glm::u8vec4 dark = PixelAt(px, *cam, {0, 0, 2.5f}), open = PixelAt(px, *cam, {3, 0, 2.5f});
    const glm::u8vec4 under = PixelAt(px, *cam, {0, 0, 0});
    EXPECT_LT(int(dark.r), int(open.r) - 30) << GetParam().name << ": " << dark << " vs " << open;
    // Tells a shadow cast along the sun's direction from one that simply drops straight down.
    EXPECT_TRUE(IsNear(under, open, 2)) << GetParam().name << ": " << under << " vs " << open;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShadowCasterTest,
                         ::testing::Values(CasterCase{"Box", "box", [](MeshRenderer&) {}},
                                           CasterCase{"MirroredBox", "box",
                                                      [](MeshRenderer& r) {
                                                          // A negative scale on one axis reverses the winding,
                                                          // so culling that ignores it would pick the wrong
                                                          // faces for the shadow.
                                                          r.transform()->SetLocalScale({-1, 1, 1});
                                                      }},
                                           CasterCase{"Sphere", "sphere", [](MeshRenderer&) {}},
                                           CasterCase{"UnlitCapsule", "capsule",
                                                      [](MeshRenderer& r) {
                                                          // The sun does not shade an unlit material, yet the
                                                          // part must still cast a shadow.
                                                          r.material()->shader = "Unlit";
                                                          r.transform()->SetLocalScale({1, 0.5f, 1});
                                                      }},
                                           CasterCase{"TurnedCylinder", "cylinder",
                                                      [](MeshRenderer& r) {
                                                          // Turned about two axes, so a shadow that ignores
                                                          // the rotation of the part would have another shape.
                                                          r.transform()->SetEulerAngles({0, 30, 90});
                                                          r.transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lit and unlit materials draw with their own programs in one frame: the unlit part keeps its colour
// exactly, the lit one beside it is shaded by the sun.
TEST_F(GlSceneTest, LitAndUnlitPartsInOneFrameKeepTheirOwnLook) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    RenderSettings::Get().sunDirection = glm::normalize(glm::vec3(0, -1, 0)); // grazing the quads
    MeshRenderer* unlit = MakePart("quad", {-0.8f, 0, 0}, "textures/white");
    unlit->material()->shader = "Unlit";
    // The expected bytes follow directly: 0.2 x 255 = 51, 0.6 x 255 = 153 and 1 x 255 = 255.
    unlit->material()->SetColor("_Color", {0.2f, 0.6f, 1.0f, 1});
    MakePart("quad", {0.8f, 0, 0}, "textures/white");
    const PixelBuffer px = Frame();
    const glm::u8vec4 plain = PixelAt(px, *cam, {-0.8f, 0, 0}), shaded = PixelAt(px, *cam, {0.8f, 0, 0});
    EXPECT_TRUE(IsNear(plain, {51, 153, 255, 255}, 1)) << plain;
    const RenderSettings& s = RenderSettings::Get();
    const glm::vec3 ambient = (s.ambientSky + s.ambientGround) * 0.5f; // a face looking sideways
    // The sun runs along the face and adds nothing, so the white texture shows the ambient colour
    // itself.
    EXPECT_TRUE(IsNear(shaded, ToBytes(glm::vec4(ambient, 1.0f)), 2)) << shaded;
}

TEST_F(GlSceneTest, SkyGradientRunsFromHorizonToTop) {
    // The camera looks level, which puts the horizon on the middle row of the frame.
    MakeCamera({0, 1, 0}, {0, 1, 10}, CameraClearFlags::Sky)->fieldOfView = 90.0f;
    const PixelBuffer px = Frame();
    const glm::u8vec4 top = px.At(W / 2, H - 2), horizon = px.At(W / 2, H / 2);
    const RenderSettings& s = RenderSettings::Get();
    // The tolerance is wide because the sampled pixel lies slightly above the horizon, where the
    // gradient has already begun.
    EXPECT_TRUE(IsNear(horizon, ToBytes(s.skyHorizon), 12)) << horizon;
    EXPECT_GT(int(horizon.r), int(top.r) + 20) << horizon << " " << top; // the top is a deeper blue
    EXPECT_GE(top.b, top.r);
}

TEST_F(GlSceneTest, TransparentMaterialsBlendOverOpaqueOnes) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    // Lies one unit behind the front quad as seen from the camera at z = -5.
    MeshRenderer* back = MakePart("quad", {0, 0, 1}, "textures/white");
    back->material()->shader = "Unlit";
    back->material()->SetColor("_Color", {0, 0, 1, 1});
    MeshRenderer* front = MakePart("quad", {0, 0, 0}, "textures/white");
    front->material()->shader = "Unlit";
    front->material()->transparent = true;
    front->material()->SetColor("_Color", {1, 0, 0, 0.5f});
    const glm::u8vec4 c = PixelAt(Frame(), *cam, {0, 0, 0});
    // Alpha 0.5 keeps half of the red and lets half of the blue through, about 127.5 each.
    EXPECT_TRUE(IsNear(c, {128, 0, 127, 255}, 4)) << c;
}

TEST_F(GlSceneTest, ALightComponentOverridesTheSettings) {
    // The small z offset keeps the view from being exactly vertical, where it would be parallel to
    // the up axis and leave the camera's sideways direction undefined.
    Camera* cam = MakeCamera({0, 5, -0.01f}, {0, 0, 0});
    MakePart("plane", {0, 0, 0}, "textures/white")->castShadows = false;
    // Taken before a Light exists, so this frame is lit by the sun from the settings.
    const glm::u8vec4 sunny = PixelAt(Frame(), *cam, {0, 0, 0});
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    // A light shines along its forward direction, so this one reaches the ground from below and
    // adds nothing to its upper side.
    light->transform()->SetForward({0, 1, 0}); // shining upwards: the ground gets only ambient
    const glm::u8vec4 dark = PixelAt(Frame(), *cam, {0, 0, 0});
    EXPECT_LT(int(dark.r), int(sunny.r) - 40) << dark << " " << sunny;
}

TEST_F(GlSceneTest, HundredsOfPartsShareAFewInstancedDraws) {
    MakeCamera({0, 30, -30}, {0, 0, 0});
    // The box appears twice, so the six parts of a unit use five different meshes.
    const char* shapes[] = {"box", "sphere", "capsule", "cylinder", "cone", "box"};
    for (int unit = 0; unit < 300; ++unit) {
        GameObject* root = GameObject::Create("Unit");
        // Lays the units out in 20 columns and 15 rows: x runs from -10 to 9 and z from -7 to 7.
        // Unit 45 stands at x = -5, z = -5.
        root->transform().SetPosition({float(unit % 20) - 10.0f, 0, float(unit / 20) - 7.0f});
        for (int p = 0; p < 6; ++p)
            MakePart(shapes[p], root->transform().position() + glm::vec3(0, 0.3f * float(p), 0),
                     unit % 2 ? "textures/team_red" : "textures/team_blue", &root->transform());
    }
    Frame();
    const RenderStats& stats = Renderer::LastFrameStats();
    // 300 units of 6 parts. The exact number also shows that the camera has all of them in view.
    EXPECT_EQ(stats.instances, 1800);
    // Five meshes in two colours make 10 draws, and the shadows at most double that to 20. One
    // draw per part would need 1800.
    EXPECT_LE(stats.drawCalls, 2 * 5 * 2); // (mesh x team) draws, and as many shadow draws
}

TEST_F(GlSceneTest, ScreenshotWritesTheLastFrameAsPng) {
    Camera* cam = MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    MakePart("box", {0, 0.5f, 0}, "textures/team_blue");
    PixelBuffer px = Frame();
    // The process id keeps test processes running side by side from overwriting each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lb-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(Renderer::SaveScreenshot(file));
    std::string error;
    auto shot = Texture::LoadImageFile(file, error);
    // Deleted before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_NE(shot, nullptr) << error;
    ASSERT_EQ(shot->width(), W);
    ASSERT_EQ(shot->height(), H);
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0.5f, 0}, float(W), float(H));
    const int x = int(centre.x), y = int(centre.y);
    // PNG is lossless, so the colours must match exactly. Matching at the same x and y also shows
    // that the image is not upside down, since PNG stores the top row first.
    EXPECT_EQ(shot->GetPixel(x, y), px.At(x, y));
    EXPECT_TRUE(IsBlue(shot->GetPixel(x, y)));
    EXPECT_EQ(shot->GetPixel(1, 1), px.At(1, 1));
    // Must exist before the failing call, so that the error it logs is captured and can be
    // counted.
    LogCapture log;
    EXPECT_FALSE(Renderer::SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(GlSceneTest, MeshEditsReachTheGpu) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(1.0f));
    MeshRenderer* r = MakePart("quad", {0, 0, 0}, "textures/white");
    // The asset shares ownership with the local pointer, so the edit below changes the very mesh
    // that the renderer draws.
    r->mesh = Asset<Mesh>(mesh, "");
    r->material()->shader = "Unlit";
    // Outside a quad of size 1, which ends at 0.5, and inside one of size 4, which ends at 2.
    const glm::vec3 probe(1.5f, 0.5f, 0);
    EXPECT_TRUE(IsNear(PixelAt(Frame(), *cam, probe), kBlack));
    // The assignment below replaces the contents of the same Mesh object. The version must rise
    // above this value and not be copied from the temporary, because the next frame has to show
    // the new shape.
    const uint64_t version = mesh->gpuVersion();
    *mesh = Mesh::Quad(4.0f);
    EXPECT_GT(mesh->gpuVersion(), version);
    EXPECT_TRUE(IsNear(PixelAt(Frame(), *cam, probe), {255, 255, 255, 255}));
}

TEST_F(GlSceneTest, WindowPassesEventsOnAndQuitsOnRequest) {
    std::vector<uint32_t> seen;
    // The handler captures seen by reference, so it has to be removed before the test ends; an
    // event arriving later would write to a destroyed vector.
    Window::SetEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    Window::PumpEvents();
    // Searches the list instead of expecting a single entry, since the window may deliver events
    // of its own in the same pump.
    EXPECT_NE(std::find(seen.begin(), seen.end(), uint32_t(SDL_USEREVENT)), seen.end());
    // An ordinary event must not end the program; only after the SDL_QUIT below is the answer
    // expected to change.
    EXPECT_FALSE(Window::ShouldQuit());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Window::PumpEvents();
    EXPECT_TRUE(Window::ShouldQuit());
    Window::SetEventHandler(nullptr);
    EXPECT_EQ(Screen::width(), W);
    EXPECT_EQ(Screen::height(), H);
    // Window coordinates start at the top left and grow downwards, screen coordinates start at the
    // bottom left and grow upwards, so y is flipped.
    EXPECT_EQ(Window::WindowToScreen(0, 0), glm::vec2(0, H));
}

TEST_F(GlSceneTest, TexturedMeshesMapTheirUvs) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    auto texture = std::make_shared<Texture>();
    texture->SetPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}); // left red, right green
    // The points probed below have u = 0.25 and u = 0.75, the centres of the two texels. Point
    // filtering keeps the colours pure even if the sampled pixel lies slightly off centre.
    texture->SetFilterMode(FilterMode::Point);
    MeshRenderer* quad = MakePart("quad", {0, 0, 0});
    quad->material()->shader = "Unlit";
    quad->material()->SetTexture("_BaseMap", texture);
    const PixelBuffer px = Frame();
    // The quad faces -Z towards the camera: +X (u = 1) is on the right of the screen.
    EXPECT_TRUE(IsNear(PixelAt(px, *cam, {-0.25f, 0, 0}), {255, 0, 0, 255}))
        << PixelAt(px, *cam, {-0.25f, 0, 0});
    EXPECT_TRUE(IsNear(PixelAt(px, *cam, {0.25f, 0, 0}), {0, 255, 0, 255}))
        << PixelAt(px, *cam, {0.25f, 0, 0});
}

TEST_F(GlSceneTest, SmoothAndFlatMeshesLightAlikeWhereTheyAgree) {
    Camera* cam = MakeCamera({0, 0, -4}, {0, 0, 0});
    RenderSettings& light = RenderSettings::Get();
    // The quads face -Z, so the cosine between their normal and the sun is 1 / 1.118 = 0.89: well
    // lit, but not head on.
    light.sunDirection = glm::normalize(glm::vec3(0.3f, -0.4f, 1.0f));
    light.sunIntensity = 0.5f; // nothing saturates
    // With equal sky and ground colours the ambient part is the same for every normal, so a
    // difference between the quads has to come from the sun.
    light.ambientSky = light.ambientGround = glm::vec3(0.2f);
    const char* quad = R"({"vertices": [[-0.5,-0.5,0],[-0.5,0.5,0],[0.5,0.5,0],[0.5,-0.5,0]],
                           "triangles": [0,1,2, 0,2,3], "smooth": %s})";
    char flatJson[256], smoothJson[256];
    // snprintf cuts the text off instead of overrunning the buffer, so a quad description that
    // outgrows 256 characters would show up as a parse error.
    std::snprintf(flatJson, sizeof flatJson, quad, "false");
    std::snprintf(smoothJson, sizeof smoothJson, quad, "true");
    std::string error;
    auto flat = Mesh::ParseJson(flatJson, "flat", error);
    auto smooth = Mesh::ParseJson(smoothJson, "smooth", error);
    // Checked before the meshes are used: ParseJson gives an empty pointer on failure and puts the
    // reason in error.
    ASSERT_TRUE(flat && smooth) << error;
    ASSERT_TRUE(smooth->smoothShading());
    MeshRenderer* a = MakePart("quad", {-0.7f, 0, 0}, "textures/white");
    a->mesh = Asset<Mesh>(flat, "");
    MeshRenderer* b = MakePart("quad", {0.7f, 0, 0}, "textures/white");
    b->mesh = Asset<Mesh>(smooth, "");
    b->transform()->SetLocalScale({1, 1, -1}); // mirrored: the normal must still face the camera
    // The scale turns the normal (0, 0, -1) into (0, 0, 1) and the half turn brings it back, so
    // both quads end up facing the camera.
    b->transform()->SetEulerAngles({0, 180, 0});
    const PixelBuffer px = Frame();
    const glm::u8vec4 fa = PixelAt(px, *cam, {-0.7f, 0, 0}), fb = PixelAt(px, *cam, {0.7f, 0, 0});
    EXPECT_TRUE(IsNear(fa, fb, 2)) << fa << " vs " << fb;
    EXPECT_GT(fa.r, 150); // facing the sun, not only ambient
    // Below saturation, where two different light levels would both be cut to 255 and look equal.
    EXPECT_LT(fa.r, 240);
}

TEST_F(GlSceneTest, FrameFollowsTheWindowSize) {
    MakeCamera({0, 4, -6}, {0, 0.5f, 0});
    // Gets the window through the current GL context, so the test can resize it from outside the
    // Window class.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 200, 100);
    // The new size arrives as an event, so it has to be pumped before the next frame is drawn.
    Window::PumpEvents();
    const PixelBuffer px = Frame();
    EXPECT_EQ(Window::width(), 200);
    // Screen counts drawable pixels, which can outnumber window units on a high-density display;
    // hence no fixed number here.
    EXPECT_EQ(Screen::width(), Window::drawableWidth());
    EXPECT_EQ(px.width, Screen::width());
    EXPECT_EQ(px.height, Screen::height());
    // Compares the shapes by cross-multiplying, which avoids integer division: a 400 x 200
    // drawable gives 40000 on both sides.
    EXPECT_EQ(px.width * 100, px.height * 200); // drawable pixels keep the window's shape
}

} // namespace
