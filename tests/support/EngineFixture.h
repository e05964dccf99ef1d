#pragma once
#include <gtest/gtest.h>

#include "engine/app/Frame.h"
#include "engine/random/Random.h"

namespace testsupport {

// Each test starts on an empty world with the clock at zero and a seeded generator,
// and drives the real frame loop with a fixed frame time.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine::ResetRuntime();
        engine::Random::SetGenerator(nullptr);
        engine::Random::InitState(12345);
    }
    void TearDown() override { engine::ResetRuntime(); }

    void Step(int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine::RunFrame(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = kDt) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
};

} // namespace testsupport
