#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Json.h"

namespace engine {

// A timed script: JSON Lines, one action a line, e.g. {"t":1.5,"do":"tap","x":640,"y":600}.
// Each action runs at the start of the first frame whose unscaled time reaches its "t", so a paused
// game can still be scripted. Modules add actions by name.
class Script {
public:
    // Runs one action; false with a message when the action cannot be carried out.
    using Action = std::function<bool(const Json& line, std::string& error)>;
    static void RegisterAction(const std::string& name, Action action);
    static bool HasAction(const std::string& name);

    // Parses the file; unknown actions and malformed lines fail with their line number.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& source, std::string& error);
    // Runs every action now due; false (with `error` set) when one fails.
    bool RunDue(double unscaledTime, std::string& error);
    bool Done() const { return next >= lines.size(); }
    // While an action runs: "file:line" of its script line (for failures reported later), else "".
    static const std::string& RunningLine();
    size_t Size() const { return lines.size(); }

private:
    struct Line {
        double t = 0;
        int number = 0;
        Json json;
    };
    std::vector<Line> lines;
    size_t next = 0;
    std::string source;
};

// Numbers of a script line, checked rather than truncated. An absent field leaves `out` as it is and
// succeeds; a field that is not a number, not whole (for the integer form) or beyond the type's range fails
// with a message naming it, e.g. "\"slot\" must be an integer from 0 to 5: 4294967296".
bool ReadScriptInt(const Json& line, const char* key, int& out, std::string& error, int min, int max);
// Finite and within the float range.
bool ReadScriptFloat(const Json& line, const char* key, float& out, std::string& error);

// Runs `step` at the start of the next frame (before input), e.g. the release of a scripted tap.
void RunNextFrame(std::function<void()> step);
void ClearDeferredSteps();

} // namespace engine
