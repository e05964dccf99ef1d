#pragma once
#include <DetourCrowd.h>

namespace engine {

// How every crowd of the game steers. The nav layer builds its crowds with these, and the crowd
// benchmark builds its raw baseline with the same, so both sides do the same steering work.
namespace crowd {

// Agent slots a crowd starts with; a full crowd is rebuilt with twice as many.
constexpr int kInitialCapacity = 2048;

// A crowd over `mesh` with our avoidance settings; null when Detour refuses (out of memory).
dtCrowd* Create(int capacity, float maxAgentRadius, dtNavMesh* mesh);

// Parameters of one agent: its size, top speed and acceleration, with our steering flags.
dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration);

} // namespace crowd
} // namespace engine
