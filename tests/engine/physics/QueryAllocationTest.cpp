/*
 * Checks that overlap queries take no memory once warmed up, by comparing an allocation counter
 * before and after a second identical run.
 */
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsFixture.h"
#include "support/alloc/AllocationCounter.h"

// Bullet's own allocator bypasses operator new: count it too.
namespace {
void* CountedBulletAlloc(size_t size) {
    testsupport::NoteAllocation();
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
} // namespace

using namespace engine;

namespace {

class QueryAllocationTest : public physicstest::PhysicsFixture {};

TEST_F(QueryAllocationTest, WarmQueriesAllocateNothing) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p(static_cast<float>(i % 30) * 2.0f, 0.5f, static_cast<float>(i / 30) * 2.0f);
        // The 300 shapes stand 2 apart in a 30 by 10 grid, with kinds cycling by 3 and layers by
        // 4.
        if (i % 3 == 0) Sphere(p, 0.5f, i % 4);
        if (i % 3 == 1) Box(p, {1, 1, 1}, i % 4);
        if (i % 3 == 2) Capsule(p, 0.3f, 1.8f, 1, i % 4);
    }
    Step();
    Collider* buffer[10];
    auto queries = [&] {
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 c(static_cast<float>(i % 20) * 3.0f, 0.5f, static_cast<float>(i / 20) * 2.0f);
            // The mask admits layers 0 to 2, so shapes on layer 3 are skipped here.
            found += Physics::OverlapSphere(c, 2.5f, buffer, 10, 0b0111);
            found += Physics::OverlapBox(c, {2, 1, 2}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)), buffer, 10);
        }
        return found;
    };
    queries(); // warm up the scratch space
    const long before = testsupport::AllocationCount();
    const int found = queries();
    // Read before the EXPECT lines, whose own work could allocate.
    const long after = testsupport::AllocationCount();
    // 400 calls with at most 10 hits each give up to 4000, so this asks for more than 5 on
    // average.
    EXPECT_GT(found, 2000); // the queries did find things (many hit the 10-slot cap)
    EXPECT_EQ(before, after);
    btAlignedAllocSetCustom(nullptr, nullptr);
}

} // namespace
