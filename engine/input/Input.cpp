/*
 * Collects input events in a queue and turns them, once per frame, into the touches, buttons, keys
 * and text that the queries return. Everything lives in one shared InputState. Update drops
 * finished touches and last frame's one-frame values, applies the queue in arrival order, steps
 * the wheel pinch and then publishes phases and positions. While events are applied they change
 * only the `latest` position and the ending marks of touches already shown, so the order of these
 * steps decides what a frame sees. The feeding calls register Update with the frame loop the first
 * time they run.
 */
#include "engine/input/Input.h"
#include "engine/input/Clipboard.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

#include "engine/core/FrameHooks.h"
#include "engine/log/Debug.h"

namespace engine {

// Key spells out SDL's values so that the header needs no SDL include; these checks tie the two
// together. Several test the last name of a run, such as Alpha9, Z and F12, because a name added
// or lost inside the run would shift it.
static_assert(static_cast<int32_t>(Key::Backspace) == SDLK_BACKSPACE);
static_assert(static_cast<int32_t>(Key::Return) == SDLK_RETURN);
static_assert(static_cast<int32_t>(Key::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(Key::Alpha9) == SDLK_9);
static_assert(static_cast<int32_t>(Key::Z) == SDLK_z);
static_assert(static_cast<int32_t>(Key::Delete) == SDLK_DELETE);
static_assert(static_cast<int32_t>(Key::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(Key::Up) == SDLK_UP);
static_assert(static_cast<int32_t>(Key::KeypadEnter) == SDLK_KP_ENTER);
static_assert(static_cast<int32_t>(Key::LeftCtrl) == SDLK_LCTRL);
static_assert(static_cast<int32_t>(Key::RightCtrl) == SDLK_RCTRL);
static_assert(static_cast<int32_t>(Key::RightGui) == SDLK_RGUI);

namespace {

constexpr float kWheelPinchStartSpread = 200.0f;
// Lower limit for the gap, which keeps the two wheel touches from meeting or swapping sides as the
// pinch closes.
constexpr float kWheelPinchMinSpread = 2.0f;

enum class Source : uint8_t { Finger, Mouse, MouseMirror, WheelPinch, Injected };

// `touch` is what queries return and changes only in ReportPhases once the entry exists; `latest`
// runs ahead of it while events are applied.
struct Tracked {
    Touch touch;        // what the frame reports
    glm::vec2 latest{}; // last position the events gave
    Source source = Source::Injected;
    SDL_TouchID sdlTouch = 0;
    SDL_FingerID sdlFinger = 0;
    bool reported = false; // Began has been shown
    // An ending touch stays in the list until its last phase has been shown. The FindLive
    // functions skip it, so the same finger pressed again gets an entry of its own.
    bool ending = false;
    TouchPhase endPhase = TouchPhase::Ended;
};

// `injected` selects the half in use: the SDL event, or the finger id, phase and position. Both
// kinds share one queue, which keeps their relative order.
struct Pending {
    bool injected = false;
    SDL_Event sdl{};
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{};
};

struct InputState {
    std::vector<Pending> queue;
    std::vector<Tracked> tracked;
    glm::ivec2 screen{1280, 720};
    // Drawable pixels per window unit, for each axis.
    glm::vec2 windowToPixels{1.0f};
    glm::vec2 mouseWindow{0.0f}; // SDL window units, origin top-left
    uint8_t buttonsHeld = 0, buttonsDown = 0, buttonsUp = 0;
    glm::vec2 scroll{0.0f};
    float wheelNotches = 0.0f;
    std::vector<int32_t> keysHeld, keysDown, keysUp;
    TextInput text;
    bool textTaken = false;
    bool mouseAsTouch = true;
    bool wheelPinch = true;
    float wheelPinchPixels = 40.0f;
    bool wheelPinchActive = false;
    float wheelSpread = 0.0f;
    // Spread change in pixels that has been scrolled but not yet applied to the pair.
    float wheelPending = 0.0f;
    glm::vec2 wheelCentre{0.0f};
    bool hooked = false;
};

InputState& State() {
    static InputState state;
    return state;
}

void EnsureHooked() {
    InputState& s = State();
    if (s.hooked) return;
    // Reset leaves this flag alone, so the hook is registered once per run.
    s.hooked = true;
    s.queue.reserve(64);
    s.tracked.reserve(16);
    s.keysHeld.reserve(16);
    s.keysDown.reserve(16);
    s.keysUp.reserve(16);
    FrameHooks::Set(FramePhase::Input, "input", [] { Input::Update(); });
}

bool Contains(const std::vector<int32_t>& keys, int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Scales to pixels, then flips y. On a screen 720 pixels high with a scale of 2, window y 100
// becomes pixel 200 from the top and 520 from the bottom.
glm::vec2 MouseToScreen(const InputState& s, glm::vec2 window) {
    const glm::vec2 pixels = window * s.windowToPixels;
    return {pixels.x, static_cast<float>(s.screen.y) - pixels.y};
}

// Reflects a point through the screen centre: on 1280x720, (1000, 500) becomes (280, 220).
glm::vec2 Mirror(const InputState& s, glm::vec2 screenPoint) {
    return glm::vec2(s.screen) - screenPoint;
}

// Touches that are ending still count as used, so an id is not handed out again while its Ended is
// being shown. With 0 and 2 in use the result is 1.
int LowestFreeFingerId(const InputState& s) {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Tracked& t : s.tracked)
            if (t.touch.fingerId == id) {
                used = true;
                break;
            }
        if (!used) return id;
    }
}

Tracked* FindLive(InputState& s, Source source) {
    for (Tracked& t : s.tracked)
        if (!t.ending && t.source == source) return &t;
    return nullptr;
}

Tracked* FindLiveFinger(InputState& s, SDL_TouchID touch, SDL_FingerID finger) {
    for (Tracked& t : s.tracked)
        if (!t.ending && t.source == Source::Finger && t.sdlTouch == touch && t.sdlFinger == finger)
            return &t;
    return nullptr;
}

// Matches touches of every source, so an injected change can also move or end a mouse or finger
// touch that has this id.
Tracked* FindLiveId(InputState& s, int fingerId) {
    for (Tracked& t : s.tracked)
        if (!t.ending && t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

// The returned reference points into the `tracked` vector and may dangle after the next Begin, so
// use it at once.
Tracked& Begin(InputState& s, Source source, glm::vec2 position, int fingerId = -1) {
    Tracked t;
    t.source = source;
    t.touch.fingerId = fingerId >= 0 ? fingerId : LowestFreeFingerId(s);
    t.touch.position = position;
    t.latest = position;
    s.tracked.push_back(t);
    return s.tracked.back();
}

// Only marks the touch; ReportPhases shows the phase and a later Update removes the entry.
void End(Tracked& t, TouchPhase phase) {
    t.ending = true;
    t.endPhase = phase;
}

bool CtrlHeld(const InputState& s) {
    return Contains(s.keysHeld, SDLK_LCTRL) || Contains(s.keysHeld, SDLK_RCTRL);
}

// SDL numbers the middle button before the right one, while the queries use 1 for right and 2 for
// middle. Other buttons give -1 and are ignored.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

void BeginMirror(InputState& s, glm::vec2 mouseScreen) {
    // The check keeps a second Ctrl key from adding another mirrored touch.
    if (!FindLive(s, Source::MouseMirror)) Begin(s, Source::MouseMirror, Mirror(s, mouseScreen));
}

void EndMirror(InputState& s) {
    if (Tracked* mirror = FindLive(s, Source::MouseMirror)) End(*mirror, TouchPhase::Ended);
}

void ApplyFinger(InputState& s, const SDL_TouchFingerEvent& e, Uint32 type) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return; // SDL's touches made from the mouse: we do our own
    // SDL gives finger positions as fractions of the window with y going down. On 1280x720, (0.25,
    // 0.25) becomes (320, 540).
    const glm::vec2 position{e.x * static_cast<float>(s.screen.x),
                             (1.0f - e.y) * static_cast<float>(s.screen.y)};
    Tracked* t = FindLiveFinger(s, e.touchId, e.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (!t) {
            Tracked& added = Begin(s, Source::Finger, position);
            added.sdlTouch = e.touchId;
            added.sdlFinger = e.fingerId;
        } else {
            t->latest = position;
        }
        return;
    }
    // A move or lift without a live touch is dropped, for example when the finger was canceled by
    // a focus loss while still on the glass.
    if (!t) return;
    t->latest = position;
    if (type == SDL_FINGERUP) End(*t, TouchPhase::Ended);
}

void ApplyMouse(InputState& s, const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        s.mouseWindow = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        // The position is stored before this return, so mousePosition() follows a finger too,
        // while the touch itself comes from the finger events.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        const glm::vec2 screen = MouseToScreen(s, s.mouseWindow);
        if (Tracked* mouse = FindLive(s, Source::Mouse)) mouse->latest = screen;
        if (Tracked* mirror = FindLive(s, Source::MouseMirror)) mirror->latest = Mirror(s, screen);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        s.mouseWindow = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        const int index = ButtonIndex(e.button.button);
        if (index < 0) return;
        const auto bit = static_cast<uint8_t>(1u << index);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            s.buttonsHeld |= bit;
            s.buttonsDown |= bit;
        } else {
            s.buttonsHeld &= static_cast<uint8_t>(~bit);
            s.buttonsUp |= bit;
        }
        // The button bits above are already updated for every press; only a real left button goes
        // on to drive touches.
        if (index != 0 || e.button.which == SDL_TOUCH_MOUSEID || !s.mouseAsTouch) return;
        const glm::vec2 screen = MouseToScreen(s, s.mouseWindow);
        if (down) {
            if (Tracked* mouse = FindLive(s, Source::Mouse))
                mouse->latest = screen;
            else
                Begin(s, Source::Mouse, screen);
            if (CtrlHeld(s)) BeginMirror(s, screen);
        } else {
            if (Tracked* mouse = FindLive(s, Source::Mouse)) {
                mouse->latest = screen;
                End(*mouse, TouchPhase::Ended);
            }
            // Releasing the button ends the mirrored touch even if Ctrl is still held.
            if (Tracked* mirror = FindLive(s, Source::MouseMirror)) {
                mirror->latest = Mirror(s, screen);
                End(*mirror, TouchPhase::Ended);
            }
        }
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        glm::vec2 delta{e.wheel.preciseX, e.wheel.preciseY};
        // SDL reports reversed values in this mode, and negating them restores the usual
        // direction.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        s.scroll += delta;
        // Kept apart from `scroll`, since StepWheelPinch uses this sum up while `scroll` has to
        // stay readable for the whole frame.
        s.wheelNotches += delta.y;
        return;
    }
    default:
        return;
    }
}

void ApplyKey(InputState& s, const SDL_KeyboardEvent& e) {
    const int32_t key = e.keysym.sym;
    const bool isCtrl = key == SDLK_LCTRL || key == SDLK_RCTRL;
    if (e.type == SDL_KEYDOWN) {
        // Counted before the repeat check below, so holding Backspace keeps deleting although the
        // key goes down only once.
        if (key == SDLK_BACKSPACE) ++s.text.backspaces;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) s.text.submit = true;
        if (e.repeat || Contains(s.keysHeld, key)) return;
        s.keysHeld.push_back(key);
        s.keysDown.push_back(key);
        // Ctrl pressed in the middle of a drag starts the mirror from the drag's newest position,
        // not from the one last reported.
        if (isCtrl && s.mouseAsTouch)
            if (Tracked* mouse = FindLive(s, Source::Mouse)) BeginMirror(s, mouse->latest);
        return;
    }
    const auto held = std::find(s.keysHeld.begin(), s.keysHeld.end(), key);
    // A release without a recorded press, such as for a key held across Reset, produces no key-up.
    if (held == s.keysHeld.end()) return;
    s.keysHeld.erase(held);
    s.keysUp.push_back(key);
    // The key has already been erased, so this asks about the other Ctrl: the mirror stays while
    // either one is down.
    if (isCtrl && !CtrlHeld(s)) EndMirror(s);
}

