#pragma once
#include <cstdint>

namespace engine {

// Frame clock. The app advances it once per frame; headless runs use a fixed frame time.
class Time {
public:
    static float deltaTime() { return delta; }
    static float unscaledDeltaTime() { return unscaledDelta; }
    static float timeScale() { return scale; }
    static void SetTimeScale(float value) { scale = value < 0.0f ? 0.0f : value; }
    static double time() { return scaledTime; }
    static double unscaledTime() { return realTime; }
    static uint64_t frameCount() { return frames; }

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    static void BeginFrame(float unscaledSeconds);
    // Back to frame 0, scale 1 (tests and fresh runs).
    static void Reset();

private:
    static inline float delta = 0.0f;
    static inline float unscaledDelta = 0.0f;
    static inline float scale = 1.0f;
    static inline double scaledTime = 0.0;
    static inline double realTime = 0.0;
    static inline uint64_t frames = 0;
};

} // namespace engine
