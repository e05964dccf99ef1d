/*
 * Carries agents through placement, walking and write-back on Detour crowds. An enabled agent is
 * either attached to one surface, holding a crowd slot and an entry in that surface's agent list,
 * or on the shared waiting list until a placement try succeeds. Destinations are kept in the
 * surface's own space and handed to the crowd as move requests; after the crowd has moved its
 * agents, position and heading are copied back to the object. Code that moves the object is
 * noticed by comparing its position with the last one written, and leads to a detach and a new
 * placement. That placement can change the surface, so runtime data must be fetched after it.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavRuntime.h"
#include "engine/nav/NavSurface.h"

namespace engine {

using nav_detail::Access;
using nav_detail::SurfaceRuntime;

namespace {

std::string ObjectPath(const Component& c) {
    return c.gameObject() ? c.gameObject()->Path() : std::string();
}

void LogNotPlaced(const NavAgent& agent, const char* call) {
    Debug::LogError(std::string("\"") + call +
                    "\" can only be called on an active agent that has been placed on a NavMesh (agent on '" +
                    ObjectPath(agent) + "').");
}

// Prints a point without trailing zeros: std::to_string gives 2.500000 and 3.000000, which become
// 2.5 and 3. The erase stops at the decimal point, so 100 keeps its own zeros, and a point left at
// the end is then dropped.
std::string PointText(const glm::vec3& p) {
    auto f = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "(" + f(p.x) + ", " + f(p.y) + ", " + f(p.z) + ")";
}

float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

glm::vec3 Vec(const float* p) {
    return {p[0], p[1], p[2]};
}

} // namespace

// The failure report is put off, so a surface that becomes available before the report is made can
// still take the agent without an error.
void NavAgent::OnEnable() {
    Access::EnsureStepHook();
    Access::TryPlace(*this, nav_detail::PlaceReport::Later);
}

// An agent is waiting or attached, and each of the first two calls copes with the state it does
// not apply to. Both lists hold plain pointers, so the agent has to leave them here.
void NavAgent::OnDisable() {
    Access::RemoveWaiting(*this);
    Access::Detach(*this, false);
    hasTarget = false;
    braking = false;
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled() || !surface) {
        LogNotPlaced(*this, "SetDestination");
        return false;
    }
    // The pose must be current before FollowObject converts the object's position into surface
    // space. FollowObject may attach the agent to another surface, which is why the runtime is
    // looked up after it.
    Access::RefreshPose(*surface);
    if (!Access::FollowObject(*this)) {
        LogNotPlaced(*this, "SetDestination");
        return false;
    }
    SurfaceRuntime& rt = Access::Runtime(*surface);
    const float reach = nav_detail::kDestinationReach;
    glm::vec3 point;
    dtPolyRef ref = 0;
    const glm::vec3 asked = rt.ToLocal(target);
    if (lookup.bake != 0 && lookup.bake == rt.bake && lookup.asked == asked) {
        // The same question on the same mesh has the same answer.
        point = lookup.point;
        ref = static_cast<dtPolyRef>(lookup.ref);
    } else if (Access::Nearest(*surface, asked, {reach, reach, reach}, point, ref)) {
        // Only a successful lookup is remembered, so a target out of reach is searched for and
        // logged again on each call.
        lookup = {rt.bake, asked, point, ref};
    } else {
        Debug::LogError("NavAgent on '" + ObjectPath(*this) +
                        "': SetDestination: no point of the navigation surface within " +
                        std::to_string(static_cast<int>(reach)) + " units of " + PointText(target));
        return false;
    }
    dtCrowdAgent* ag = rt.crowd->getEditableAgent(slot);
    if (hasTarget && targetSurface == surface) {
        // Asked again for where it already goes (a unit steering every frame): keep the path.
        if (DistanceSquared(point, targetLocal) < 1e-8f) return true;
        // An agent that has already arrived stays put when the new point is also within its
        // stopping distance. With a stop of 2 and a point 1.5 away, 2.25 <= 4 holds, so only the
        // stored target changes and no path is requested.
        const float stop = std::max(stoppingDistance, nav_detail::kArriveDistance);
        if (braking && DistanceSquared(Vec(ag->npos), point) <= stop * stop) {
            targetLocal = point;
            targetRef = ref;
            return true;
        }
        // A target that creeps (a chased unit) slides the end of the current path instead of planning anew.
        if (!braking && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            DistanceSquared(point, targetLocal) < 4.0f &&
            ag->corridor.moveTargetPosition(&point.x, rt.query.get(), &rt.filter) &&
            DistanceSquared(Vec(ag->corridor.getTarget()), point) < 1e-4f) {
            // The corridor now ends at the new point, so the crowd agent's own target has to
            // match. Detour plans again near the end of a path when the corridor's last polygon
            // differs from targetRef.
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            targetLocal = point;
            targetRef = ref;
            return true;
        }
        // A path still being planned for the same polygon just takes the new end point.
        if (!braking && ref == ag->targetRef &&
            (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
             ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)) {
            // Detour reads targetPos when it sends the queued request and again when the result
            // arrives, so overwriting it is enough while the polygon stays the same.
            dtVcopy(ag->targetPos, &point.x);
            targetLocal = point;
            return true;
        }
    }
    // The target is stored first because RequestTarget reads targetLocal; if the request fails, it
    // clears hasTarget again.
    hasTarget = true;
    targetSurface = surface;
    targetLocal = point;
    if (!Access::RequestTarget(*this)) {
        Debug::LogError("NavAgent on '" + ObjectPath(*this) +
                        "': SetDestination: no path could be requested to " + PointText(target));
        return false;
    }
    return true;
}

void NavAgent::ResetPath() {
    if (!isActiveAndEnabled() || !surface) {
        LogNotPlaced(*this, "ResetPath");
        return;
    }
    hasTarget = false;
    braking = false;
    Access::Runtime(*surface).crowd->resetMoveTarget(slot);
}

// TryPlace starts from the object's position, so the object is moved before it is called. The
// target survives the detach and is requested again if the agent lands on the same surface; on a
// different one Attach drops it. On failure the object stays at `position` and the agent waits
// there without a destination.
bool NavAgent::Warp(const glm::vec3& position) {
    if (!isActiveAndEnabled() || !surface) {
        LogNotPlaced(*this, "Warp");
        return false;
    }
    Access::Detach(*this, true);
    transform()->SetPosition(position);
    if (!Access::TryPlace(*this, nav_detail::PlaceReport::Now)) {
        hasTarget = false;
        return false;
    }
    return true;
}

// The crowd's velocity is in surface space. It is a direction with length, so it is rotated but
// not translated.
glm::vec3 NavAgent::velocity() const {
    if (!surface) return glm::vec3(0.0f);
    const SurfaceRuntime& rt = Access::Runtime(*surface);
    return rt.rotation * Vec(rt.crowd->getAgent(slot)->vel);
}

glm::vec3 NavAgent::destination() const {
    if (!surface || !hasTarget) return glm::vec3(0.0f);
    return Access::Runtime(*surface).ToWorld(targetLocal);
}

float NavAgent::remainingDistance() const {
    if (!surface || !hasTarget) return 0.0f;
    return Access::Remaining(*this);
}

namespace nav_detail {

// Tries each surface that has a mesh and attaches to the one whose nearest point is closest; on a
// tie the earlier one wins. The vertical reach grows to the agent's height when that is larger. On
// failure the agent goes on the waiting list with the position tried, and `report` decides whether
// the error is logged later, at once or not at all.
bool Access::TryPlace(NavAgent& a, PlaceReport report) {
    const glm::vec3 world = a.transform()->position();
    NavSurface* best = nullptr;
    glm::vec3 bestPoint(0.0f);
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 reach(kPlaceReach, std::max(kPlaceReach, a.height), kPlaceReach);
    for (NavSurface* s : Surfaces()) {
        SurfaceRuntime& rt = Runtime(*s);
        if (!rt.mesh) continue;
        RefreshPose(*s);
        const glm::vec3 local = rt.ToLocal(world);
        glm::vec3 point;
        dtPolyRef ref = 0;
        if (!Nearest(*s, local, reach, point, ref)) continue;
        const float d = DistanceSquared(point, local);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
            bestPoint = point;
        }
    }
    if (best && Attach(*best, a, bestPoint)) return true;
    AddWaiting(a);
    a.lastTriedWorld = world;
    if (report == PlaceReport::Later) a.reportPending = true;
    if (report == PlaceReport::Now) {
        a.reportPending = true;
        ReportUnplaced();
    }
    return false;
}

// Clearing the flag before logging gives one message per failed placement, however long the agent
// goes on waiting. The loop covers the whole waiting list, so a call made for one agent also logs
// others that are still pending.
void Access::ReportUnplaced() {
    for (NavAgent* a : Waiting()) {
        if (!a->reportPending) continue;
        a->reportPending = false;
        Debug::LogError(
            "NavAgent on '" + ObjectPath(*a) + "': failed to place the agent: no navigation surface within " +
            std::to_string(static_cast<int>(kPlaceReach)) + " units of " + PointText(a->lastTriedWorld));
    }
}

// `local` is in the surface's space. The agent's own state is untouched until addAgent has
// returned a slot, so after a failure TryPlace can still put it on the waiting list.
bool Access::Attach(NavSurface& s, NavAgent& a, const glm::vec3& local) {
    if (!EnsureCrowdSlot(s)) {
        Debug::LogError("NavAgent on '" + ObjectPath(a) +
                        "': the crowd of the navigation surface could not be made");
        return false;
    }
    SurfaceRuntime& rt = Runtime(s);
    const dtCrowdAgentParams params = crowd::AgentParams(a.radius, a.height, a.speed, a.acceleration);
    const int slot = rt.crowd->addAgent(&local.x, &params);
    if (slot < 0) return false;
    RemoveWaiting(a);
    a.reportPending = false;
    a.surface = &s;
    a.slot = slot;
    a.listIndex = static_cast<int>(rt.agents.size());
    rt.agents.push_back(&a);
    rt.bySlot[static_cast<size_t>(slot)] = &a;
    a.appliedSpeed = a.speed;
    a.appliedAcceleration = a.acceleration;
    a.appliedRadius = a.radius;
    a.appliedHeight = a.height;
    // The object stands where the agent does.
    a.lastLocal = Vec(rt.crowd->getAgent(slot)->npos);
    // lastLocal holds this same position, so the next FollowObject does not mistake the snap for a
    // move made by code.
    a.transform()->SetPosition(rt.ToWorld(a.lastLocal));
    // targetLocal has meaning only in the space of the surface it was set on, so a kept target is
    // requested again there and dropped anywhere else.
    if (a.hasTarget) {
        if (a.targetSurface == &s)
            RequestTarget(a);
        else
            a.hasTarget = false;
    }
    a.braking = false;
    return true;
}

// With keepTarget the destination fields stay as they are, so that a following Attach can resume
// the walk. An unplaced agent skips the list work.
void Access::Detach(NavAgent& a, bool keepTarget) {
    if (a.surface) {
        SurfaceRuntime& rt = Runtime(*a.surface);
        if (rt.crowd) rt.crowd->removeAgent(a.slot);
        if (a.slot >= 0 && static_cast<size_t>(a.slot) < rt.bySlot.size())
            rt.bySlot[static_cast<size_t>(a.slot)] = nullptr;
        // Removal from the list is swap and pop: the last agent takes the freed place and gets its
        // new index. When the agent is itself the last, it is copied onto itself, which works
        // because listIndex is reset only afterwards.
        const size_t i = static_cast<size_t>(a.listIndex);
        rt.agents[i] = rt.agents.back();
        rt.agents[i]->listIndex = static_cast<int>(i);
        rt.agents.pop_back();
    }
    a.surface = nullptr;
    a.slot = -1;
    a.listIndex = -1;
    if (!keepTarget) {
        a.hasTarget = false;
        a.braking = false;
    }
}

// The flag mirrors membership of the list, so repeated failures do not add the agent twice.
void Access::AddWaiting(NavAgent& a) {
    if (a.waiting) return;
    a.waiting = true;
    Waiting().push_back(&a);
}

void Access::RemoveWaiting(NavAgent& a) {
    a.reportPending = false;
    if (!a.waiting) return;
    a.waiting = false;
    std::erase(Waiting(), &a);
}

// Walks backwards because a successful TryPlace erases the agent from this very list; the entries
// that shift down have been visited already. With onlyMoved, agents still standing where placement
// last failed are skipped.
void Access::RetryWaiting(bool onlyMoved) {
    auto& waiting = Waiting();
    for (size_t i = waiting.size(); i-- > 0;) {
        if (i >= waiting.size()) continue;
        NavAgent& a = *waiting[i];
        if (onlyMoved &&
            DistanceSquared(a.transform()->position(), a.lastTriedWorld) <= kMovedByCode * kMovedByCode)
            continue;
        TryPlace(a, PlaceReport::Quiet);
    }
}

// Compares the raw fields with the raw values last applied, not with the clamped ones, so a speed
// of -1 is sent once as 0 and then counts as unchanged. The update starts from the crowd's current
// parameters and replaces the size, the limits and the two ranges derived from the radius: radius
// 1 gives a query range of 6.
void Access::ApplyParams(NavAgent& a) {
    if (a.speed == a.appliedSpeed && a.acceleration == a.appliedAcceleration && a.radius == a.appliedRadius &&
        a.height == a.appliedHeight)
        return;
    SurfaceRuntime& rt = Runtime(*a.surface);
    dtCrowdAgentParams params = rt.crowd->getAgent(a.slot)->params;
    const dtCrowdAgentParams fresh = crowd::AgentParams(a.radius, a.height, a.speed, a.acceleration);
    params.radius = fresh.radius;
    params.height = fresh.height;
    params.maxSpeed = fresh.maxSpeed;
    params.maxAcceleration = fresh.maxAcceleration;
    params.collisionQueryRange = fresh.collisionQueryRange;
    params.pathOptimizationRange = fresh.pathOptimizationRange;
    rt.crowd->updateAgentParameters(a.slot, &params);
    a.appliedSpeed = a.speed;
    a.appliedAcceleration = a.acceleration;
    a.appliedRadius = a.radius;
    a.appliedHeight = a.height;
}

// Needs a placed agent. On false the agent has been detached and is waiting, `surface` is null and
// the destination is gone; nothing is logged here, so reporting is up to the caller.
bool Access::FollowObject(NavAgent& a) {
    ApplyParams(a);
    SurfaceRuntime& rt = Runtime(*a.surface);
    const glm::vec3 local = rt.ToLocal(a.transform()->position());
    if (DistanceSquared(local, a.lastLocal) <= kMovedByCode * kMovedByCode) return true;
    // Moved by code: stand where the object now is, on whichever surface is nearest there.
    Detach(a, true);
    if (TryPlace(a, PlaceReport::Quiet)) return true;
    a.hasTarget = false;
    return false;
}

// Looks the point up again instead of reusing targetRef, so the polygon comes from the mesh the
// surface has now. Success also ends braking; failure leaves the agent without a destination.
bool Access::RequestTarget(NavAgent& a) {
    SurfaceRuntime& rt = Runtime(*a.surface);
    const glm::vec3 reach(kDestinationReach);
    glm::vec3 point;
    dtPolyRef ref = 0;
    if (!Nearest(*a.surface, a.targetLocal, reach, point, ref) ||
        !rt.crowd->requestMoveTarget(a.slot, ref, &point.x)) {
        a.hasTarget = false;
        a.braking = false;
        return false;
    }
    a.targetLocal = point;
    a.targetRef = ref;
    a.targetSurface = a.surface;
    a.braking = false;
    return true;
}

// Adds up the legs through the corners the crowd knows. From (0,0,0) by (3,0,0) to (3,0,4) that is
// 3 + 4 = 7. The crowd keeps just the next few corners, so if the last one is not the path's end,
// a straight leg to the target is added and the result can be shorter than the real path. With no
// valid path or no corners, or while braking, it is the straight distance.
float Access::Remaining(const NavAgent& a) {
    const SurfaceRuntime& rt = Runtime(*a.surface);
    const dtCrowdAgent* ag = rt.crowd->getAgent(a.slot);
    const glm::vec3 position = Vec(ag->npos);
    if (a.braking || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::distance(position, a.targetLocal);
    float distance = 0.0f;
    glm::vec3 previous = position;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 corner = Vec(&ag->cornerVerts[i * 3]);
        distance += glm::distance(previous, corner);
        previous = corner;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::distance(previous, a.targetLocal);
    return distance;
}

void Access::WriteBack(NavAgent& a, float dt) {
    SurfaceRuntime& rt = Runtime(*a.surface);
    const dtCrowdAgent* ag = rt.crowd->getAgent(a.slot);
    const glm::vec3 position = Vec(ag->npos);
    Transform& t = *a.transform();
    if (position != a.lastLocal) {
        a.lastLocal = position;
        t.SetPosition(rt.ToWorld(position));
    }
    if (a.hasTarget) {
        // Stopping and setting off again use different limits, so small shoves do not restart the
        // walk. With a stop of 1 and a radius of 0.5, the agent brakes at a remaining distance of
        // 1 and walks back once it is more than 1.5 from the target.
        const float stop = std::max(a.stoppingDistance, kArriveDistance);
        const float straight = DistanceSquared(position, a.targetLocal);
        if (!a.braking) {
            // The path is never shorter than the straight line, so far agents skip summing it.
            if (straight <= stop * stop + 1e-6f && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                Remaining(a) <= stop) {
                // Clearing the crowd's target lets the agent slow down, while hasTarget stays set
                // so that the destination is still known.
                rt.crowd->resetMoveTarget(a.slot);
                a.braking = true;
            }
        } else if (straight > (stop + a.radius) * (stop + a.radius)) {
            RequestTarget(a); // pushed off its spot by others: walk back
        }
    }
    if (a.updateRotation) TurnTowardMotion(a, rt.rotation * Vec(ag->vel), dt);
}

// Works on headings in the ground plane, with `motion` in world space. Below about 0.0001 units
// per second there is no usable direction and the rotation is left alone. An object whose forward
// points straight up or down has no heading to turn from, so it faces the motion at once.
void Access::TurnTowardMotion(NavAgent& a, glm::vec3 motion, float dt) {
    glm::vec2 wanted(motion.x, motion.z);
    const float speed2 = glm::dot(wanted, wanted);
    if (speed2 <= 1e-8f) return;
    wanted /= std::sqrt(speed2);
    Transform& t = *a.transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 forward3 = rotation * glm::vec3(0, 0, 1);
    glm::vec2 forward(forward3.x, forward3.z);
    const float flat2 = glm::dot(forward, forward);
    const bool upright = std::abs(forward3.y) < 1e-4f;
    glm::vec2 facing = wanted;
    if (flat2 > 1e-8f) {
        forward /= std::sqrt(flat2);
        const float cosine = glm::dot(forward, wanted);
        // A tilted object goes on even when its heading is right, because the rotation written at
        // the end levels it.
        if (cosine > 1.0f - 1e-7f && upright) return; // already facing the motion
        // The limit for this step in radians: 120 degrees per second over 0.02 s allows 2.4
        // degrees. The cosine test below holds only for limits under half a turn; a larger one
        // reaches any heading, so `facing` stays at `wanted`.
        const float most = glm::radians(std::max(a.angularSpeed, 0.0f)) * dt;
        if (most < glm::pi<float>() && cosine < std::cos(most)) {
            // Turn by the most allowed this step, toward the motion (about +Y: (x, z) -> (x c + z s, z c - x
            // s)).
            const float side = wanted.x * forward.y - wanted.y * forward.x;
            // `side` picks the direction of the turn. Facing +Z (0, 1) and wanting +X (1, 0) gives
            // side = 1, so s is positive and the new facing is (s, c), a step toward +X. For
            // exactly opposite headings side is 0 and the positive turn is taken.
            const float c = std::cos(most), s = side >= 0.0f ? std::sin(most) : -std::sin(most);
            facing = {forward.x * c + forward.y * s, forward.y * c - forward.x * s};
        }
    }
    // The turn about +Y that takes +Z onto `facing`, from the half angle.
    const float w = 1.0f + facing.y;
    // (1 + cos, sin) points along the half angle, so normalising it gives the quaternion without
    // trigonometry: facing (1, 0) yields (1, 0, 1, 0) / sqrt 2, a quarter turn. Facing -Z makes w
    // zero and leaves nothing to normalise, hence the fixed half turn.
    const glm::quat turn =
        w > 1e-6f ? glm::normalize(glm::quat(w, 0.0f, facing.x, 0.0f)) : glm::quat(0, 0, 1, 0);
    // This replaces the whole rotation with a turn about Y, so any pitch or roll the object had is
    // lost.
    t.SetRotation(turn);
}

} // namespace nav_detail
} // namespace engine
