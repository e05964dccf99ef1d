/*
 * Runs a surface from bake to shutdown: it builds the mesh and its query, lists the surface while
 * it is enabled, and converts points between world and local space. The crowd is created when a
 * slot is first needed and replaced by a larger one when full. Query and crowd both point into the
 * mesh, so they must go before the mesh does. Agents that lose their place move to the waiting
 * list and are tried again when a surface becomes ready.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavRuntime.h"

namespace engine {

using nav_detail::Access;
using nav_detail::SurfaceRuntime;

namespace {
constexpr int kQueryNodes = 512;

std::string Describe(const NavSurface& s) {
    return "NavSurface on '" + (s.gameObject() ? s.gameObject()->Path() : std::string()) + "'";
}
} // namespace

// Constructor and destructor are defined here because SurfaceRuntime is incomplete in the header,
// and unique_ptr needs the full type to delete it.
NavSurface::NavSurface() : runtime(std::make_unique<SurfaceRuntime>()) {}
NavSurface::~NavSurface() = default;

// Mesh and query are both complete before the running state is touched, so a failure leaves the
// old mesh and its agents as they were.
bool NavSurface::Bake() {
    std::string error;
    dtNavMesh* baked = nav_detail::BakeNavMesh(*this, error);
    if (!baked) {
        Debug::LogError(Describe(*this) + ": " + error);
        return false;
    }
    std::unique_ptr<dtNavMesh, nav_detail::MeshFree> mesh(baked);
    std::unique_ptr<dtNavMeshQuery, nav_detail::QueryFree> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        Debug::LogError(Describe(*this) + ": the navigation query could not be created");
        return false;
    }
    // Agents on the old mesh are placed again on the new one, destinations kept.
    Access::DropAllAgents(*this, true);
    // The agents' slots belong to this crowd, so they are detached first; the crowd refers to the
    // old mesh, so it goes before that mesh is replaced.
    Access::ReleaseCrowd(*this);
    // Assigned before the mesh: this destroys the old query while the mesh it points to still
    // exists.
    runtime->query = std::move(query);
    runtime->mesh = std::move(mesh);
    // One counter for all surfaces. The first bake gets 1, so 0 means never baked.
    static uint64_t bakes = 0;
    runtime->bake = ++bakes;
    if (runtime->registered) Access::OnSurfaceReady(*this);
    return true;
}

bool NavSurface::baked() const {
    return runtime->mesh != nullptr;
}

const dtNavMesh* NavSurface::navMesh() const {
    return runtime->mesh.get();
}

int NavSurface::agentCount() const {
    return static_cast<int>(runtime->agents.size());
}

glm::vec3 NavSurface::WorldToSurface(const glm::vec3& worldPoint) const {
    // The object may have moved since the last step. The cast is needed because the refresh writes
    // the cached pose.
    Access::RefreshPose(const_cast<NavSurface&>(*this));
    return runtime->ToLocal(worldPoint);
}

glm::vec3 NavSurface::SurfaceToWorld(const glm::vec3& localPoint) const {
    Access::RefreshPose(const_cast<NavSurface&>(*this));
    return runtime->ToWorld(localPoint);
}

bool NavSurface::SamplePosition(const glm::vec3& worldPoint, const glm::vec3& halfExtents,
                                glm::vec3& hit) const {
    if (!runtime->registered || !runtime->mesh) return false;
    auto& self = const_cast<NavSurface&>(*this);
    Access::RefreshPose(self);
    glm::vec3 point;
    dtPolyRef ref = 0;
    // `hit` is left untouched when nothing is found.
    if (!Access::Nearest(self, runtime->ToLocal(worldPoint), halfExtents, point, ref)) return false;
    hit = runtime->ToWorld(point);
    return true;
}

void NavSurface::Awake() {
    // A mesh baked by an earlier call to Bake() is kept. If this bake fails, the surface can still
    // be enabled but has no mesh to place agents on.
    if (!runtime->mesh) Bake();
}

void NavSurface::OnEnable() {
    Access::EnsureStepHook();
    auto& surfaces = Access::Surfaces();
    // The search prevents a second entry, which would make Step update this surface twice per
    // frame.
    if (std::find(surfaces.begin(), surfaces.end(), this) == surfaces.end()) surfaces.push_back(this);
    runtime->registered = true;
    if (runtime->mesh) Access::OnSurfaceReady(*this);
}

void NavSurface::OnDisable() {
    // Destinations are dropped here, unlike in Bake(). The mesh stays, so enabling again needs no
    // new bake.
    Access::DropAllAgents(*this, false);
    Access::ReleaseCrowd(*this);
    std::erase(Access::Surfaces(), this);
    runtime->registered = false;
}

namespace nav_detail {

SurfaceRuntime& Access::Runtime(NavSurface& s) {
    return *s.runtime;
}

void Access::RefreshPose(NavSurface& s) {
    SurfaceRuntime& rt = *s.runtime;
    const Transform& t = *s.transform();
    rt.origin = t.position();
    rt.rotation = t.rotation();
    // The conjugate equals the inverse only for a unit quaternion.
    rt.inverseRotation = glm::conjugate(rt.rotation);
}

bool Access::Nearest(NavSurface& s, const glm::vec3& local, const glm::vec3& halfExtents, glm::vec3& point,
                     dtPolyRef& ref) {
    SurfaceRuntime& rt = *s.runtime;
    ref = 0;
    if (!rt.query) return false;
    const float center[3] = {local.x, local.y, local.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    // Detour reports success with a reference of 0 when the search box holds no polygon, so both
    // are tested.
    if (dtStatusFailed(rt.query->findNearestPoly(center, extents, &rt.filter, &ref, nearest)) || ref == 0)
        return false;
    point = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Makes sure one more agent fits: creates the crowd, finds room in it, or doubles it. With 128
// slots, the 129th agent triggers a crowd of 256.
bool Access::EnsureCrowdSlot(NavSurface& s) {
    SurfaceRuntime& rt = *s.runtime;
    if (!rt.mesh) return false;
    const float maxRadius = s.agentRadius;
    if (!rt.crowd) {
        // Clamped again because the field can change after the bake checked it.
        const int capacity = std::max(s.maxAgents, 1);
        rt.crowd.reset(crowd::Create(capacity, maxRadius, rt.mesh.get()));
        if (!rt.crowd) return false;
        rt.bySlot.assign(static_cast<size_t>(capacity), nullptr);
        return true;
    }
    // getAgentCount is the number of slots, not of active agents.
    const int capacity = rt.crowd->getAgentCount();
    if (static_cast<int>(rt.agents.size()) < capacity) return true;

    // Full: a crowd twice the size takes every agent over where it stands, with its destination.
    std::unique_ptr<dtCrowd, CrowdFree> bigger(crowd::Create(capacity * 2, maxRadius, rt.mesh.get()));
    if (!bigger) return false;
    std::vector<NavAgent*> bySlot(static_cast<size_t>(capacity) * 2, nullptr);
    for (NavAgent* a : rt.agents) {
        const dtCrowdAgent* old = rt.crowd->getAgent(a->slot);
        // Slot numbers may differ in the new crowd, so the agent and the slot table are updated
        // together.
        a->slot = bigger->addAgent(old->npos, &old->params);
        bySlot[static_cast<size_t>(a->slot)] = a;
    }
    rt.crowd = std::move(bigger);
    rt.bySlot = std::move(bySlot);
    // Agents added to a crowd start without a target, so moving ones ask again once the new crowd
    // and table are in place.
    for (NavAgent* a : rt.agents)
        if (a->hasTarget && !a->braking) RequestTarget(*a);
    return true;
}

void Access::ReleaseCrowd(NavSurface& s) {
    SurfaceRuntime& rt = *s.runtime;
    rt.crowd.reset();
    rt.bySlot.clear();
}

void Access::DropAllAgents(NavSurface& s, bool keepTargets) {
    SurfaceRuntime& rt = *s.runtime;
    // Ends only because Detach takes the agent out of this list.
    while (!rt.agents.empty()) {
        NavAgent& a = *rt.agents.back();
        Detach(a, keepTargets);
        AddWaiting(a);
    }
}

void Access::OnSurfaceReady(NavSurface& s) {
    // The pose is refreshed first so that the retry works with the object's current position.
    RefreshPose(s);
    RetryWaiting(false);
}

} // namespace nav_detail
} // namespace engine
