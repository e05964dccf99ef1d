#pragma once
#include <cstdint>

namespace engine {

// Source of the global random sequence. Tests may install a scripted one.
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    // Uniform float in [min, max], both ends included.
    virtual float Range(float min, float max) = 0;
    // Uniform integer in [min, max); 0 when the range is empty.
    virtual int Range(int min, int max) = 0;
};

// xorshift128: small, fast, and the same sequence on every platform for a given seed.
class XorShiftGenerator final : public RandomGenerator {
public:
    explicit XorShiftGenerator(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    float Range(float min, float max) override;
    int Range(int min, int max) override;

private:
    uint32_t x = 0, y = 0, z = 0, w = 0;
};

// The one global generator every random draw of the game uses.
class Random {
public:
    static void InitState(uint32_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value() { return Range(0.0f, 1.0f); }
    // Installs a generator (not owned); nullptr restores the built-in one.
    static void SetGenerator(RandomGenerator* generator);
    static RandomGenerator& Current();
};

} // namespace engine
