#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class dtNavMesh;

namespace engine {

class NavAgent;
namespace nav_detail {
struct SurfaceRuntime;
struct Access;
} // namespace nav_detail

// A box in the surface's local space: its centre, its full size on each axis and a turn about the
// local Y axis in degrees.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float yaw = 0.0f;

    template <class V>
    void Reflect(V& v) {
        v("center", center);
        v("size", size);
        v("yaw", yaw);
    }
};

// An upright cylinder in the surface's local space: the centre of its volume, its radius and full height.
struct NavCylinder {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;

    template <class V>
    void Reflect(V& v) {
        v("center", center);
        v("radius", radius);
        v("height", height);
    }
};

// The navigation surface of a map, baked with Recast from the walkable geometry described by its fields.
//
// Geometry, all in this object's local space (its world position and rotation; its scale is not applied):
// - `size`: a flat ground rectangle at local y 0, centred on the object, `size.x` wide along local X and
//   `size.y` deep along local Z. (0, 0) means no rectangle.
// - `groundBoxes`: solid blocks whose top faces are walkable too (platforms, ramps' landings, extra lanes);
//   their sides are walls.
// - `obstacleBoxes`, `obstacleCylinders`: volumes that block walking. Each carves the walkable ground under
//   its footprint wherever the ground lies between its top and `agentHeight` below its bottom (an agent
//   cannot pass under it), so an obstacle standing on the ground (bottom at y 0) carves it.
// The bake keeps agents of `agentRadius` clear of every wall, obstacle and ground edge.
//
// The bake runs when the component first wakes (configure the fields before the object is active, as the
// template loader does) or on Bake(). The mesh stays in local space: the object may move or turn (a map
// sliding in) without a new bake; agents are carried with it. Several surfaces may exist; an agent walks on
// the one it was placed on. A disabled surface drops its agents and is ignored until enabled again.
class NavSurface : public Component {
public:
    glm::vec2 size{0.0f};
    std::vector<NavBox> groundBoxes;
    std::vector<NavBox> obstacleBoxes;
    std::vector<NavCylinder> obstacleCylinders;

    // Bake settings: the agent the mesh is made for, and the voxel size of the bake.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45.0f; // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    // Agent slots the surface's crowd starts with (it grows when full).
    int maxAgents = 128;

    template <class V>
    void Reflect(V& v) {
        v("size", size);
        v("groundBoxes", groundBoxes);
        v("obstacleBoxes", obstacleBoxes);
        v("obstacleCylinders", obstacleCylinders);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentMaxClimb", agentMaxClimb);
        v("agentMaxSlope", agentMaxSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("maxAgents", maxAgents);
    }

    NavSurface();
    ~NavSurface() override;

    // Bakes the mesh from the current fields, replacing the previous one; agents on the surface are placed
    // again at their positions and keep their destinations. False (with a logged error naming the object and
    // the field) when the description is bad or leaves nothing walkable; the old mesh is then kept.
    bool Bake();
    bool baked() const;

    // The nearest point of the surface to `worldPoint` within `halfExtents` (world units per axis, measured
    // in the surface's axes). False when the surface is not baked, not active, or has no point in that box.
    bool SamplePosition(const glm::vec3& worldPoint, const glm::vec3& halfExtents, glm::vec3& hit) const;

    // Agents currently placed on this surface.
    int agentCount() const;
    // The baked Detour mesh (in local space), or null; for tools and benchmarks.
    const dtNavMesh* navMesh() const;

    glm::vec3 WorldToSurface(const glm::vec3& worldPoint) const;
    glm::vec3 SurfaceToWorld(const glm::vec3& localPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct nav_detail::Access;
    std::unique_ptr<nav_detail::SurfaceRuntime> runtime;
};

} // namespace engine
