#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Command line of the game executable.
struct RunOptions {
    bool headless = false;
    uint32_t seed = 0;
    float dt = 1.0f / 60.0f; // fixed frame time (headless)
    double seconds = -1.0;   // run length in unscaled time; < 0: until quit (windowed) or 10 s (headless)
    int64_t frames = -1;     // run length in frames (never together with seconds)
    int width = 1280;
    int height = 720;
    std::string dataDir;    // save folder
    std::string script;     // JSON Lines of timed actions
    std::string dump;       // state dump written at the end
    std::string trace;      // event trace (JSON Lines)
    std::string screenshot; // PNG of the last frame
    bool quiet = false;
    int scene = 0;          // build index of the first scene (3: the unit editor)
    bool developer = false; // developer tools on screen (the stage select's coin cheat)
    bool help = false;      // --help / -h: print the flags and exit

    // Number of frames a headless run lasts.
    int64_t FrameBudget() const;
};

// Parses argv; false with a message on a bad flag or value.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error);
// The one-paragraph usage, printed with a bad flag.
std::string RunOptionsUsage();
// The usage with every flag explained (--help).
std::string RunOptionsHelp();

} // namespace engine
