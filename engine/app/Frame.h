#pragma once

namespace engine {

// One frame of the game, in the fixed order every part of the engine relies on:
// input -> start -> update -> tweens -> routines -> navigation -> animation -> physics -> render.
void RunFrame(float unscaledSeconds);

// Back to a clean slate: no objects, no tweens, no routines, clock at zero (tests and fresh runs).
void ResetRuntime();

// Tears the runtime down in one fixed order before the process exits, so no static object outlives
// what it uses: the objects and their components first (audio sources leave the live list, routines
// and tweens lose their owners), then the suspended routines, the cached assets, the audio output and
// the preference store. Static objects destroyed after it find nothing left to tear down.
void ShutdownRuntime();

} // namespace engine
