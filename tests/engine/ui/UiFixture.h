/*
 * Gives the UI tests a common base: a headless screen, helpers that build widgets, and touches
 * that run through real frames. SetUp and TearDown reset the event system, the draw list and the
 * screen size, which are shared by the whole process. The widget helpers build on each other, from
 * MakeRect through MakeImage to MakeSelectable. Centre turns a widget into the pixel point that
 * Press, Release and Tap expect.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Register.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace uitest {

// A headless screen of a chosen size, widgets placed by their bottom-left corner in canvas units, and
// touches injected through the input module into the real frame loop.
class UiFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterUiTypes();
        engine::EventSystem::Reset();
        engine::Draw2D::Clear();
        SetScreen(1280, 720);
    }
    void TearDown() override {
        // The engine's own cleanup comes first; the shared state is reset afterwards so that the
        // next test, with whatever fixture, starts from the same values.
        EngineFixture::TearDown();
        engine::EventSystem::Reset();
        engine::Draw2D::Clear();
        SetScreen(1280, 720);
    }

    // Layout reads the screen size and touches use the input module's, so the two are set
    // together; otherwise a tap would miss the rectangle it was aimed at.
    static void SetScreen(int width, int height) {
        engine::Screen::SetHeadlessSize(width, height);
        engine::Input::SetScreenSize(width, height);
    }

    engine::Canvas* MakeCanvas(const char* name = "Canvas") {
        auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        // The reference equals the default screen size, which gives scale factor 1 and makes a
        // canvas unit one pixel.
        canvas->referenceResolution = {1280, 720};
        return canvas;
    }

    // A widget object with its rectangle's bottom-left corner at `position` inside its parent.
    static engine::GameObject* MakeRect(const char* name, engine::GameObject* parent, glm::vec2 position,
                                        glm::vec2 size) {
        auto* go = engine::GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition is the bottom-left corner and
        // sizeDelta the full size, with no stretching.
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }
    static engine::Image* MakeImage(const char* name, engine::GameObject* parent, glm::vec2 position,
                                    glm::vec2 size, glm::vec4 color = glm::vec4(1.0f)) {
        auto* image = MakeRect(name, parent, position, size)->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    template <class W>
    static W* MakeSelectable(const char* name, engine::GameObject* parent, glm::vec2 position,
                             glm::vec2 size) {
        // The image goes on the same object first, since it becomes the graphic that the widget
        // tints.
        engine::Image* image = MakeImage(name, parent, position, size);
        W* widget = image->gameObject()->AddComponent<W>();
        widget->targetGraphic.Reset(image);
        return widget;
    }

    void Press(glm::vec2 point, int finger = 0) {
        // An injected touch is handled in the next frame, so each press or release is followed by
        // one Step.
        engine::Input::InjectTouch(finger, engine::TouchPhase::Began, point);
        Step();
    }
    void Release(glm::vec2 point, int finger = 0) {
        engine::Input::InjectTouch(finger, engine::TouchPhase::Ended, point);
        Step();
    }
    void Tap(glm::vec2 point, int finger = 0) {
        // Press and release take a frame each and share point and finger, which makes them one
        // click.
        Press(point, finger);
        Release(point, finger);
    }
    static glm::vec2 Centre(const engine::Component* widget) {
        // Worked out anew at each call, so it follows the widget after a move or a resize.
        return engine::ComputeUiNode(*widget->gameObject()).ScreenRectPixels().center();
    }
};

} // namespace uitest

namespace engine {
// It sits in the engine namespace so that argument-dependent lookup finds it when gtest prints a
// rectangle.
inline std::ostream& operator<<(std::ostream& os, const ScreenRect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
} // namespace engine
