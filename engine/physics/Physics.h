#pragma once
#include <cstdint>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;

// Scene queries and world settings.
//
// Overlap queries find the colliders (triggers included) whose exact shape touches the query shape, among
// the enabled colliders on objects active in the hierarchy whose layer bit is set in `layerMask`
// (bit n = layer n). They write at most `capacity` results, sorted by the colliders' creation order (so a
// scene gives the same order on every run; with more hits than room, the earliest-created win), and return
// the count written. They allocate nothing once warm.
//
// Queries see the colliders' poses as of the last sync: every physics step (end of each frame) syncs them,
// an enabled collider starts at its pose of that moment, and SyncTransforms() syncs on demand (after moving
// objects by code when a query in the same frame must see it).
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                             uint32_t layerMask = kAllLayers);
    static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                          Collider** results, int capacity, uint32_t layerMask = kAllLayers);
    static int OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                              Collider** results, int capacity, uint32_t layerMask = kAllLayers);

    static int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                             uint32_t layerMask = kAllLayers) {
        return OverlapSphere(center, radius, results.data(), static_cast<int>(results.size()), layerMask);
    }
    static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                          std::span<Collider*> results, uint32_t layerMask = kAllLayers) {
        return OverlapBox(center, halfExtents, orientation, results.data(), static_cast<int>(results.size()),
                          layerMask);
    }

    // Brings every enabled collider (and kinematic body) to its object's current pose.
    static void SyncTransforms();

    // World settings. They hold for the whole run until ResetSettings (tests).
    static void SetGravity(const glm::vec3& value); // default (0, -9.81, 0)
    static glm::vec3 gravity();
    static void SetGroundPlane(bool enabled); // a static floor at y = 0, on by default
    static bool groundPlane();
    static void ResetSettings();

    // Substeps are at most this long (1/60 s); a frame takes ceil(dt / maxSubstep) of equal length, at
    // most 4.
    static constexpr float kMaxSubstep = 1.0f / 60.0f;
    static constexpr int kMaxSubsteps = 4;

    // Counters for tests and benchmarks.
    static int ColliderCount(); // enabled colliders known to queries
    static int BodyCount();     // enabled rigid bodies
    static bool WorldExists();  // the simulation lives while physics components do
};

} // namespace engine
