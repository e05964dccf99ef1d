#pragma once

namespace engine {

// One frame of the game, in the fixed order every part of the engine relies on:
// input -> start -> update -> tweens -> routines -> navigation -> animation -> physics -> render.
void RunFrame(float unscaledSeconds);

// Back to a clean slate: no objects, no tweens, no routines, clock at zero (tests and fresh runs).
void ResetRuntime();

} // namespace engine
