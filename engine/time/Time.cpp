/*
 * Keeps two running clocks, one adding real frame lengths and one adding scaled lengths, so scale
 * 0 freezes the second.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
    ++frames;
    unscaledDelta = unscaledSeconds;
    delta = unscaledSeconds * scale;
    realTime += unscaledSeconds;
    scaledTime += delta;
}

void Time::Reset() {
    delta = unscaledDelta = 0.0f;
    scale = 1.0f;
    scaledTime = realTime = 0.0;
    frames = 0;
}

} // namespace engine
