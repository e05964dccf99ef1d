/*
 * Base fixture for tests that draw real frames into a small window and judge the resulting pixels.
 * After SetUp has cleared static render state and opened the window, a test builds its scene with
 * MakeCamera and MakePart, calls Frame to step and read back, and uses PixelAt to find where a
 * world point landed. The colour predicates then decide whether that pixel is the expected one.
 */
#pragma once
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Register.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

namespace rendertest {

// A small offscreen GL window (SDL_VIDEODRIVER=offscreen under ctest) driven by the real frame loop.
// Skips, with the reason, where no GL context can be had.
class GlRenderFixture : public testsupport::EngineFixture {
protected:
    // Both the window and the projection in PixelAt use this size; if they differed, PixelAt would
    // sample the wrong pixel.
    static constexpr int W = 320, H = 240;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterRenderAssetLoaders();
        // These settings and the 2D draw list are static, so one test's leftovers would otherwise
        // show up in the next test's frame.
        engine::RenderSettings::Reset();
        engine::Draw2D::Clear();
        // A skip in SetUp keeps the test body from running, but gtest still calls TearDown, so
        // Close also follows a failed Open.
        if (!engine::Window::Open(W, H)) GTEST_SKIP() << "no OpenGL here: " << engine::Window::lastError();
    }
    void TearDown() override {
        // The base goes first, while the window is still open, so anything it frees that holds GL
        // objects still has a context.
        EngineFixture::TearDown();
        engine::Window::Close();
    }

    // Runs one frame and reads it back.
    engine::PixelBuffer Frame() {
        Step();
        engine::PixelBuffer pixels;
        // EXPECT is used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(engine::Renderer::ReadPixels(pixels));
        return pixels;
    }

    engine::Camera* MakeCamera(const glm::vec3& position, const glm::vec3& target,
                               engine::CameraClearFlags clear = engine::CameraClearFlags::SolidColor) {
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        // The position is set before LookAt, since the direction to the target depends on where
        // the camera stands.
        cam->transform()->SetPosition(position);
        cam->transform()->LookAt(target);
        cam->clearFlags = clear;
        cam->backgroundColor = {0, 0, 0, 1};
        cam->isMain = true;
        return cam;
    }

    engine::MeshRenderer* MakePart(const char* shape, const glm::vec3& position,
                                   const char* texture = nullptr, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(shape, parent);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // The shape doubles as object name and asset name: "box" loads "builtin/box".
        r->mesh = engine::Assets::Load<engine::Mesh>(std::string("builtin/") + shape);
        r->SetSharedMaterial(sharedMaterial);
        // A texture goes on the part's own material instance, so untextured parts sharing the
        // material keep their look.
        if (texture) r->material()->SetTexture("_BaseMap", engine::Assets::Load<engine::Texture>(texture));
        return r;
    }

    // The pixel where a world point lands on screen.
    glm::u8vec4 PixelAt(const engine::PixelBuffer& pixels, const engine::Camera& cam,
                        const glm::vec3& world) {
        // The result is cut to whole pixels, so x = 160.7 reads column 160. The point has to lie
        // in view.
        const glm::vec3 p = cam.WorldToScreenPoint(world, float(W), float(H));
        return pixels.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    engine::Asset<engine::Material> sharedMaterial{std::make_shared<engine::Material>("Lit"),
                                                   "materials/test"};
};

inline bool IsBlue(const glm::u8vec4& c) {
    // Green may come close to blue here, so (60, 120, 200) passes, while IsRed wants a margin of
    // more than 40 over both other channels.
    return c.b > 80 && c.b > c.r + 40 && c.b > c.g;
}
inline bool IsRed(const glm::u8vec4& c) {
    return c.r > 80 && c.r > c.g + 40 && c.r > c.b + 40;
}
inline bool IsNear(const glm::u8vec4& c, const glm::u8vec4& want, int tolerance = 3) {
    // Alpha is not compared. A difference equal to the tolerance still passes: with 3, a channel
    // of 103 matches 100.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(c[i]) - int(want[i])) > tolerance) return false;
    return true;
}

} // namespace rendertest

namespace glm {
// Lets failure messages print pixels.
inline std::ostream& operator<<(std::ostream& os, const u8vec4& c) {
    // Without the int casts the 8-bit channels would print as characters. The operator sits in glm
    // so that argument-dependent lookup finds it.
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace glm
