/*
 * Keeps one window and its OpenGL context in a shared state, and lets the same calls run headless
 * with no window at all. Open sets up either mode and installs the renderer's backend and frame
 * step; Close takes both away again. With GL, PumpEvents and Swap keep the cached sizes current
 * and Screen reads the drawable size from here; without GL, width and height ask Screen instead.
 * Two helpers convert window or normalized positions, whose y grows downwards, into bottom-up
 * screen pixels.
 */
#include "engine/render/Window.h"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/log/Debug.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// `window` and `context` are owned here and released by Close or Fail. `sdlVideo` and `handler`
// outlive a Close, so a reopened window reuses both.
struct WindowState {
    bool open = false;
    bool headless = true;
    bool quit = false;
    bool sdlVideo = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Window::EventHandler handler;
    std::string error;
    int width = 0, height = 0;
    int drawableWidth = 0, drawableHeight = 0;
};
WindowState& State() {
    static WindowState state;
    return state;
}

// Window size and drawable size are kept apart because they differ on high-DPI displays, for
// example 1280 x 720 units against 2560 x 1440 pixels.
void RefreshSizes() {
    WindowState& s = State();
    if (!s.window) return;
    SDL_GetWindowSize(s.window, &s.width, &s.height);
    SDL_GL_GetDrawableSize(s.window, &s.drawableWidth, &s.drawableHeight);
}

// Records and logs the message, drops whatever Open had created so far, and returns false so that
// Open can return the call directly. The context goes before the window it was made for.
bool Fail(const std::string& message) {
    WindowState& s = State();
    s.error = message;
    Debug::LogError("window: " + message);
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    return false;
}

// SDL video and the GL library stay loaded once started: closing and reopening is cheap, and the
// driver's own allocations stay attributable (to a loaded module) when the process ends.
bool InitVideo() {
    WindowState& s = State();
    if (s.sdlVideo) return true;
    // A failed preload is only logged; it does not make InitVideo fail.
    auto pinGl = [] {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            Debug::Log(std::string("window: cannot preload the GL library (") + SDL_GetError() + ")");
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        s.sdlVideo = true;
        pinGl();
        return true;
    }
    // Saved now because a second attempt may replace SDL's error text; the message reported below
    // should name the original cause.
    const std::string first = SDL_GetError();
    // No display and no driver asked for: the offscreen driver still gives a GL context (EGL).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment is respected: the fallback runs only when the variable is
    // unset or empty.
    if ((!asked || !*asked) && SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen") &&
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Debug::Log("window: no display (" + first + "); using the offscreen video driver");
        s.sdlVideo = true;
        pinGl();
        return true;
    }
    s.error = "cannot start SDL video: " + first;
    return false;
}

} // namespace

bool Window::Open(int width, int height, bool headless) {
    WindowState& s = State();
    // Reopening closes first, so the old backend, context and window are released before their
    // pointers are overwritten.
    if (s.open) Close();
    s.error.clear();
    s.quit = false;
    width = width > 0 ? width : 1280;
    height = height > 0 ? height : 720;
    // Set in both modes: headless it is the surface size, and with GL it is what Screen falls back
    // to once the window is closed.
    Screen::SetHeadlessSize(width, height);
    if (headless) {
        s.open = true;
        s.headless = true;
        Renderer::SetBackend(nullptr);
        Renderer::InstallFrameStep();
        return true;
    }
    if (!InitVideo()) return Fail(s.error);
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the renderer draws into its own depth and stencil
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    s.window = SDL_CreateWindow("Lane Battle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) return Fail(std::string("cannot create the window: ") + SDL_GetError());
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return Fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(s.window, s.context);
    // Missing vsync is tolerated and only logged.
    if (SDL_GL_SetSwapInterval(1) != 0) Debug::Log(std::string("window: no vsync (") + SDL_GetError() + ")");
    // Asked after the window exists, since videoDriver gives an empty string without one.
    const bool offscreen = videoDriver() == "offscreen";
    std::string backendError;
    auto backend = GlBackend::Create(!offscreen, backendError);
    // The backend has not been handed to the renderer yet, so Fail only has the context and window
    // to release.
    if (!backend) return Fail(backendError);
    // From here HasGl is true and Screen switches to the drawable size, which RefreshSizes fills
    // before the backend is installed.
    s.open = true;
    s.headless = false;
    RefreshSizes();
    Renderer::SetBackend(std::move(backend));
    Renderer::InstallFrameStep();
    return true;
}

void Window::Close() {
    WindowState& s = State();
    // The frame step is removed before the backend goes away. The steps below also suit a headless
    // or already closed window, where both pointers are null.
    Renderer::RemoveFrameStep();
    Renderer::SetBackend(nullptr); // frees GL objects while the context is current
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.open = false;
    s.headless = true;
    s.width = s.height = s.drawableWidth = s.drawableHeight = 0;
}

bool Window::IsOpen() {
    return State().open;
}
// False when closed as well as when headless.
bool Window::HasGl() {
    return State().open && !State().headless;
}
const std::string& Window::lastError() {
    return State().error;
}
std::string Window::videoDriver() {
    if (!State().window) return "";
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

void Window::SetEventHandler(EventHandler handler) {
    State().handler = std::move(handler);
}

// Takes every queued event. The quit flag and sizes are updated first, so the handler already sees
// the new values; it receives all events, including those handled here. Without a window nothing
// is polled.
void Window::PumpEvents() {
    WindowState& s = State();
    if (!s.window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) s.quit = true;
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) s.quit = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSizes();
        }
        if (s.handler) s.handler(event);
    }
}

bool Window::ShouldQuit() {
    return State().quit;
}
void Window::RequestQuit() {
    State().quit = true;
}

// Screen::width asks this class back only when HasGl is true, and this falls through to Screen
// only when it is false, so the two cannot call each other endlessly.
int Window::width() {
    return HasGl() ? State().width : Screen::width();
}
int Window::height() {
    return HasGl() ? State().height : Screen::height();
}
int Window::drawableWidth() {
    return State().drawableWidth;
}
int Window::drawableHeight() {
    return State().drawableHeight;
}

// Scales window units to pixels and flips y. With a 1280 x 720 window and a 2560 x 1440 drawable,
// (100, 50) becomes (200, 1440 - 100) = (200, 1340).
glm::vec2 Window::WindowToScreen(float x, float y) {
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    const float sx = w > 0 ? static_cast<float>(Screen::width()) / w : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::height()) / h : 1.0f;
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// For positions given as 0..1 from the top-left: on 1280 x 720, (0.25, 0.25) becomes (320, 540).
glm::vec2 Window::NormalizedToScreen(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

void Window::SetTitle(const std::string& title) {
    if (State().window) SDL_SetWindowTitle(State().window, title.c_str());
}

void Window::Swap() {
    WindowState& s = State();
    if (s.window) {
        SDL_GL_SwapWindow(s.window);
        // Also picks up a size change that arrived without a resize event.
        RefreshSizes();
    }
}

} // namespace engine
