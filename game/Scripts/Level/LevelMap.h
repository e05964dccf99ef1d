#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/Level/SpawnArea.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavSurface.h"

class EntityController;

// The root component of a level-map template: the spawn areas (index = team; 0 the player's, 1 the first
// opponent's), the navigation surface and the map's own units (bases, resource nodes, pre-placed units)
// with their local poses, three parallel lists that the map reset walks by index.
class LevelMap : public engine::Component {
public:
    std::vector<SpawnArea> spawnAreas;
    engine::Ref<engine::NavSurface> navMeshSurface; // not read by the game
    std::vector<engine::Ref<EntityController>> defaultEntities;
    std::vector<glm::vec3> entityPositions;
    std::vector<glm::quat> entityRotations;

    template <class V>
    void Reflect(V& v) {
        v("spawnAreas", spawnAreas);
        v("navMeshSurface", navMeshSurface);
        v("defaultEntities", defaultEntities);
        v("entityPositions", entityPositions);
        v("entityRotations", entityRotations);
    }

    // The area of `team`, or null when the map has none at that index.
    const SpawnArea* Area(int team) const {
        if (team < 0 || static_cast<size_t>(team) >= spawnAreas.size()) return nullptr;
        return &spawnAreas[static_cast<size_t>(team)];
    }
};
