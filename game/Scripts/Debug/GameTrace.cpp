/*
 * Writes match events as lines of JSON to one process-wide stream, which exists only between a
 * successful Open and Close. Each event method returns early when there is no stream; otherwise
 * Begin starts the object with the shared fields, the method adds its own, and End closes the
 * object and writes the line. The count of finished matches is kept apart from the stream, so it
 * works without a trace.
 */
#include "Scripts/Debug/GameTrace.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/text/JsonWriter.h"
#include "engine/time/Time.h"

namespace {

// The one owner of the stream; a null pointer means that no trace is open. Being a function-local
// static, it is created on first use.
std::unique_ptr<std::ofstream>& Stream() {
    static std::unique_ptr<std::ofstream> stream;
    return stream;
}

// Starts a line with the frame, the scaled game time and the event name.
engine::JsonWriter Begin(const char* event) {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("frame").Value(static_cast<int64_t>(engine::Time::frameCount()));
    w.Key("time").Value(engine::Time::time());
    w.Key("event").Value(event);
    return w;
}

void Position(engine::JsonWriter& w, const glm::vec3& p) {
    w.Key("position").BeginArray().Value(p.x).Value(p.y).Value(p.z).EndArray();
}

// Dereferences the stream unchecked, so callers must have tested IsOpen() first. Lines end in a
// plain newline without a flush, so the last ones may sit in the buffer until Close().
void End(engine::JsonWriter& w) {
    w.EndObject();
    *Stream() << w.str() << '\n';
}

} // namespace

bool GameTrace::Open(const std::string& path) {
    // Opened into a local first, so a failure leaves an already open trace in place. Binary mode
    // keeps each line end a single byte on every platform.
    auto stream = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        std::fprintf(stderr, "lane-battle: cannot write trace file %s\n", path.c_str());
        return false;
    }
    // Replacing the pointer destroys an earlier stream, which closes its file.
    Stream() = std::move(stream);
    return true;
}

// Does nothing when no trace is open; afterwards events are dropped until the next Open().
void GameTrace::Close() {
    if (Stream()) Stream()->flush();
    Stream().reset();
}

bool GameTrace::IsOpen() {
    return Stream() != nullptr;
}

void GameTrace::Spawn(const std::string& unitId, int team, const glm::vec3& position) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("spawn");
    w.Key("unit").Value(std::string_view(unitId)).Key("team").Value(team);
    Position(w, position);
    End(w);
}

void GameTrace::Death(const std::string& unitId, int team, const glm::vec3& position) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("death");
    w.Key("unit").Value(std::string_view(unitId)).Key("team").Value(team);
    Position(w, position);
    End(w);
}

// The "unit" and "team" keys describe the target that was hit, not the unit that used the ability.
void GameTrace::Hit(const std::string& abilityId, const std::string& targetId, int targetTeam,
                    float hpAfter) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("hit");
    w.Key("ability").Value(std::string_view(abilityId));
    w.Key("unit").Value(std::string_view(targetId)).Key("team").Value(targetTeam).Key("hp").Value(hpAfter);
    End(w);
}

void GameTrace::Wave(const std::string& unitId, int amount, int count) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("wave");
    w.Key("unit").Value(std::string_view(unitId)).Key("amount").Value(amount).Key("count").Value(count);
    End(w);
}

void GameTrace::AiBuy(const std::string& unitId, int team, int count, float cost) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("ai_buy");
    w.Key("unit").Value(std::string_view(unitId)).Key("team").Value(team).Key("count").Value(count);
    w.Key("cost").Value(cost);
    End(w);
}

void GameTrace::CoinDrop(float amount, const glm::vec3& position, float totalDropped) {
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("coin_drop");
    w.Key("amount").Value(amount);
    Position(w, position);
    w.Key("total").Value(totalDropped);
    End(w);
}

namespace {
// Only ever goes up: neither Open() nor Close() resets it, so a caller interested in one match
// must compare against an earlier count.
int matchEnds = 0;
}

int GameTrace::MatchEndCount() {
    return matchEnds;
}

void GameTrace::MatchEnd(int winner, bool campaign) {
    // Counted before the IsOpen() test, so that MatchEndCount() also works without a trace.
    ++matchEnds;
    if (!IsOpen()) return;
    engine::JsonWriter w = Begin("match_end");
    w.Key("winner").Value(winner).Key("mode").Value(campaign ? "campaign" : "versus");
    End(w);
}
