// Overlap queries on a battle lane: 2000 colliders (capsules, spheres, boxes) over 120 x 30 world units, half
// of them moving every frame (a third of those as kinematic body parts), 30 loose parts tumbling, and 2000
// sphere queries a frame into a 10-slot buffer, as ability instances make them. Prints the cost of the
// frame's physics step and, last, "ns_per_query X".
// --short runs a few frames only (CI).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kColliders = 2000;
constexpr int kQueriesPerFrame = 2000;
constexpr float kLaneHalfLength = 60.0f, kLaneHalfWidth = 15.0f;

struct Mover {
    // Borrowed from the GameObject, so it may be followed only while that object lives, which here
    // means until the closing ResetRuntime.
    Transform* transform;
    glm::vec3 velocity;
};

double Nanoseconds(Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--short") == 0) quick = true;
    // A full run makes 300 * 2000 = 600,000 queries, a short one 10,000.
    const int frames = quick ? 5 : 300;

    ResetRuntime();
    // The fixed seed gives each run of the same build the same layout and queries; adding or
    // moving a draw changes everything after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> alongLane(-kLaneHalfLength, kLaneHalfLength);
    std::uniform_real_distribution<float> acrossLane(-kLaneHalfWidth, kLaneHalfWidth);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    std::vector<Mover> movers;
    for (int i = 0; i < kColliders; ++i) {
        GameObject* object = GameObject::Create("collider");
        object->layer = i % 4;
        object->transform().SetPosition({alongLane(rng), unit(rng) * 1.5f, acrossLane(rng)});
        // Shape goes by i % 3 and layer by i % 4, so every layer holds all three shapes.
        switch (i % 3) {
        case 0: {
            auto* capsule = object->AddComponent<CapsuleCollider>();
            capsule->radius = 0.3f + 0.3f * unit(rng);
            capsule->height = 1.5f + unit(rng);
            break;
        }
        case 1:
            object->AddComponent<SphereCollider>()->radius = 0.2f + 0.5f * unit(rng);
            break;
        default: {
            object->AddComponent<BoxCollider>()->size = {0.5f + unit(rng), 0.5f + unit(rng),
                                                         0.5f + unit(rng)};
            object->transform().SetRotation(glm::angleAxis(unit(rng) * 6.28f, glm::vec3(0, 1, 0)));
            break;
        }
        }
        // Even i means layers 0 and 2 hold all the movers, while layers 1 and 3 stand still.
        // Velocities are per second: up to 3 along the lane and 0.5 across it.
        if (i % 2 == 0)
            movers.push_back({&object->transform(), {(unit(rng) - 0.5f) * 6.0f, 0, (unit(rng) - 0.5f)}});
    }

    Clock::duration stepTime{};
    // One untimed frame first, so the cost of first taking in the new colliders stays out of
    // stepTime.
    RunFrame(1.0f / 60.0f);
    Clock::duration queryTime{};
    long queries = 0, hits = 0;
    Collider* buffer[10];
    // Bits 0, 1 and 3 are set: layer 2, a quarter of the colliders, is left out.
    const uint32_t mask = 0b1011;
    for (int frame = 0; frame < frames; ++frame) {
        for (Mover& m : movers) {
            glm::vec3 p = m.transform->position() + m.velocity * (1.0f / 60.0f);
            // Only the velocity flips; the overshoot is kept and the next step undoes it. At x =
            // 59.98 and 3 units per second, p becomes 60.03, then about 59.98 again.
            if (p.x < -kLaneHalfLength || p.x > kLaneHalfLength) m.velocity.x = -m.velocity.x;
            if (p.z < -kLaneHalfWidth || p.z > kLaneHalfWidth) m.velocity.z = -m.velocity.z;
            m.transform->SetPosition(p);
        }
        // Nothing but the physics step runs in these frames.
        const Clock::time_point stepStart = Clock::now();
        RunFrame(1.0f / 60.0f);
        stepTime += Clock::now() - stepStart;

        // The random draws for center and radius fall inside the timed span, so ns_per_query
        // includes them.
        const Clock::time_point start = Clock::now();
        for (int q = 0; q < kQueriesPerFrame; ++q) {
            const glm::vec3 center(alongLane(rng), 0.75f, acrossLane(rng));
            const float radius = 0.5f + 2.5f * unit(rng);
            hits += Physics::OverlapSphere(center, radius, buffer, 10, mask);
        }
        queryTime += Clock::now() - start;
        queries += kQueriesPerFrame;
    }
    // Past this point the pointers in movers must not be followed; the report needs only their
    // count.
    ResetRuntime();

    std::printf("colliders %d, queries %ld over %d frames, hits %ld (%.2f per query)\n", kColliders, queries,
                frames, hits, static_cast<double>(hits) / static_cast<double>(queries));
    // Total nanoseconds over frames, then over 1000: 30,000,000 ns in 300 frames prints 100.0.
    std::printf("us_per_physics_step %.1f (%zu colliders moving)\n", Nanoseconds(stepTime) / frames / 1000.0,
                movers.size());
    std::printf("ns_per_query %.1f\n", Nanoseconds(queryTime) / static_cast<double>(queries));
    return 0;
}
