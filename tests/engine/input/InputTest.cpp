/*
 * Drives Input with hand-built SDL events and injected touches, then reads back touches, mouse,
 * keys and typed text. Events wait in a queue and take effect when Step runs a frame, so the tests
 * send, step and check. A touch goes through Began, then Moved or Stationary, then Ended or
 * Canceled for one frame, and is gone after that. Positions are pixels with the origin at the
 * bottom left, whereas SDL counts y from the top. The mouse, Ctrl and the wheel can also stand in
 * for fingers.
 */
#include <cstring>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Coordinates are SDL's normalised ones, 0 to 1 from the top left. The default device just has to
// differ from SDL_MOUSE_TOUCHID, which marks fingers made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Coordinates are window units from the top left. Passing SDL_TOUCH_MOUSEID as which marks an
// event SDL made from a finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Both wheel fields are filled; the integer one drops any fraction, which preciseY keeps.
SDL_Event Wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The event starts zeroed and the copy leaves out the last byte, so the text stays terminated;
// longer text is cut.
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

class InputTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        Input::SetScreenSize(kWidth, kHeight);
    }
    void TearDown() override {
        Input::Reset();
        // Reset keeps the screen size, so a test that changed it must have it put back here.
        Input::SetScreenSize(kWidth, kHeight);
        EngineFixture::TearDown();
    }
    static void Send(const SDL_Event& e) { Input::HandleSdlEvent(e); }
    static float Distance(const Touch& a, const Touch& b) { return glm::length(a.position - b.position); }
};

void ExpectTouch(const Touch& t, int fingerId, TouchPhase phase, glm::vec2 position, glm::vec2 delta) {
    EXPECT_EQ(t.fingerId, fingerId);
    EXPECT_EQ(t.phase, phase);
    EXPECT_FLOAT_EQ(t.position.x, position.x);
    EXPECT_FLOAT_EQ(t.position.y, position.y);
    EXPECT_FLOAT_EQ(t.deltaPosition.x, delta.x);
    EXPECT_FLOAT_EQ(t.deltaPosition.y, delta.y);
}

TEST_F(InputTest, InjectedTapBeginsThenEndsThenIsGone) {
    Input::InjectTouch(3, TouchPhase::Began, {120, 80});
    EXPECT_EQ(Input::touchCount(), 0) << "queued input waits for the input phase";
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Began, {120, 80}, {0, 0});

    Input::InjectTouch(3, TouchPhase::Ended, {120, 80});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    ExpectTouch(Input::GetTouch(0), 3, TouchPhase::Ended, {120, 80}, {0, 0});

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DownAndUpBetweenTwoFramesStillShowsBeganThenEnded) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 20});
    // Both changes are queued before the same frame, but Ended is held back to the next one;
    // otherwise a quick tap would never be seen as Began.
    Input::InjectTouch(0, TouchPhase::Ended, {10, 20});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, HeldTouchIsStationaryUntilItMovesAndReportsTheMovement) {
    Input::InjectTouch(0, TouchPhase::Began, {100, 100});
    Step();
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Stationary, {100, 100}, {0, 0});

    Input::InjectTouch(0, TouchPhase::Moved, {110, 95});
    Input::InjectTouch(0, TouchPhase::Moved, {130, 90}); // two moves in one frame add up
    Step();
    // Measured from the previous frame's (100,100), so the middle point (110,95) does not show.
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {130, 90}, {30, -10});

    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Stationary, {130, 90}, {0, 0});

    Input::InjectTouch(0, TouchPhase::Ended, {140, 90});
    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {140, 90}, {10, 0});
}

TEST_F(InputTest, ChangesForAFingerThatIsNotDownAreIgnored) {
    // Neither id has had a Began, and a later phase must not create a touch.
    Input::InjectTouch(5, TouchPhase::Moved, {1, 1});
    Input::InjectTouch(6, TouchPhase::Ended, {1, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlFingerCoordinatesScaleToPixelsWithYFlipped) {
    struct Case {
        float x, y;
        glm::vec2 expected;
    };
    // x is multiplied by 800 and y becomes (1 - y) * 600, so (0.25, 0.1) lands at (200, 540).
    const Case cases[] = {{0.0f, 0.0f, {0, 600}}, {1.0f, 1.0f, {800, 0}}, {0.25f, 0.1f, {200, 540}}};
    SDL_FingerID finger = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normalised (" << c.x << ", " << c.y << ")");
        Send(Finger(SDL_FINGERDOWN, finger, c.x, c.y));
        Step();
        ASSERT_EQ(Input::touchCount(), 1);
        ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Began, c.expected, {0, 0});
        Send(Finger(SDL_FINGERUP, finger, c.x, c.y));
        // The first frame shows Ended and the second removes the touch, freeing id 0 for the next
        // case even though SDL's finger number grows.
        Step(2);
        ASSERT_EQ(Input::touchCount(), 0);
        ++finger;
    }
}

