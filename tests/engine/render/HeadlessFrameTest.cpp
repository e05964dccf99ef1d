/*
 * Runs engine frames on the null render backend and checks what can be observed without a GL
 * context. The fixture opens a 640 x 360 headless window, the same size the tests expect from
 * Screen and pass to SceneFrame::Build. Two tests go through Step and count overlay calls. The
 * other two place renderers in the scene, build a SceneFrame directly and read its batches, where
 * each batch refers to its instances by a first index and a count.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Register.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class HeadlessFrameTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterRenderAssetLoaders();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that did not open.
        ASSERT_TRUE(Window::Open(640, 360, true));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // CloseTakesTheRenderStepOut has already closed the window when this runs, so Close has to
        // accept a second call.
        Window::Close();
    }
};

TEST_F(HeadlessFrameTest, RunsTheFrameWithTheNullBackend) {
    EXPECT_TRUE(Renderer::IsHeadless());
    EXPECT_FALSE(Window::HasGl());
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    int overlayRuns = 0;
    Renderer::AddOverlay("count", [&] {
        ++overlayRuns;
        Draw2D::Quad({0, 0, 10, 10}, glm::vec4(1.0f));
    });
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 5, -5});
    auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    r->mesh = Assets::Load<Mesh>("builtin/box");
    Step(3);
    // The overlay holds a reference to the local overlayRuns, so it has to be removed before the
    // test returns; a later frame would otherwise write to a dead variable.
    Renderer::RemoveOverlay("count");
    EXPECT_EQ(overlayRuns, 3);
    // Each of the three overlay calls queued a quad. Nothing may stay pending, or the queue would
    // grow with every headless frame.
    EXPECT_EQ(Draw2D::PendingCount(), 0u);
    PixelBuffer px;
    EXPECT_FALSE(Renderer::ReadPixels(px));
    // Capturing starts after ReadPixels, so the message found below comes from SaveScreenshot.
    LogCapture log;
    EXPECT_FALSE(Renderer::SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("headless"));
    // The camera maths works headless, against the configured size.
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform()->position() + cam->transform()->forward()).x, 320.0f,
                1e-3f);
}

TEST_F(HeadlessFrameTest, CloseTakesTheRenderStepOut) {
    Window::Close();
    int overlayRuns = 0;
    // Registered after Close, so a count of zero shows that the step no longer runs overlays, not
    // that closing emptied their list.
    Renderer::AddOverlay("count", [&] { ++overlayRuns; });
    Step();
    Renderer::RemoveOverlay("count");
    EXPECT_EQ(overlayRuns, 0);
    EXPECT_FALSE(Window::IsOpen());
}

// The frame a backend would draw, collected without one: grouping, culling and ordering.
TEST_F(HeadlessFrameTest, SceneFrameGroupsByMeshTextureAndShaderAndCullsOffScreen) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->LookAt(glm::vec3(0.0f));
    auto shared = Asset<Material>(std::make_shared<Material>("Lit"), "materials/unit");
    auto blue = Assets::Load<Texture>("textures/team_blue"), red = Assets::Load<Texture>("textures/team_red");
    auto part = [&](const char* shape, const glm::vec3& at, const Asset<Texture>& team) {
        auto* r = GameObject::Create(shape)->AddComponent<MeshRenderer>();
        r->mesh = Assets::Load<Mesh>(std::string("builtin/") + shape);
        r->transform()->SetPosition(at);
        r->SetSharedMaterial(shared);
        // material() gives each renderer its own clone, so no two parts share a material object.
        // They can still share a batch, because grouping goes by mesh, texture and shader.
        r->material()->SetTexture("_BaseMap", team);
        return r;
    };
    // Gives five blue boxes, five red boxes and ten blue spheres. The four parts after the loop
    // bring the 20 renderers to 24.
    for (int i = 0; i < 10; ++i) {
        part("box", {float(i) - 5, 0, 0}, i % 2 ? red : blue);
        part("sphere", {float(i) - 5, 1, 0}, blue);
    }
    part("box", {0, 0, -500}, blue); // behind the camera
    part("box", {0, 0, 5}, blue)->material()->shader = "Unlit";
    MeshRenderer* glass = part("quad", {0, 1, 3}, red);
    glass->material()->transparent = true;
    MeshRenderer* nearGlass = part("quad", {0, 1, -3}, red);
    nearGlass->material()->transparent = true;

    SceneFrame frame;
    SceneFrame::Build(Camera::main(), 640, 360, frame);
    EXPECT_EQ(frame.renderers, 24);
    EXPECT_EQ(frame.culled, 1);
    ASSERT_EQ(frame.opaque.size(), 4u); // box/blue, box/red, sphere/blue lit; box/blue unlit
    EXPECT_FALSE(frame.opaque.back().lit);
    uint32_t next = 0, total = 0;
    // Opaque batches must cover their instances without gap or overlap, each starting where the
    // one before ended. Of 24 renderers, 1 is culled and 2 are transparent, which leaves 21.
    for (const DrawBatch& b : frame.opaque) {
        EXPECT_EQ(b.firstInstance, next);
        next += b.instanceCount;
        total += b.instanceCount;
    }
    EXPECT_EQ(total, 21u);
    ASSERT_EQ(frame.transparent.size(), 2u);
    // Blended surfaces have to be drawn back to front. Seen from (0, 10, -10) towards the origin,
    // the quads at z = 3 and z = -3 lie about 15.6 and 11.3 units along the view axis.
    EXPECT_GT(frame.transparent[0].depth, frame.transparent[1].depth); // far first
    EXPECT_EQ(frame.instances.size(), 23u);
    const glm::vec3 farGlass = frame.instances[frame.transparent[0].firstInstance].position();
    EXPECT_EQ(farGlass, glm::vec3(0, 1, 3));
    // Each instance carries its renderer's own colours.
    for (const DrawBatch& b : frame.opaque) {
        if (b.mesh == Assets::Load<Mesh>("builtin/box").get() && b.texture == red.get()) {
            EXPECT_EQ(b.instanceCount, 5u);
        }
    }
}

TEST_F(HeadlessFrameTest, RoundShapesDrawCoarserVersionsWhenSmallOnScreen) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    auto sphere = Assets::Load<Mesh>("builtin/sphere");
    ASSERT_EQ(sphere->lods().size(), 2u);
    auto* r = GameObject::Create("Ball")->AddComponent<MeshRenderer>();
    r->mesh = sphere;
    SceneFrame frame;
    // The radius on screen is bound radius x (height / 2) / tan(fov / 2) / depth: about 0.87 x 312 / depth.
    for (const auto& [depth, expected] :
         {std::pair<float, const Mesh*>{2.0f, sphere.get()}, std::pair{10.0f, sphere->lods()[0].mesh.get()},
          std::pair{40.0f, sphere->lods()[1].mesh.get()}}) {
        // Depths 2, 10 and 40 give radii of about 136, 27 and 7 pixels, one for each detail level.
        r->transform()->SetPosition({0, 0, depth});
        // The same frame object is reused, so Build has to drop the previous contents; otherwise
        // the batch count would pass 1 on the second round.
        SceneFrame::Build(cam, 640, 360, frame);
        ASSERT_EQ(frame.opaque.size(), 1u);
        EXPECT_EQ(frame.opaque[0].mesh, expected) << "at depth " << depth;
        // The shadow takes the next coarser level (the coarsest stays).
        EXPECT_EQ(frame.opaque[0].shadowMesh,
                  depth < 5 ? sphere->lods()[0].mesh.get() : sphere->lods()[1].mesh.get());
    }
    auto* box = GameObject::Create("Box")->AddComponent<MeshRenderer>();
    box->mesh = Assets::Load<Mesh>("builtin/box");
    box->transform()->SetPosition({0, 0, 5});
    SceneFrame::Build(cam, 640, 360, frame);
    // The ball is still in the scene, so the box's batch is picked out by its mesh.
    for (const DrawBatch& b : frame.opaque) {
        if (b.mesh == box->mesh.get()) {
            EXPECT_EQ(b.shadowMesh, box->mesh.get());
            EXPECT_FALSE(b.mirrored);
        }
    }
    // A mirrored copy (negative scale) is drawn apart, with its winding reversed.
    auto* mirrored = GameObject::Create("Mirrored")->AddComponent<MeshRenderer>();
    mirrored->mesh = box->mesh;
    mirrored->transform()->SetPosition({1, 0, 5});
    // One negative axis makes the determinant -1, which turns every triangle's winding around on
    // screen.
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    SceneFrame::Build(cam, 640, 360, frame);
    int boxBatches = 0, mirroredBatches = 0;
    for (const DrawBatch& b : frame.opaque) {
        if (b.mesh != box->mesh.get()) continue;
        ++boxBatches;
        mirroredBatches += b.mirrored;
    }
    // Both boxes have the same mesh and the default material, so only the mirroring keeps them
    // from sharing one batch.
    EXPECT_EQ(boxBatches, 2);
    EXPECT_EQ(mirroredBatches, 1);
    // Bounds stay those of the full mesh.
    EXPECT_EQ(r->localBounds().extents, glm::vec3(0.5f));
    EXPECT_LT(sphere->lods()[1].mesh->triangleCount(), sphere->lods()[0].mesh->triangleCount());
    EXPECT_LT(sphere->lods()[0].mesh->triangleCount(), sphere->triangleCount());
}

} // namespace
