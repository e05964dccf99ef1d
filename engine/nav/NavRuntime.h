#pragma once
// Internal to engine/nav: the state behind surfaces and agents, and the operations both sides use.
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class NavSurface;
class NavAgent;

namespace nav_detail {

struct MeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdFree {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

struct SurfaceRuntime {
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd; // made when the first agent is placed
    dtQueryFilter filter;
    std::vector<NavAgent*> agents; // placed agents
    std::vector<NavAgent*> bySlot; // crowd slot -> agent
    // The surface's world pose (position and rotation), refreshed at every step and call.
    glm::vec3 origin{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool registered = false; // in the list of active surfaces
    uint64_t bake = 0; // the mesh's number, unique among every mesh baked: lookups name the one they used

    glm::vec3 ToLocal(const glm::vec3& world) const { return inverseRotation * (world - origin); }
    glm::vec3 ToWorld(const glm::vec3& local) const { return rotation * local + origin; }
};

// How far from its object an agent looks for the surface when it is placed.
inline constexpr float kPlaceReach = 2.0f;
// How far from a destination the surface is searched for the point to walk to.
inline constexpr float kDestinationReach = 10.0f;
// An agent closer than this to its destination has arrived and brakes.
inline constexpr float kArriveDistance = 0.05f;
// An object moved by more than this since the last step was moved by code.
inline constexpr float kMovedByCode = 1e-3f;

// When a failed placement is reported: never, at the next navigation step (by then a surface that wakes later
// in the same tree may have taken the agent), or at once (explicit calls).
enum class PlaceReport { Quiet, Later, Now };

// Friend of NavSurface and NavAgent; everything the module does across both lives here.
struct Access {
    // Module state: active surfaces, agents waiting for a surface.
    static std::vector<NavSurface*>& Surfaces();
    static std::vector<NavAgent*>& Waiting();
    static void EnsureStepHook();
    static void Step();

    static SurfaceRuntime& Runtime(NavSurface& s);
    static void RefreshPose(NavSurface& s);
    static bool Nearest(NavSurface& s, const glm::vec3& local, const glm::vec3& halfExtents, glm::vec3& point,
                        dtPolyRef& ref);
    static bool EnsureCrowdSlot(NavSurface& s);
    static void ReleaseCrowd(NavSurface& s);
    static void DropAllAgents(NavSurface& s, bool keepTargets);
    static void OnSurfaceReady(NavSurface& s);

    // Agents.
    static bool TryPlace(NavAgent& a, PlaceReport report);
    static void ReportUnplaced();
    static bool Attach(NavSurface& s, NavAgent& a, const glm::vec3& local);
    static void Detach(NavAgent& a, bool keepTarget);
    static void AddWaiting(NavAgent& a);
    static void RemoveWaiting(NavAgent& a);
    static void RetryWaiting(bool onlyMoved);
    static void ApplyParams(NavAgent& a);
    static bool FollowObject(NavAgent& a);
    static bool Relocate(NavAgent& a, const glm::vec3& local);
    static bool RequestTarget(NavAgent& a);
    static void WriteBack(NavAgent& a, float dt);
    static void TurnTowardMotion(NavAgent& a, glm::vec3 motion, float dt);
    static float Remaining(const NavAgent& a);
};

} // namespace nav_detail
} // namespace engine
