#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

// The game's window: SDL2, resizable, high-DPI aware, titled "Lane Battle", with an OpenGL 3.3 core
// context (vsync on) that the renderer draws into. With SDL_VIDEODRIVER=offscreen (or when no display
// is reachable) the same window exists without a screen, for screenshots and CI. Opened headless, no
// SDL is used at all and the renderer draws nothing.
class Window {
public:
    // Opens the window (or the headless surface of that size) and plugs the renderer into the frame.
    // False, with the reason in lastError() and the log, when no GL context can be had.
    static bool Open(int width = 1280, int height = 720, bool headless = false);
    static void Close();
    static bool IsOpen();
    // A GL window (visible or offscreen) is open.
    static bool HasGl();
    static const std::string& lastError();
    // The SDL video driver in use ("x11", "wayland", "offscreen"...), empty when headless.
    static std::string videoDriver();

    // Each SDL event PumpEvents takes is given to the handler (the input module's), after the window
    // has looked at it (quit, close, resize).
    using EventHandler = std::function<void(const SDL_Event&)>;
    static void SetEventHandler(EventHandler handler);
    static void PumpEvents();
    // The user closed the window (or RequestQuit was called).
    static bool ShouldQuit();
    static void RequestQuit();

    // Size in window coordinates (points) and in drawable pixels; they differ on high-DPI screens.
    static int width();
    static int height();
    static int drawableWidth();
    static int drawableHeight();
    // Converts SDL window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
    static glm::vec2 WindowToScreen(float x, float y);
    // Converts SDL touch coordinates (0..1, origin top-left) to screen pixels (origin bottom-left).
    static glm::vec2 NormalizedToScreen(float x, float y);

    static void SetTitle(const std::string& title);
    // Shows the frame the renderer just drew.
    static void Swap();
};

} // namespace engine
