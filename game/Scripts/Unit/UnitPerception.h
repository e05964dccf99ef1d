#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/math/MathUtil.h"

class EntityController;

// Detection of the units around a unit. The result is that of testing every unit of the manager's list in
// list order (the test below, dead units skipped), but the list is bucketed once per frame into a grid over
// x and z, and a unit only tests the cells its detection reach can touch. Positions and agent radii are
// copied when the grid is built, at the first detection of the frame, and the units' transforms are watched:
// a unit that moves later in the pass (placed on the navigation surface, spawned from the pool, moved by
// code) or is destroyed leaves its cell and is tested on its live state by every later detection; a move
// of a parent (the map) rebuilds the grid. Units with an infinite agent radius, which reach everywhere, are
// always tested. Agent radii are taken to stay put during the pass.
class UnitPerception {
public:
    // The detection test: squared centre distance less the squared sum of the agent radii, below the squared
    // detection range (strict).
    static bool InRange(float d2, float rU, float rS, float detectRange) {
        return d2 - (rU + rS) * (rU + rS) < detectRange * detectRange;
    }

    // Fills self.unitsInRange (and the distances beside it) from `units`.
    static void Detect(EntityController& self, const std::vector<engine::Ref<EntityController>>& units);
    // Asks for the memory the per-frame steps of the next few units of the list will read (the units update
    // in list order, and each lies scattered over several blocks), so it arrives while this unit works.
    static void PrefetchAhead(const EntityController& self);
    // The same by a full scan of the list; the reference the grid must match.
    static void DetectAll(EntityController& self, const std::vector<engine::Ref<EntityController>>& units);
};