TEST_F(InputTest, SdlFingerMotionAndLiftGiveMovedAndEnded) {
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Step();
    Send(Finger(SDL_FINGERMOTION, 42, 0.75f, 0.25f));
    Step();
    // The finger began at (400,300); 0.75 * 800 is 600 and (1 - 0.25) * 600 is 450, giving a delta
    // of (200,150).
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {600, 450}, {200, 150});
    Send(Finger(SDL_FINGERUP, 42, 0.75f, 0.25f));
    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {600, 450}, {0, 0});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersTakeTheSmallestFreeIdInTheOrderTheyBegan) {
    Send(Finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f));
    Send(Finger(SDL_FINGERDOWN, 200, 0.2f, 0.2f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Send(Finger(SDL_FINGERUP, 100, 0.1f, 0.1f));
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    // Index and fingerId are separate: the remaining finger moves up to index 0 but keeps id 1.
    // The new finger then takes the free id 0 at index 1, so a touch has to be followed by its
    // fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    Send(Finger(SDL_FINGERDOWN, 300, 0.3f, 0.3f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id is reused";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseIsTouchZeroWhileTheLeftButtonIsHeld) {
    Send(MouseMotion(10, 10));
    Step();
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not touching";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 590));

    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's y of 50 becomes 600 - 50 = 550. The later move from (100,50) to (130,70) is downward,
    // hence its delta of (30,-20).
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Began, {100, 550}, {0, 0});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Send(MouseMotion(130, 70));
    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {130, 530}, {30, -20});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Stationary, {130, 530}, {0, 0});

    Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 70));
    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {130, 530}, {0, 0});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OtherMouseButtonsAreButtonsButNotTouches) {
    // Button indexes differ from SDL's: 0 is the left button, whose held state stays false here.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(3)) << "out-of-range buttons read false";
}

TEST_F(InputTest, MouseEventsSynthesisedFromFingersAreNotASecondTouch) {
    // SDL can report one contact twice, as a finger and as a mouse. Events marked as derived are
    // not turned into touches in either direction, so one real finger gives one touch.
    Send(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, SDL_MOUSE_TOUCHID)); // a finger SDL made from the mouse
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the button state still follows the synthesised mouse";
}

TEST_F(InputTest, MouseAsTouchCanBeSwitchedOff) {
    Input::SetMouseAsTouch(false);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseCoordinatesScaleFromWindowUnitsToPixels) {
    // The last two arguments are the window size. Window units are doubled to pixels, 100 to 200
    // and 50 to 100, and y is then flipped: 1200 - 100 = 1100.
    Input::SetScreenSize(1600, 1200, 800, 600);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 1100));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(200, 1100));
}

