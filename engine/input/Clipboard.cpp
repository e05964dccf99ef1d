/*
 * Keeps the last text set in one shared state and also passes it to SDL when the video subsystem
 * is running. Reads use only the kept copy, so text copied in another application does not show up
 * in Text().
 */
#include "engine/input/Clipboard.h"

#include <SDL.h>

#include "engine/log/Debug.h"

namespace engine {
namespace {
struct ClipboardState {
    std::string text;
    bool set = false;
};
ClipboardState& State() {
    static ClipboardState state;
    return state;
}
} // namespace

void Clipboard::SetText(const std::string& text) {
    State().text = text;
    State().set = true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Debug::LogError(std::string("Clipboard: the system clipboard refused the text: ") + SDL_GetError());
}

const std::string& Clipboard::Text() {
    return State().text;
}

bool Clipboard::HasText() {
    return State().set;
}

void Clipboard::Reset() {
    State() = {};
}

} // namespace engine
