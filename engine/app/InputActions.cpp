/*
 * Turns script lines into injected finger touches. Both actions read their position and finger
 * through ReadPoint, and a false return with a message in error marks a bad line.
 */
#include "engine/app/InputActions.h"

#include <limits>

#include "engine/app/Script.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
bool ReadPoint(const Json& line, glm::vec2& point, int& finger, std::string& error) {
    auto x = line.find("x"), y = line.find("y");
    // Checked together first, so a line lacking either number gets one message that covers both.
    if (x == line.end() || y == line.end() || !x->is_number() || !y->is_number()) {
        error = "needs numeric \"x\" and \"y\" (screen pixels, origin bottom-left)";
        return false;
    }
    if (!ReadScriptFloat(line, "x", point.x, error) || !ReadScriptFloat(line, "y", point.y, error))
        return false;
    // The callers pass finger uninitialised, so it gets its default of 0 before the key is read.
    finger = 0;
    return ReadScriptInt(line, "finger", finger, error, 0, std::numeric_limits<int>::max());
}
} // namespace

void RegisterInputScriptActions() {
    Script::RegisterAction("touch", [](const Json& line, std::string& error) {
        glm::vec2 point;
        int finger;
        if (!ReadPoint(line, point, finger, error)) return false;
        auto phase = line.find("phase");
        // A missing or non-string phase becomes empty text, which matches no name below and ends
        // in the error.
        const std::string name = phase != line.end() && phase->is_string() ? phase->get<std::string>() : "";
        TouchPhase touchPhase;
        if (name == "began")
            touchPhase = TouchPhase::Began;
        else if (name == "moved")
            touchPhase = TouchPhase::Moved;
        else if (name == "ended")
            touchPhase = TouchPhase::Ended;
        else {
            error = "\"phase\" must be \"began\", \"moved\" or \"ended\"";
            return false;
        }
        Input::InjectTouch(finger, touchPhase, point);
        return true;
    });
    // A tap: the finger goes down in this frame and up in the next.
    Script::RegisterAction("tap", [](const Json& line, std::string& error) {
        glm::vec2 point;
        int finger;
        if (!ReadPoint(line, point, finger, error)) return false;
        Input::InjectTouch(finger, TouchPhase::Began, point);
        // finger and point are captured by value because the callback runs after this handler has
        // returned.
        RunNextFrame([finger, point] { Input::InjectTouch(finger, TouchPhase::Ended, point); });
        return true;
    });
}

} // namespace engine
