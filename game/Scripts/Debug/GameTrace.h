#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class JsonWriter;
}

// The match event log of headless runs: one JSON line per event,
// {"frame":N,"time":T,"event":E,...}, T the scaled game time. Events are written only while a trace is open.
class GameTrace {
public:
    // Opens (truncates) the file; false with a message on stderr when it cannot be written.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    static void Spawn(const std::string& unitId, int team, const glm::vec3& position);
    static void Death(const std::string& unitId, int team, const glm::vec3& position);
    static void Hit(const std::string& abilityId, const std::string& targetId, int targetTeam, float hpAfter);
    static void Wave(const std::string& unitId, int amount, int count);
    static void AiBuy(const std::string& unitId, int team, int count, float cost);
    static void CoinDrop(float amount, const glm::vec3& position, float totalDropped);
    static void MatchEnd(int winner, bool campaign);

    // Matches decided since start-up (counted with or without an open trace).
    static int MatchEndCount();
};