void CancelEverything(InputState& s) {
    for (Tracked& t : s.tracked)
        if (!t.ending) End(t, TouchPhase::Canceled);
    // Held buttons are reported as released, so code waiting for a button-up still gets it.
    s.buttonsUp |= s.buttonsHeld;
    s.buttonsHeld = 0;
    // The pair was canceled above, and leaving the flag set would let StepWheelPinch continue a
    // pinch that has no live touches.
    s.wheelPinchActive = false;
    s.wheelPending = 0.0f;
}

void ApplySdl(InputState& s, const SDL_Event& e) {
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        ApplyFinger(s, e.tfinger, e.type);
        return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        ApplyMouse(s, e);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ApplyKey(s, e.key);
        return;
    case SDL_TEXTINPUT:
        s.text.text += e.text.text;
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelEverything(s);
        return;
    default:
        return;
    }
}

void ApplyInjected(InputState& s, const Pending& p) {
    Tracked* t = FindLiveId(s, p.fingerId);
    switch (p.phase) {
    case TouchPhase::Began:
        if (t)
            t->latest = p.position;
        else
            Begin(s, Source::Injected, p.position, p.fingerId);
        return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (t) t->latest = p.position;
        return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!t) return;
        t->latest = p.position;
        End(*t, p.phase);
        return;
    }
}

