#pragma once
#include <string>

namespace engine {

// The system clipboard's text. With a window, SetText hands the text to the system through SDL; the text
// is also kept here, so a headless run (no window) can show it in its dump and a script can check it.
class Clipboard {
public:
    static void SetText(const std::string& text);
    // The last text set in this run ("" when none).
    static const std::string& Text();
    static bool HasText();
    // Forgets the kept text (between tests).
    static void Reset();
};

} // namespace engine
