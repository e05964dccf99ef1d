
/*
 * Warms up a lane of sixteen steering agents with 60 full frames, then counts heap allocations
 * over 180 more and expects none. The counted part runs just the steering calls and the Navigation
 * phase, so what the rest of a frame allocates does not matter here.
 */
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "support/alloc/AllocationCounter.h"

using namespace engine;

namespace {

class NavAllocationTest : public testsupport::EngineFixture {};

TEST_F(NavAllocationTest, NavigationStepAndSteeringDoNotAllocateOnceWarm) {
    GameObject* go = GameObject::Create("Lane");
    // The object stays inactive until size and obstacles are filled in, since activation is what
    // bakes them.
    go->SetActive(false);
    auto* lane = go->AddComponent<NavSurface>();
    lane->size = {40, 10};
    lane->obstacleBoxes.push_back({{0, 1, 0}, {4, 2, 4}, 0});
    go->SetActive(true);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 16; ++i) {
        GameObject* unit = GameObject::Create("Unit");
        // Four columns by four rows, centred on z = 0: i = 5 gives x = -17, z = -1.
        unit->transform().SetPosition(
            {-18.0f + static_cast<float>(i % 4), 0, -3.0f + static_cast<float>(i / 4) * 2});
        agents.push_back(unit->AddComponent<NavAgent>());
    }
    auto steer = [&](int frame) {
        for (size_t i = 0; i < agents.size(); ++i) {
            // Half steer to fixed points, half chase a creeping one; one is moved by code now and then.
            const float x = i % 2 ? 18.0f : -10.0f + 0.05f * static_cast<float>(frame);
            ASSERT_TRUE(agents[i]->SetDestination({x, 0, agents[i]->transform()->position().z}));
        }
        if (frame % 50 == 0) agents[0]->transform()->SetPosition({-16, 0, 1});
    };
    for (int frame = 0; frame < 60; ++frame) {
        steer(frame);
        Step();
    }
    long counted = 0;
    for (int frame = 60; frame < 240; ++frame) {
        // Time moves on before the first reading, so its own work stays out of the count.
        Time::BeginFrame(kDt);
        const long before = testsupport::AllocationCount();
        steer(frame);
        FrameHooks::Run(FramePhase::Navigation);
        counted += testsupport::AllocationCount() - before;
    }
    EXPECT_EQ(counted, 0);
    EXPECT_GT(agents[1]->transform()->position().x, -10.0f); // it did walk meanwhile
}

} // namespace
