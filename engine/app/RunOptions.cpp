/*
 * Parses the command line into a RunOptions and converts the run length to frames. ParseRunOptions
 * stores values as it walks the arguments, so a false return can leave the struct partly filled,
 * and a repeated flag keeps its last value. Checks that involve two flags wait until the loop is
 * over, since flags come in any order. FramesFor serves both the parser's range check and
 * FrameBudget, which keeps the two in agreement.
 */
#include "engine/app/RunOptions.h"

#include <charconv>
#include <limits>

#include "engine/text/FloatToInt.h"
#include "engine/text/NumberText.h"

namespace engine {
namespace {

// Frames a run can last: what --frames takes.
constexpr int64_t kMaxFrames = std::numeric_limits<int>::max();

// Enough frames of `dt` to cover `seconds` (a hair under a whole frame does not add one).
bool FramesFor(double seconds, float dt, int& frames) {
    // At 7 s and a dt of 0.7, the float lies just under 0.7 and the quotient is about 10.0000002;
    // without the subtraction that would round up to 11 frames instead of 10. A real remainder
    // still adds a frame: 1 s at 0.3 is about 3.33 and gives 4.
    return TryFloatToInt(seconds / static_cast<double>(dt) - 1e-4, frames, FractionRule::Up);
}

// Unsigned decimal that must fit 32 bits: "0" to "4294967295".
bool TryParseUint32(std::string_view text, uint32_t& out) {
    // The empty test comes first because front() needs at least one character.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with end short of
    // the text and is refused; "4294967296" is refused through the error code. out changes only on
    // success.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace

// An explicit frame count wins, including 0; otherwise the length comes from seconds, or from 10 s
// when that is negative. With no flags that is 10 s at 1/60, or 600 frames.
int64_t RunOptions::FrameBudget() const {
    if (frames >= 0) return frames;
    int budget = 0;
    // Parsing refused lengths beyond the range, so this holds for every parsed set of flags.
    return FramesFor(seconds >= 0.0 ? seconds : 10.0, dt, budget) ? budget : kMaxFrames;
}

std::string RunOptionsUsage() {
    return "usage: lane-battle [--headless] [--seed N] [--dt S] [--seconds S | --frames N] [--size WxH]\n"
           "                   [--data-dir DIR] [--script FILE] [--dump FILE] [--trace FILE]\n"
           "                   [--screenshot FILE] [--scene N] [--dev] [--quiet] [--help]";
}

std::string RunOptionsHelp() {
    return RunOptionsUsage() +
           "\n\n"
           "  --headless         no window, sound or wall clock: fixed frame time, nothing drawn\n"
           "  --seed N           seed of the random generator, 0 to 4294967295 (default 0)\n"
           "  --dt S             fixed frame time in seconds, in (0, 1] (default 1/60)\n"
           "  --seconds S        run length in unscaled seconds (headless default 10)\n"
           "  --frames N         run length in frames (not with --seconds)\n"
           "  --size WxH         screen size in pixels (default 1280x720)\n"
           "  --data-dir DIR     save folder (default $XDG_DATA_HOME/lane-battle)\n"
           "  --script FILE      timed actions, one JSON object a line\n"
           "  --dump FILE        state dump as JSON at the end\n"
           "  --trace FILE       one JSON line per game event\n"
           "  --screenshot FILE  PNG of the last frame (windowed only)\n"
           "  --scene N          start in scene N instead of the boot scene: 0 boot, 1 home, 2 game,\n"
           "                     3 the unit editor (a developer scene)\n"
           "  --dev              show the developer tools (the coin cheat on the stage select)\n"
           "  --quiet            no info lines on stderr\n"
           "  -h, --help         this text\n"
           "\n"
           "Content is read from $LB_CONTENT_DIR when set, else from the executable's build or install "
           "tree.\n"
           "Exit status: 0 clean run, 2 bad flags, 3 bad script, 4 a scene could not be brought up,\n"
           "5 dump, trace or screenshot not written, 6 no window.";
}

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    bool secondsGiven = false;
    // Quoted by the range error below, which the default length can also trigger when dt is tiny.
    std::string secondsText = "10";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the following argument as it stands, even one that starts with dashes, and moves i
        // past it so the loop does not read it as a flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--quiet") {
            o.quiet = true;
        } else if (flag == "--dev") {
            o.developer = true;
        } else if (flag == "--scene") {
            int index = 0;
            if (!value(v)) return false;
            if (!TryParseInt(v, index) || index < 0) {
                error = "--scene: expected a scene build index (0 boot, 1 home, 2 game, 3 unit editor): " + v;
                return false;
            }
            o.scene = index;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            if (!TryParseUint32(v, o.seed)) {
                error = "--seed: expected an integer from 0 to 4294967295: " + v;
                return false;
            }
        } else if (flag == "--dt") {
            float dt = 0;
            if (!value(v)) return false;
            // Written as !(dt > 0) so that NaN is refused too; a zero dt would be a division by
            // zero in FramesFor.
            if (!TryParseFloat(v, dt) || !(dt > 0.0f) || dt > 1.0f) {
                error = "--dt: expected seconds in (0, 1]: " + v;
                return false;
            }
            o.dt = dt;
        } else if (flag == "--seconds") {
            float s = 0;
            if (!value(v)) return false;
            if (!TryParseFloat(v, s) || s < 0.0f) {
                error = "--seconds: expected a non-negative number: " + v;
                return false;
            }
            o.seconds = s;
            secondsGiven = true;
            secondsText = v;
        } else if (flag == "--frames") {
            int n = 0;
            if (!value(v)) return false;
            if (!TryParseInt(v, n) || n < 0) {
                error = "--frames: expected an integer from 0 to " + std::to_string(kMaxFrames) + ": " + v;
                return false;
            }
            o.frames = n;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // The missing x must be tested before the substr calls. "1280x720" splits into "1280"
            // and "720"; a side that does not parse or lies outside 16 to 16384 is refused.
            if (x == std::string::npos || !TryParseInt(v.substr(0, x), w) ||
                !TryParseInt(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size: expected WxH, e.g. 1280x720: " + v;
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (flag == "--data-dir") {
            // Path flags write straight into the options; the helper leaves the target untouched
            // when nothing follows.
            if (!value(o.dataDir)) return false;
        } else if (flag == "--script") {
            if (!value(o.script)) return false;
        } else if (flag == "--dump") {
            if (!value(o.dump)) return false;
        } else if (flag == "--trace") {
            if (!value(o.trace)) return false;
        } else if (flag == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else {
            error = "unknown flag: " + flag;
            return false;
        }
    }
    // Help skips the checks below, so it works beside clashing lengths, but a bad flag in the loop
    // has already failed.
    if (o.help) return true;
    if (secondsGiven && o.frames >= 0) {
        error = "--seconds and --frames both set the run length: give one";
        return false;
    }
    // The run length in frames must be one --frames could give.
    if (o.frames < 0) {
        int frames = 0;
        // The count itself is thrown away; FrameBudget works it out again. Without --seconds the
        // message blames --dt, as only a very small dt can push 10 s past the limit.
        if (!FramesFor(secondsGiven ? o.seconds : 10.0, o.dt, frames)) {
            error = std::string(secondsGiven ? "--seconds" : "--dt") + ": out of range: " + secondsText +
                    " s at --dt " + FloatToString(o.dt) + " is more than " + std::to_string(kMaxFrames) +
                    " frames";
            return false;
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot: nothing is drawn with --headless; run windowed (SDL_VIDEODRIVER=offscreen "
                "without a display)";
        return false;
    }
    return true;
}

} // namespace engine
