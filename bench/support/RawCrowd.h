#pragma once
#include <functional>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "engine/nav/CrowdSettings.h"
#include "engine/nav/NavSurface.h"

// The bare DetourCrowd baseline the navigation benchmarks compare our layer with: agents walking between
// destinations on the same navmesh, each destination projected onto the mesh as the nav layer does.
class RawCrowd {
public:
    // The agent's next destination in surface space; `arrived` is false for its first one.
    using NextDestination = std::function<glm::vec3(size_t agent, bool arrived)>;

    RawCrowd(const engine::NavSurface& lane, const std::vector<glm::vec3>& surfaceStarts,
             const dtCrowdAgentParams& params, float arriveDistance, NextDestination next)
        : arriveSquared(arriveDistance * arriveDistance), nextDestination(std::move(next)) {
        auto* mesh = const_cast<dtNavMesh*>(lane.navMesh());
        crowd = engine::crowd::Create(static_cast<int>(surfaceStarts.size()), lane.agentRadius, mesh);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 512);
        for (size_t i = 0; i < surfaceStarts.size(); ++i) {
            slots.push_back(crowd->addAgent(&surfaceStarts[i].x, &params));
            targets.push_back(nextDestination(i, false));
            Request(i);
        }
    }
    ~RawCrowd() {
        dtFreeNavMeshQuery(query);
        dtFreeCrowd(crowd);
    }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;

    // One crowd update; agents that reached their destination (in x-z) head for their next one.
    void Step(float dt) {
        crowd->update(dt, nullptr);
        for (size_t i = 0; i < slots.size(); ++i) {
            const float* p = crowd->getAgent(slots[i])->npos;
            const float dx = p[0] - targets[i].x, dz = p[2] - targets[i].z;
            if (dx * dx + dz * dz < arriveSquared) {
                targets[i] = nextDestination(i, true);
                Request(i);
            }
        }
    }

private:
    void Request(size_t i) {
        const float extents[3] = {10, 10, 10};
        dtPolyRef ref = 0;
        float point[3];
        query->findNearestPoly(&targets[i].x, extents, &filter, &ref, point);
        if (ref) crowd->requestMoveTarget(slots[i], ref, point);
    }

    float arriveSquared;
    NextDestination nextDestination;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<int> slots;
    std::vector<glm::vec3> targets;
};
