#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSurface;
namespace nav_detail {
struct Access;
}

// Walks its object over a navigation surface with Detour's crowd (paths, steering, avoidance of other
// agents). The navigation step of each frame moves the object (y from the surface) and, when
// `updateRotation` is set, turns it toward its motion.
//
// Enabling the agent places it on the nearest point of the nearest active surface within 2 units of its
// object (the object is snapped there). With no surface in reach it stays unplaced: unless a surface takes it
// before the next navigation step, an error is logged then; it is placed as soon as a surface appears under
// it or code moves it onto one. Code that moves the object
// (a unit set at its spawn point) moves the agent too: the next step or call puts it on the surface there.
//
// Field changes apply at the next navigation step or call. Calls on a disabled or unplaced agent log an
// error and do nothing.
class NavAgent : public Component {
public:
    float speed = 3.5f;            // top speed, units per second
    float acceleration = 40.0f;    // units per second squared
    float angularSpeed = 120.0f;   // degrees per second, when the agent turns its object
    float stoppingDistance = 0.0f; // brakes once the remaining distance is this short
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true; // false: the agent never turns its object

    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
        v("acceleration", acceleration);
        v("angularSpeed", angularSpeed);
        v("stoppingDistance", stoppingDistance);
        v("radius", radius);
        v("height", height);
        v("updateRotation", updateRotation);
    }

    // Projects `target` (world) to the nearest point of the agent's surface and walks there. Calling it every
    // frame with the same or a slowly moving target keeps the current path. False (logged) when the agent is
    // not active and placed, or when the surface has no point near the target.
    bool SetDestination(const glm::vec3& target);
    // Forgets the destination; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent (and its object) to the nearest surface point near `position`, keeping its destination.
    bool Warp(const glm::vec3& position);

    // World velocity; zero while disabled or unplaced.
    glm::vec3 velocity() const;
    // True from a successful SetDestination until ResetPath, a disable, or a move off the surface.
    bool hasPath() const { return hasTarget; }
    // The projected destination (world), meaningful while hasPath().
    glm::vec3 destination() const;
    // Distance left along the path (0 without a path).
    float remainingDistance() const;
    bool isOnNavMesh() const { return surface != nullptr; }
    NavSurface* navSurface() const { return surface; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct nav_detail::Access;

    NavSurface* surface = nullptr;  // the surface it is placed on
    int slot = -1;                  // index in that surface's crowd
    int listIndex = -1;             // index in that surface's agent list
    bool waiting = false;           // enabled but unplaced
    bool reportPending = false;     // its failed placement is to be logged at the next step
    glm::vec3 lastLocal{0.0f};      // position last written, in the surface's space
    glm::vec3 lastTriedWorld{0.0f}; // where placement last failed
    // Destination, in the surface's space.
    bool hasTarget = false;
    bool braking = false; // arrived (or within stoppingDistance): the crowd target is cleared, the path kept
    glm::vec3 targetLocal{0.0f};
    uint64_t targetRef = 0;
    const NavSurface* targetSurface = nullptr; // the surface targetLocal belongs to
    // The last destination looked up on the surface (asked for again and again while a unit walks there).
    struct Lookup {
        uint64_t bake = 0;     // the surface mesh's number (0: none)
        glm::vec3 asked{0.0f}; // in the surface's space
        glm::vec3 point{0.0f};
        uint64_t ref = 0;
    } lookup;
    // Parameters the crowd agent was last given.
    float appliedSpeed = -1.0f, appliedAcceleration = -1.0f, appliedRadius = -1.0f, appliedHeight = -1.0f;
};

} // namespace engine
