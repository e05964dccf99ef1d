#pragma once
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame. Positions are in screen pixels with the
// origin at the bottom-left corner: (0, 0) is the bottom-left corner, (width, height) the top-right.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame (zero in Began)
    TouchPhase phase = TouchPhase::Canceled;
};

// Keys the engine names; the values are SDL keycodes, so any other SDL keycode works through the int
// overloads of the key queries.
enum class Key : int32_t {
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Minus = '-',
    Equals = '=',
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    F1 = (1 << 30) | 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Right = (1 << 30) | 79,
    Left,
    Down,
    Up,
    KeypadEnter = (1 << 30) | 88,
    LeftCtrl = (1 << 30) | 224,
    LeftShift,
    LeftAlt,
    LeftGui,
    RightCtrl,
    RightShift,
    RightAlt,
    RightGui,
};

// What was typed for a text field since the last frame: UTF-8 text, backspace presses (key repeat
// included) and whether enter was pressed.
struct TextInput {
    std::string text;
    int backspaces = 0;
    bool submit = false;
    bool empty() const { return text.empty() && backspaces == 0 && !submit; }
};

// The frame's view of touches, mouse and keyboard. The app's event loop hands every SDL event to
// HandleSdlEvent; the events are queued and applied once per frame in the input phase, so every query
// answers the same thing for the whole frame.
//
// Touches: SDL finger events, plus the mouse as a touch on desktop (left button down = Began, moved
// while held = Moved, held still = Stationary, released = Ended). A touch that began this frame reads
// Began; from the next frame Moved or Stationary; Ended (or Canceled) is seen for exactly one frame, then
// the touch is gone. A touch that goes down and up between two frames still reads Began for one frame
// and Ended the next. Finger ids are the smallest numbers not in use by another touch, so the mouse is
// finger 0 when nothing else touches the screen. Mouse events that SDL synthesises from fingers are not
// turned into touches again (they still drive the mouse buttons and position).
//
// Two-finger gestures on desktop:
// - Ctrl held with the left button adds a second touch mirrored about the screen centre; moving the mouse
//   pinches or spreads the pair. Pressing or releasing Ctrl mid-drag adds or ends the mirrored touch.
// - The mouse wheel plays a two-finger pinch around the mouse position when no other touch is down:
//   the frame of the first notch the pair begins (200 px apart), the next frame it spreads by
//   wheelPinchPixels per notch scrolled up (closes for notches down), further notches keep it going,
//   and the first frame without a notch ends it. Code that wants the raw wheel reads mouseScrollDelta().
class Input {
public:
    static int touchCount();
    // The touch at `index` (0 to touchCount() - 1) in the order the touches began; the reference holds
    // until the next input phase. Out of range: an error is logged and a Canceled touch returned.
    static const Touch& GetTouch(int index);

    // Mouse position in screen pixels, origin bottom-left.
    static glm::vec2 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame: y positive away from the user.
    static glm::vec2 mouseScrollDelta();

    static bool GetKey(Key key) { return GetKey(static_cast<int32_t>(key)); }
    static bool GetKeyDown(Key key) { return GetKeyDown(static_cast<int32_t>(key)); }
    static bool GetKeyUp(Key key) { return GetKeyUp(static_cast<int32_t>(key)); }
    static bool GetKey(int32_t sdlKeycode);
    static bool GetKeyDown(int32_t sdlKeycode);
    static bool GetKeyUp(int32_t sdlKeycode);

    // Hands the frame's typed text to one text field: the first call in a frame gets it, later calls
    // get nothing. Text not taken during its frame is dropped.
    static TextInput TakeTextInput();
    // Asks SDL for text events (and the on-screen keyboard on phones) while a text field has focus.
    static void SetTextInputActive(bool active);

    // Feeding. Events are applied at the next input phase.
    static void HandleSdlEvent(const SDL_Event& event);
    // The drawable size in pixels; pass the window size too when it differs (high-DPI screens), so mouse
    // coordinates, which SDL gives in window units, scale to pixels. Kept across Reset().
    static void SetScreenSize(int width, int height, int windowWidth = 0, int windowHeight = 0);
    static glm::ivec2 screenSize();
    // Queues a touch change for the next input phase (tests, scripted input). Began adds a finger with
    // that id (a finger already down just moves), Moved/Stationary move it, Ended/Canceled lift it;
    // changes for a finger that is not down are ignored. Began and Ended queued in the same frame make a
    // tap: Began this frame, Ended the next.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);

    // Desktop emulation switches (both on by default; Reset() turns them back on).
    static void SetMouseAsTouch(bool enabled);
    static void SetWheelPinch(bool enabled, float pixelsPerNotch = 40.0f);

    // Forgets every touch, key, button and queued event (tests and fresh runs).
    static void Reset();
    // The input phase step: applies the queued events. Registered with the frame loop on first use.
    static void Update();
};

} // namespace engine
