#pragma once
#include <deque>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/Random.h"

namespace gametest {

// A generator that hands out queued values and records every draw; installed for the lifetime of the
// object. An unexpected draw fails the test and returns the lower bound.
class ScriptedRandom final : public engine::RandomGenerator {
public:
    ScriptedRandom() { engine::Random::SetGenerator(this); }
    ~ScriptedRandom() override { engine::Random::SetGenerator(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::deque<float> floats;
    std::deque<int> ints;
    std::vector<std::pair<float, float>> floatDraws;
    std::vector<std::pair<int, int>> intDraws;

    float Range(float min, float max) override {
        floatDraws.emplace_back(min, max);
        if (floats.empty()) {
            ADD_FAILURE() << "unexpected float draw in [" << min << ", " << max << "]";
            return min;
        }
        const float value = floats.front();
        floats.pop_front();
        return value;
    }
    int Range(int min, int max) override {
        intDraws.emplace_back(min, max);
        if (ints.empty()) {
            ADD_FAILURE() << "unexpected integer draw in [" << min << ", " << max << ")";
            return min;
        }
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
};

} // namespace gametest