// The touch that began first goes to the left of the centre and the second to the right. Only
// `latest` is written; ReportPhases turns it into movement.
void PlaceWheelPair(InputState& s) {
    const glm::vec2 half{s.wheelSpread * 0.5f, 0.0f};
    int placed = 0;
    for (Tracked& t : s.tracked)
        if (!t.ending && t.source == Source::WheelPinch)
            t.latest = s.wheelCentre + (placed++ == 0 ? -half : half);
}

// The wheel's pinch: begins on a notch with nothing else down, spreads on the following frames' notches,
// ends on the first frame without one.
void StepWheelPinch(InputState& s) {
    const float notches = s.wheelNotches;
    // Cleared even when the pinch is switched off, so old notches cannot start one after it is
    // switched on again.
    s.wheelNotches = 0.0f;
    if (!s.wheelPinch) return;
    if (s.wheelPinchActive) {
        // One notch up at 40 pixels runs over three frames: the pair begins 200 apart with 40
        // pending, spreads to 240 on the next frame even without a new notch, and ends on the
        // third, when nothing is pending.
        s.wheelPending += notches * s.wheelPinchPixels;
        if (s.wheelPending != 0.0f) {
            s.wheelSpread = std::max(kWheelPinchMinSpread, s.wheelSpread + s.wheelPending);
            s.wheelPending = 0.0f;
            PlaceWheelPair(s);
        } else {
            for (Tracked& t : s.tracked)
                if (!t.ending && t.source == Source::WheelPinch) End(t, TouchPhase::Ended);
            s.wheelPinchActive = false;
        }
        return;
    }
    // The list also holds touches that are ending, so a pinch cannot begin until they are gone.
    if (notches == 0.0f || !s.tracked.empty()) return;
    s.wheelPinchActive = true;
    s.wheelSpread = kWheelPinchStartSpread;
    s.wheelPending = notches * s.wheelPinchPixels; // the first frame of a pinch only measures
    // Fixed for the whole gesture; moving the mouse during the pinch does not shift the pair.
    s.wheelCentre = MouseToScreen(s, s.mouseWindow);
    Begin(s, Source::WheelPinch, s.wheelCentre);
    Begin(s, Source::WheelPinch, s.wheelCentre);
    PlaceWheelPair(s);
}

