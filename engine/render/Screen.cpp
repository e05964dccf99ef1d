/*
 * Answers surface size queries from the GL window when one is open, and otherwise from a stored
 * pair that SetHeadlessSize replaces.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/render/Window.h"

namespace engine {
namespace {
int headlessWidth = 1280;
int headlessHeight = 720;
} // namespace

int Screen::width() {
    return Window::HasGl() ? Window::drawableWidth() : headlessWidth;
}
int Screen::height() {
    return Window::HasGl() ? Window::drawableHeight() : headlessHeight;
}

// Clamped to at least 1, so a zero or negative size never gets stored.
void Screen::SetHeadlessSize(int width, int height) {
    headlessWidth = std::max(width, 1);
    headlessHeight = std::max(height, 1);
}

} // namespace engine
