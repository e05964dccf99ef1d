/*
 * Checks how a Camera converts between screen points, rays and world points, and how the main
 * camera and the drawn layers are chosen. Cameras are real components on objects in the fixture's
 * world. Screen points have their origin at the bottom left, and z holds the depth along the view
 * direction.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineFixture {
protected:
    static constexpr float W = 1280.0f, H = 720.0f;
    Camera* MakeCamera(const glm::vec3& position, const glm::vec3& lookAt, const char* name = "Camera") {
        auto* cam = GameObject::Create(name)->AddComponent<Camera>();
        cam->transform()->SetPosition(position);
        cam->transform()->LookAt(lookAt);
        return cam;
    }
};

TEST_F(CameraTest, RayThroughTheScreenCentreHitsTheGroundAtTheLookPoint) {
    Camera* cam = MakeCamera({3, 10, -12}, {3, 0, 4});
    const Ray ray = cam->ScreenPointToRay(glm::vec2(W / 2, H / 2), W, H);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(3, 10, -12)), 0.0f, 1e-5f);
    // Solves origin.y + t * direction.y = 0 for the ground plane. It needs a ray that is not
    // level; here the camera looks down from height 10.
    const float t = -ray.origin.y / ray.direction.y;
    const glm::vec3 hit = ray.GetPoint(t);
    EXPECT_NEAR(hit.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.z, 4.0f, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenInvertsTheRay) {
    Camera* cam = MakeCamera({0, 12, -10}, {0, 0, 2});
    cam->fieldOfView = 50.0f;
    // The camera looks 45 degrees down and half its view is 25 degrees, so even rays at the top
    // edge drop and meet the ground.
    for (const glm::vec2 screen :
         {glm::vec2(W / 2, H / 2), glm::vec2(100, 80), glm::vec2(1200, 650), glm::vec2(0, 0)}) {
        const Ray ray = cam->ScreenPointToRay(screen, W, H);
        const glm::vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
        const glm::vec3 back = cam->WorldToScreenPoint(ground, W, H);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        // z is the depth along the camera's forward.
        EXPECT_NEAR(back.z, glm::dot(ground - cam->transform()->position(), cam->transform()->forward()),
                    1e-3f);
        // The depth kept in back.z is what makes the way back to one world point possible.
        const glm::vec3 again = cam->ScreenToWorldPoint(back, W, H);
        EXPECT_NEAR(glm::distance(again, ground), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedConvention) {
    // Looking along +Z from the origin: +X is to the right, +Y is up, origin bottom-left.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 10}, W, H);
    const glm::vec3 right = cam->WorldToScreenPoint({2, 0, 10}, W, H);
    const glm::vec3 up = cam->WorldToScreenPoint({0, 2, 10}, W, H);
    EXPECT_NEAR(centre.x, W / 2, 1e-3f);
    EXPECT_NEAR(centre.y, H / 2, 1e-3f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 1e-3f);
    EXPECT_GT(up.y, centre.y);
    // Vertical field of view: a point at the top edge of a 60 degree view.
    const glm::vec3 top = cam->WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 10}, W, H);
    // Half of 60 degrees is 30, so at depth 10 the edge lies 10 * tan(30) above the centre. The
    // test sets no angle, so it relies on 60 being the default.
    EXPECT_NEAR(top.y, H, 1e-2f);
}

TEST_F(CameraTest, ScreenSizeOverloadsUseTheScreen) {
    Screen::SetHeadlessSize(800, 600);
    Camera* cam = MakeCamera({0, 5, -5}, {0, 0, 0});
    const glm::vec3 p = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 400.0f, 1e-3f);
    EXPECT_NEAR(p.y, 300.0f, 1e-3f);
    const Ray ray = cam->ScreenPointToRay(glm::vec3(400, 300, 0));
    // From (0, 5, -5) to the origin the direction is (0, -1, 1) / sqrt(2).
    EXPECT_NEAR(ray.direction.y, -std::sqrt(0.5f), 1e-5f);
    // The screen size is static, so the usual size is put back for later tests.
    Screen::SetHeadlessSize(1280, 720);
}

TEST_F(CameraTest, MainIsTheFirstTaggedEnabledCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({0, 1, 0}, {0, 0, 1}, "A");
    Camera* b = MakeCamera({0, 1, 0}, {0, 0, 1}, "B");
    EXPECT_EQ(Camera::main(), a);
    b->isMain = true;
    EXPECT_EQ(Camera::main(), b);
    // A disabled camera is passed over even while it is tagged, and so is one whose object is
    // inactive. The tag survives, so b is chosen again once enabled.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera({0, 1, 0}, {0, 0, 1});
    EXPECT_TRUE(cam->Draws(0));
    EXPECT_TRUE(cam->Draws(31));
    // One bit per layer: 1 << 5 leaves layer 5 alone visible.
    cam->cullingMask = 1 << 5;
    EXPECT_FALSE(cam->Draws(0));
    EXPECT_TRUE(cam->Draws(5));
}

} // namespace