// A new touch always shows Began first, even if it is already ending. A tap pressed at (10, 10)
// and released at (12, 10) between two updates reads Began at (12, 10) with no delta, then Ended
// on the next frame.
void ReportPhases(InputState& s) {
    for (Tracked& t : s.tracked) {
        Touch& touch = t.touch;
        if (!t.reported) {
            t.reported = true;
            touch.phase = TouchPhase::Began;
            touch.position = t.latest;
            touch.deltaPosition = glm::vec2(0.0f);
            continue;
        }
        touch.deltaPosition = t.latest - touch.position;
        touch.position = t.latest;
        // Ending wins over moving, but the delta still carries the last movement.
        if (t.ending)
            touch.phase = t.endPhase;
        else
            touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(State().tracked.size());
}

const Touch& Input::GetTouch(int index) {
    const InputState& s = State();
    if (index < 0 || index >= static_cast<int>(s.tracked.size())) {
        // Static because the caller receives a reference, which must outlive this call.
        static const Touch none;
        Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(s.tracked.size()) + " touches)");
        return none;
    }
    return s.tracked[static_cast<size_t>(index)].touch;
}

glm::vec2 Input::mousePosition() {
    const InputState& s = State();
    return MouseToScreen(s, s.mouseWindow);
}

bool Input::GetMouseButton(int button) {
    // The range test comes first because it also bounds the shift.
    return button >= 0 && button < 3 && (State().buttonsHeld & (1u << button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && (State().buttonsDown & (1u << button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && (State().buttonsUp & (1u << button));
}
glm::vec2 Input::mouseScrollDelta() {
    return State().scroll;
}

bool Input::GetKey(int32_t sdlKeycode) {
    return Contains(State().keysHeld, sdlKeycode);
}
bool Input::GetKeyDown(int32_t sdlKeycode) {
    return Contains(State().keysDown, sdlKeycode);
}
bool Input::GetKeyUp(int32_t sdlKeycode) {
    return Contains(State().keysUp, sdlKeycode);
}

TextInput Input::TakeTextInput() {
    InputState& s = State();
    if (s.textTaken) return {};
    // The flag marks the text as handed out; the text itself stays stored until the next Update
    // clears it.
    s.textTaken = true;
    return s.text;
}

void Input::SetTextInputActive(bool active) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Input::HandleSdlEvent(const SDL_Event& event) {
    EnsureHooked();
    Pending p;
    // The event is copied, so the caller can reuse its own for the next poll.
    p.sdl = event;
    State().queue.push_back(p);
}

void Input::SetScreenSize(int width, int height, int windowWidth, int windowHeight) {
    EnsureHooked();
    InputState& s = State();
    // Clamped to 1 so that the size and the scale made from it never become zero. A 2560x1440
    // drawable in a 1280x720 window gives a scale of 2; without a window size the scale is 1.
    s.screen = {std::max(width, 1), std::max(height, 1)};
    s.windowToPixels = glm::vec2(1.0f);
    if (windowWidth > 0 && windowHeight > 0)
        s.windowToPixels = glm::vec2(s.screen) /
                           glm::vec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
}

glm::ivec2 Input::screenSize() {
    return State().screen;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    EnsureHooked();
    Pending p;
    p.injected = true;
    p.fingerId = fingerId;
    p.phase = phase;
    p.position = position;
    State().queue.push_back(p);
}

void Input::SetMouseAsTouch(bool enabled) {
    State().mouseAsTouch = enabled;
}

void Input::SetWheelPinch(bool enabled, float pixelsPerNotch) {
    State().wheelPinch = enabled;
    State().wheelPinchPixels = pixelsPerNotch;
}

// Restores the emulation defaults and also empties the kept clipboard text. The screen size and
// scale survive, because they describe the window and not the input.
void Input::Reset() {
    EnsureHooked();
    Clipboard::Reset();
    InputState& s = State();
    const glm::ivec2 screen = s.screen;
    const glm::vec2 windowToPixels = s.windowToPixels;
    s.queue.clear();
    s.tracked.clear();
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.text = {};
    s.textTaken = false;
    s.mouseWindow = glm::vec2(0.0f);
    s.buttonsHeld = s.buttonsDown = s.buttonsUp = 0;
    s.scroll = glm::vec2(0.0f);
    s.wheelNotches = 0.0f;
    s.mouseAsTouch = true;
    s.wheelPinch = true;
    s.wheelPinchPixels = 40.0f;
    s.wheelPinchActive = false;
    s.wheelSpread = 0.0f;
    s.wheelPending = 0.0f;
    s.screen = screen;
    s.windowToPixels = windowToPixels;
}

void Input::Update() {
    InputState& s = State();
    // Tests the phase that was shown, not `ending`, so a touch leaves only after a frame has seen
    // its end. Running before the queue frees the ids: a press arriving now can reuse finger 0 if
    // that touch showed Ended last frame.
    std::erase_if(s.tracked, [](const Tracked& t) {
        return t.reported && (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
    });
    // One-frame values are cleared before the queue is applied, so what the events set now lasts
    // until the next Update. Held buttons and keys carry over.
    s.buttonsDown = s.buttonsUp = 0;
    s.keysDown.clear();
    s.keysUp.clear();
    s.scroll = glm::vec2(0.0f);
    s.text.text.clear();
    s.text.backspaces = 0;
    s.text.submit = false;
    s.textTaken = false;

    for (const Pending& p : s.queue) {
        if (p.injected)
            ApplyInjected(s, p);
        else
            ApplySdl(s, p.sdl);
    }
    s.queue.clear();
    // Has to follow the queue, which supplies the notches and any touch that blocks a pinch, and
    // precede ReportPhases, which publishes the pair's new positions.
    StepWheelPinch(s);
    ReportPhases(s);
}

} // namespace engine
