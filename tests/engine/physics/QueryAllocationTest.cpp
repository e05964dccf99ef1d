#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsFixture.h"

// Counts every allocation of this test program (operator new and Bullet's own allocator), so warm queries
// can be checked to allocate nothing.
namespace {
std::atomic<long> allocations{0};
void* CountedBulletAlloc(size_t size) {
    ++allocations;
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
} // namespace
// Every form of new and delete is replaced, so that all of them pair malloc with free.
namespace {
void* Allocate(std::size_t size) {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
} // namespace
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

class QueryAllocationTest : public physicstest::PhysicsFixture {};

TEST_F(QueryAllocationTest, WarmQueriesAllocateNothing) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 p(static_cast<float>(i % 30) * 2.0f, 0.5f, static_cast<float>(i / 30) * 2.0f);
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
            found += Physics::OverlapSphere(c, 2.5f, buffer, 10, 0b0111);
            found += Physics::OverlapBox(c, {2, 1, 2}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)), buffer, 10);
        }
        return found;
    };
    queries(); // warm up the scratch space
    const long before = allocations.load();
    const int found = queries();
    const long after = allocations.load();
    EXPECT_GT(found, 2000); // the queries did find things (many hit the 10-slot cap)
    EXPECT_EQ(before, after);
    btAlignedAllocSetCustom(nullptr, nullptr);
}

} // namespace
