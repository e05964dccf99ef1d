#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

// Counts heap allocations while `counting` is on (for this test binary only).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

class NavAllocationTest : public testsupport::EngineFixture {};

TEST_F(NavAllocationTest, NavigationStepAndSteeringDoNotAllocateOnceWarm) {
    GameObject* go = GameObject::Create("Lane");
    go->SetActive(false);
    auto* lane = go->AddComponent<NavSurface>();
    lane->size = {40, 10};
    lane->obstacleBoxes.push_back({{0, 1, 0}, {4, 2, 4}, 0});
    go->SetActive(true);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 16; ++i) {
        GameObject* unit = GameObject::Create("Unit");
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
        Time::BeginFrame(kDt);
        allocations = 0;
        counting = true;
        steer(frame);
        FrameHooks::Run(FramePhase::Navigation);
        counting = false;
        counted += allocations;
    }
    EXPECT_EQ(counted, 0);
    EXPECT_GT(agents[1]->transform()->position().x, -10.0f); // it did walk meanwhile
}

} // namespace
