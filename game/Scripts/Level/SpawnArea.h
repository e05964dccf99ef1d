#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Where one team's units may appear: each marker stands for an axis-aligned rectangle on the ground, centred
// on the marker's world position (x, z), as wide along world X as its local scale x and as deep along world
// Z as its local scale z. Height, y scale and rotation play no part.
struct SpawnArea {
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;

    template <class V>
    void Reflect(V& v) {
        v("spawnPoints", spawnPoints);
    }

    // Inside any marker's rectangle (strictly: a point on an edge is outside). point.y is not looked at.
    bool Contains(const glm::vec3& point) const;

    // A random spawn place: one marker drawn uniformly (Random::Range(0, count)), its world position as the
    // centre and half its local scale as the extents. False (nothing drawn, nothing written) when the area
    // has no markers at all; a destroyed marker that is drawn also gives false.
    bool RandomSpawnPlace(glm::vec3& centre, glm::vec3& extents) const;
};
