/*
 * Keeps a four-word xorshift state and a replaceable pointer through which the global draws go.
 * Random::InitState seeds only the built-in generator, so an installed one keeps its own sequence.
 */
#include "engine/random/Random.h"

namespace engine {

void XorShiftGenerator::Seed(uint32_t seed) {
    // Same seeding shape as the classic Mersenne initialisation, so nearby seeds differ quickly.
    x = seed;
    // The added 1 keeps the four words from all being zero, a state xorshift never leaves: seed 0
    // gives y = 1.
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

uint32_t XorShiftGenerator::NextUInt() {
    uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

float XorShiftGenerator::Range(float min, float max) {
    // 23 random bits mapped onto [0, 1] with both ends reachable.
    const float unit = static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
    return min + (max - min) * unit;
}

int XorShiftGenerator::Range(int min, int max) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (max <= min) return 0;
    // Widened to 64 bits because max - min can exceed an int: from -2147483648 to 2147483647 the
    // span is 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(NextUInt() % span));
}

namespace {
XorShiftGenerator builtIn{0};
RandomGenerator* current = &builtIn;
} // namespace

void Random::InitState(uint32_t seed) {
    builtIn.Seed(seed);
}
float Random::Range(float min, float max) {
    return current->Range(min, max);
}
int Random::Range(int min, int max) {
    return current->Range(min, max);
}
void Random::SetGenerator(RandomGenerator* generator) {
    current = generator ? generator : &builtIn;
}
RandomGenerator& Random::Current() {
    return *current;
}

} // namespace engine
