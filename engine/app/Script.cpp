/*
 * Turns JSON Lines text into a time-ordered list of actions and runs them as the clock reaches
 * them. LoadText checks each line against the process-wide action registry, so actions have to be
 * registered before a script is loaded; RunDue then walks the list with `next` and looks each
 * action up by name. The number readers serve the actions, which get their own JSON line back.
 * Steps that an action wants carried out a frame later wait in one shared queue, which a
 * begin-frame hook empties.
 */
#include "engine/app/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/FrameHooks.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/JsonRead.h"
#include "engine/text/FloatToInt.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Built on first use, so registering works even from another file's static initializers.
std::map<std::string, Script::Action>& Actions() {
    static std::map<std::string, Script::Action> actions;
    return actions;
}
struct DeferredStep {
    uint64_t afterFrame;
    std::function<void()> step;
};
std::vector<DeferredStep> deferredSteps;
std::string runningLine;
} // namespace

void Script::RegisterAction(const std::string& name, Action action) {
    Actions()[name] = std::move(action);
}
bool Script::HasAction(const std::string& name) {
    return Actions().count(name) > 0;
}

bool Script::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!Assets::ReadText(file, text, error)) return false;
    return LoadText(text, file, error);
}

bool Script::LoadText(const std::string& text, const std::string& sourceName, std::string& error) {
    source = sourceName;
    // The previous script is dropped before parsing starts, so a failed load does not bring it
    // back.
    lines.clear();
    next = 0;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Blank lines are skipped after counting, so reported numbers match the file; \r covers
        // CRLF endings.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = source + ":" + std::to_string(number) + ": ";
        // The JSON reader would stop at a NUL byte and take what follows as the end of the text.
        if (const size_t nul = raw.find('\0'); nul != std::string::npos) {
            error = where + "NUL byte at column " + std::to_string(nul + 1);
            return false;
        }
        Json json;
        if (!ParseJson(raw, source + ":" + std::to_string(number), json, error)) return false;
        if (!json.is_object()) {
            error = where + "not a JSON object (each line holds one object, e.g. {\"t\":1,\"do\":\"quit\"})";
            return false;
        }
        double t = 0.0;
        if (auto it = json.find("t"); it != json.end()) {
            if (!it->is_number() || it->get<double>() < 0.0) {
                error = where + "\"t\" must be a non-negative number";
                return false;
            }
            t = it->get<double>();
        }
        auto action = json.find("do");
        if (action == json.end() || !action->is_string()) {
            error = where + "missing \"do\"";
            return false;
        }
        if (!HasAction(action->get<std::string>())) {
            error = where + "unknown action \"" + action->get<std::string>() + "\"";
            return false;
        }
        // `action` points into `json`, so it must not be used once `json` has been moved away
        // here.
        lines.push_back({t, number, std::move(json)});
    }
    // Actions at the same time keep their file order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.t < b.t; });
    return true;
}

bool Script::RunDue(double unscaledTime, std::string& error) {
    // A small tolerance so "t": 0.5 runs in the frame that reaches 0.5 despite float steps.
    while (next < lines.size() && lines[next].t <= unscaledTime + 1e-6) {
        // `next` moves on before the action runs, so a failed line is not tried again by a later
        // call.
        const Line& line = lines[next++];
        const std::string name = line.json["do"].get<std::string>();
        std::string problem;
        runningLine = source + ":" + std::to_string(line.number);
        const bool done = Actions()[name](line.json, problem);
        runningLine.clear();
        if (!done) {
            error = source + ":" + std::to_string(line.number) + ": " + name + ": " + problem;
            return false;
        }
    }
    return true;
}

namespace {
std::string NumberText(const Json& value) {
    return value.is_number() ? value.dump() : std::string(value.type_name());
}
} // namespace

bool ReadScriptInt(const Json& line, const char* key, int& out, std::string& error, int min, int max) {
    auto it = line.find(key);
    if (it == line.end()) return true;
    int value = 0;
    // Integers beyond 2^53 lose precision as doubles, but not their being out of range.
    if (!it->is_number() || !TryFloatToInt(it->get<double>(), value) || value < min || value > max) {
        error = std::string("\"").append(key).append("\" must be an integer from ");
        error.append(std::to_string(min)).append(" to ").append(std::to_string(max));
        error.append(": ").append(NumberText(*it));
        return false;
    }
    // Written only after every check, so a rejected field leaves the caller's default untouched.
    out = value;
    return true;
}

bool ReadScriptFloat(const Json& line, const char* key, float& out, std::string& error) {
    auto it = line.find(key);
    if (it == line.end()) return true;
    const double value = it->is_number() ? it->get<double>() : 0.0;
    // Written as a negated <= so that NaN fails too. The check comes before the cast because 1e39,
    // fine as a double, has no float value to convert to.
    if (!it->is_number() || !(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        error = std::string("\"").append(key).append("\" must be a number within the float range: ");
        error.append(NumberText(*it));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

const std::string& Script::RunningLine() {
    return runningLine;
}

void RunNextFrame(std::function<void()> step) {
    FrameHooks::Set(FramePhase::BeginFrame, "next-frame-steps", [] {
        const uint64_t frame = Time::frameCount();
        // Due steps are moved out before the first of them runs: a step may call RunNextFrame
        // itself, which grows `deferredSteps` and would invalidate the iterator.
        std::vector<DeferredStep> due;
        for (auto it = deferredSteps.begin(); it != deferredSteps.end();) {
            // A step queued in frame 10 has afterFrame 10 and becomes due once the count is 11,
            // even if this hook still runs in frame 10.
            if (it->afterFrame < frame) {
                due.push_back(std::move(*it));
                it = deferredSteps.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due) d.step();
    });
    deferredSteps.push_back({Time::frameCount(), std::move(step)});
}

void ClearDeferredSteps() {
    // Steps still waiting are dropped without being run, including the queued release of a click.
    deferredSteps.clear();
}

} // namespace engine
