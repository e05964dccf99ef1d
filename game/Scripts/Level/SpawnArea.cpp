/*
 * Tests points against a team's marker rectangles and draws a place to spawn in. Both read the
 * markers' transforms at call time, so a moved or rescaled marker counts at once.
 */
#include "Scripts/Level/SpawnArea.h"

#include <cmath>

#include "engine/random/Random.h"

bool SpawnArea::Contains(const glm::vec3& point) const {
    for (const auto& marker : spawnPoints) {
        const engine::GameObject* object = marker.get();
        if (!object) continue;
        const glm::vec3 c = object->transform().position();
        const glm::vec3 s = object->transform().localScale();
        // A marker at x 4 with scale x 6 covers x from 1 to 7; at 7 the test is 3 < 3, which
        // fails.
        if (std::fabs(point.x - c.x) < s.x * 0.5f && std::fabs(point.z - c.z) < s.z * 0.5f) return true;
    }
    return false;
}

bool SpawnArea::RandomSpawnPlace(glm::vec3& centre, glm::vec3& extents) const {
    if (spawnPoints.empty()) return false;
    const int k = engine::Random::Range(0, static_cast<int>(spawnPoints.size()));
    const engine::GameObject* marker = spawnPoints[static_cast<size_t>(k)].get();
    if (!marker) return false;
    centre = marker->transform().position();
    extents = marker->transform().localScale() * 0.5f;
    return true;
}
