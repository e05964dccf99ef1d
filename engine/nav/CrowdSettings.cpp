#include "engine/nav/CrowdSettings.h"

#include <algorithm>

namespace engine::crowd {

dtCrowd* Create(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd) return nullptr;
    // Detour sizes its neighbour grid at three times this radius; cells of 6 units measured fastest for
    // crowds of our density (agents of radius 0.5 a unit or two apart).
    if (!crowd->init(capacity, std::max(maxAgentRadius, 2.0f), mesh)) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    // One avoidance profile: a coarse adaptive sampling (5 directions, 2 rings, one pass: 11 samples) keeps
    // a thousand agents under 4 ms a frame while still steering around neighbours.
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &params);
    return crowd;
}

dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration) {
    dtCrowdAgentParams p{};
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    // Neighbours and walls within 6 radii steer the agent.
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    // No per-frame visibility shortcut (a raycast per agent each frame, an eighth of the crowd's cost): on
    // our open lanes the corridor's corners already give the straight route, and the periodic topology pass
    // mends corridors that went the long way.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

} // namespace engine::crowd
