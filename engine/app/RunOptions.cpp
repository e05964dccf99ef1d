#include "engine/app/RunOptions.h"

#include <cmath>

#include "engine/text/NumberText.h"

namespace engine {

int64_t RunOptions::FrameBudget() const {
    if (frames >= 0) return frames;
    const double length = seconds >= 0.0 ? seconds : 10.0;
    return static_cast<int64_t>(std::ceil(length / static_cast<double>(dt) - 1e-4));
}

std::string RunOptionsUsage() {
    return "usage: lane-battle [--headless] [--seed N] [--dt S] [--seconds S | --frames N] [--size WxH]\n"
           "                   [--data-dir DIR] [--script FILE] [--dump FILE] [--trace FILE]\n"
           "                   [--screenshot FILE] [--quiet]";
}

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--quiet") {
            o.quiet = true;
        } else if (flag == "--seed") {
            int seed = 0;
            if (!value(v)) return false;
            if (!TryParseInt(v, seed)) {
                error = "--seed: expected an integer: " + v;
                return false;
            }
            o.seed = static_cast<uint32_t>(seed);
        } else if (flag == "--dt") {
            float dt = 0;
            if (!value(v)) return false;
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
        } else if (flag == "--frames") {
            int n = 0;
            if (!value(v)) return false;
            if (!TryParseInt(v, n) || n < 0) {
                error = "--frames: expected a non-negative integer: " + v;
                return false;
            }
            o.frames = n;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !TryParseInt(v.substr(0, x), w) ||
                !TryParseInt(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size: expected WxH, e.g. 1280x720: " + v;
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (flag == "--data-dir") {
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
    return true;
}

} // namespace engine
