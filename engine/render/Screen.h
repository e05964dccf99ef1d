#pragma once

namespace engine {

// Size of the drawing surface in pixels: the window's drawable size, or the configured size when
// running headless (1280 x 720 unless set).
class Screen {
public:
    static int width();
    static int height();
    static void SetHeadlessSize(int width, int height);
};

} // namespace engine