TEST_F(InputTest, CtrlWithTheLeftButtonAddsATouchMirroredAboutTheCentre) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_LCTRL));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Began, {300, 400}, {0, 0});
    // Mirroring about (400,300) turns (300,400) into (2 * 400 - 300, 2 * 300 - 400), that is
    // (500,200).
    ExpectTouch(Input::GetTouch(1), 1, TouchPhase::Began, {500, 200}, {0, 0});
    const float before = Distance(Input::GetTouch(0), Input::GetTouch(1));

    Send(MouseMotion(250, 150)); // away from the centre: the pair spreads
    Step();
    ExpectTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {250, 450}, {-50, 50});
    // The mouse moves by (-50,50) and the mirror by the opposite, so the distance grows from about
    // 283 to 424.
    ExpectTouch(Input::GetTouch(1), 1, TouchPhase::Moved, {550, 150}, {50, -50});
    EXPECT_GT(Distance(Input::GetTouch(0), Input::GetTouch(1)), before);

    // Letting go of Ctrl ends the mirrored touch alone; the mouse drag goes on.
    Send(KeyEvent(SDL_KEYUP, SDLK_LCTRL));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    Send(KeyEvent(SDL_KEYDOWN, SDLK_RCTRL)); // Ctrl pressed mid-drag brings the mirror back
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The returning mirror is a new touch: it begins opposite the current mouse position and has
    // no delta.
    ExpectTouch(Input::GetTouch(1), 1, TouchPhase::Began, {550, 150}, {0, 0});

    Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 250, 150));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, WheelPlaysATwoFingerPinchAroundTheMouse) {
    struct Case {
        float notches;
        float spreadAfter;
    };
    // The pinch starts 200 pixels wide and changes by 40 a notch: one notch gives 240, minus two
    // gives 120. Minus ten would give -200, so the spread stops at 2.
    for (const Case c : {Case{1.0f, 240.0f}, Case{-2.0f, 120.0f}, Case{-10.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.notches << " notches");
        Send(MouseMotion(400, 300));
        Send(Wheel(c.notches));
        Step();
        EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, c.notches));
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(Distance(Input::GetTouch(0), Input::GetTouch(1)), 200.0f);
        EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f, glm::vec2(400, 300));

        Step(); // the scroll shows as movement on the frame after the pinch began
        EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(Distance(Input::GetTouch(0), Input::GetTouch(1)), c.spreadAfter);

        // A frame without scrolling ends the pinch at the spread it reached.
        Step();
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
        EXPECT_FLOAT_EQ(Distance(Input::GetTouch(0), Input::GetTouch(1)), c.spreadAfter);
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, FurtherWheelNotchesKeepThePinchGoing) {
    Send(Wheel(1));
    Step();
    Send(Wheel(1));
    Step();
    // The first notch was held over while the pinch began, so two notches show together: 200 + 2 *
    // 40 = 280. The third adds 40 more, and the pinch ends when a frame brings no notch.
    EXPECT_FLOAT_EQ(Distance(Input::GetTouch(0), Input::GetTouch(1)), 280.0f);
    Send(Wheel(1));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Distance(Input::GetTouch(0), Input::GetTouch(1)), 320.0f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// A wheel pinch would add two touches and mix with the real finger, so the wheel gives a scroll
// delta alone.
TEST_F(InputTest, WheelWithAFingerDownOnlyScrolls) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Step();
    Send(Wheel(-1, SDL_MOUSEWHEEL_FLIPPED));
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 1)) << "flipped wheels are turned back";

    // Once the finger is lifted below, it is this setting that keeps the next notch from starting
    // a pinch.
    Input::SetWheelPinch(false);
    Input::InjectTouch(0, TouchPhase::Ended, {10, 10});
    Step(2);
    Send(Wheel(1));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysReportDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_a));
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(SDLK_a));
    EXPECT_FALSE(Input::GetKey(Key::B));

    // A repeat must not count as a new press, or holding a key would fire its action over and
    // over.
    Send(KeyEvent(SDL_KEYDOWN, SDLK_a, true)); // key repeat
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));

    Send(KeyEvent(SDL_KEYUP, SDLK_a));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::A));
}

TEST_F(InputTest, TypedTextGoesToTheFirstTakerOfItsFrame) {
    Send(Text("h"));
    Send(Text("\xC3\xA9")); // é
    Send(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    // Unlike GetKeyDown, text input counts repeats, so holding Backspace keeps deleting: one press
    // and one repeat make 2.
    Send(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    Step();
    const TextInput typed = Input::TakeTextInput();
    EXPECT_EQ(typed.text, "h\xC3\xA9");
    EXPECT_EQ(typed.backspaces, 2);
    EXPECT_TRUE(typed.submit);
    EXPECT_TRUE(Input::TakeTextInput().empty()) << "a second field in the same frame gets nothing";

    Send(Text("x"));
    Step();
    Step(); // not taken in its frame: dropped
    EXPECT_TRUE(Input::TakeTextInput().empty());
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtons) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Step();
    // A release made while another window has focus may not arrive here, so held input has to be
    // let go at this event. Canceled instead of Ended lets callers tell it from a real lift.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ResetForgetsTouchesKeysAndQueuedEventsButKeepsTheScreen) {
    Input::SetScreenSize(1024, 768);
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    // Now one touch and a held key are active while a second touch is still queued; the Step after
    // Reset shows that the queue was emptied as well.
    Input::InjectTouch(1, TouchPhase::Began, {2, 2});
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::screenSize(), glm::ivec2(1024, 768));
}

TEST_F(InputTest, AskingForATouchOutOfRangeLogsAnError) {
    LogCapture capture;
    // Index 0 is already out of range with no touches. The call still returns a reference that can
    // be read, to a touch marked Canceled, besides logging.
    const Touch& none = Input::GetTouch(0);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_EQ(capture.CountErrors(), 1);
    EXPECT_TRUE(capture.Contains("out of range"));
}

} // namespace
