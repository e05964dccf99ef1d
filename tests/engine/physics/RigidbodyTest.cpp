#include <cmath>

#include "PhysicsFixture.h"
#include "engine/log/Debug.h"
#include "engine/math/MathUtil.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class RigidbodyTest : public physicstest::PhysicsFixture {
protected:
    // A box-shaped body (edge `size`) at `position`.
    Rigidbody* BoxBody(const glm::vec3& position, float size = 1.0f, bool kinematic = false) {
        auto* object = Box(position, glm::vec3(size), 0, "body")->gameObject();
        auto* body = object->AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        return body;
    }
};

void ExpectVecNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST_F(RigidbodyTest, ADynamicBodyFallsOntoTheGroundAndStaysOnIt) {
    Rigidbody* body = BoxBody({0, 3, 0});
    Step();
    EXPECT_LT(body->transform()->position().y, 3.0f); // the object moves with the body
    EXPECT_LT(body->velocity().y, 0.0f);
    float lowest = 100.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        lowest = std::min(lowest, body->transform()->position().y);
    }
    // Resting on its bottom face at y = 0: the centre half an edge up, give or take the contact slop.
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.05f);
    // At the landing (7 m/s) the box may sink one step's travel before the contact stops it, never more.
    EXPECT_GT(lowest, 0.4f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    ExpectVecNear(body->transform()->position(), body->position(), 1e-5f);
    // The collider moved with it: the query finds it on the ground, not where it started.
    std::array<Collider*, 4> hits{};
    EXPECT_EQ(1, Physics::OverlapSphere({0, 0.5f, 0}, 0.1f, hits.data(), 4));
    EXPECT_EQ(0, Physics::OverlapSphere({0, 3, 0}, 0.1f, hits.data(), 4));
}

TEST_F(RigidbodyTest, WithoutTheGroundPlaneABodyFallsThroughZero) {
    Physics::SetGroundPlane(false);
    Rigidbody* body = BoxBody({0, 1, 0});
    RunFor(1.0f);
    EXPECT_LT(body->transform()->position().y, -3.0f);
    Physics::SetGroundPlane(true);
    EXPECT_TRUE(Physics::groundPlane());
}

TEST_F(RigidbodyTest, GravityGivesTheSameSpeedWhateverTheFrameTime) {
    struct Case {
        float dt;
    };
    for (const Case c : {Case{1.0f / 60.0f}, Case{1.0f / 30.0f}, Case{0.05f}, Case{0.1f}}) {
        SCOPED_TRACE(c.dt);
        engine::ResetRuntime();
        Physics::SetGroundPlane(false);
        Rigidbody* body = BoxBody({0, 100, 0});
        RunFor(1.0f, c.dt);
        EXPECT_NEAR(-9.81f, body->velocity().y, 0.01f);
        EXPECT_NEAR(100.0f - 0.5f * 9.81f, body->transform()->position().y, 0.2f);
    }
}

TEST_F(RigidbodyTest, AForceChangesVelocityByForceOverMassTimesTheStepAndKinematicStopsIt) {
    Rigidbody* body = BoxBody({0, 5, 0});
    body->mass = 2.0f;
    body->useGravity = false;
    Step();
    ExpectVecNear({0, 0, 0}, body->velocity(), 1e-6f);

    body->AddForce({120, 0, 160});                     // ForceMode::Force
    ExpectVecNear({0, 0, 0}, body->velocity(), 1e-6f); // queued for the next step
    Step();
    const float dt = 1.0f / 60.0f;
    ExpectVecNear(glm::vec3(120, 0, 160) / 2.0f * dt, body->velocity(), 1e-5f);
    Step();
    // A force acts over one step only: the speed holds (no drag, no gravity) and the body coasts.
    ExpectVecNear(glm::vec3(1.0f, 0, 4.0f / 3.0f), body->velocity(), 1e-5f);
    const glm::vec3 coasting = body->transform()->position();
    EXPECT_GT(coasting.x, 0.0f);
    EXPECT_GT(coasting.z, 0.0f);

    body->isKinematic = true;
    ExpectVecNear({0, 0, 0}, body->velocity(), 0.0f);
    Step();
    const glm::vec3 stopped = body->transform()->position();
    Step(30);
    ExpectVecNear(stopped, body->transform()->position(), 1e-6f);
    ExpectVecNear({0, 0, 0}, body->velocity(), 0.0f);
    body->AddForce({1000, 0, 0}); // ignored while kinematic
    Step();
    ExpectVecNear(stopped, body->transform()->position(), 1e-6f);

    // Dynamic again: starts at rest where the object is, and gravity (back on) pulls it.
    body->useGravity = true;
    body->isKinematic = false;
    Step();
    EXPECT_NEAR(0.0f, body->velocity().x, 1e-6f);
    EXPECT_NEAR(-9.81f * dt, body->velocity().y, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStepAsDocumented) {
    struct Case {
        const char* name;
        ForceMode mode;
        float frameDt;
        glm::vec3 expected; // for (6, 0, -3) on mass 3
    };
    const glm::vec3 push(6, 0, -3);
    const Case cases[] = {
        {"force", ForceMode::Force, 1.0f / 60.0f, push / 3.0f / 60.0f},
        {"acceleration", ForceMode::Acceleration, 1.0f / 60.0f, push / 60.0f},
        {"impulse", ForceMode::Impulse, 1.0f / 60.0f, push / 3.0f},
        {"velocity change", ForceMode::VelocityChange, 1.0f / 60.0f, push},
        // A 1/30 frame runs two 1/60 substeps; a force acts over the first one.
        {"force, long frame", ForceMode::Force, 1.0f / 30.0f, push / 3.0f / 60.0f},
        {"impulse, long frame", ForceMode::Impulse, 1.0f / 30.0f, push / 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetRuntime();
        Rigidbody* body = BoxBody({0, 5, 0});
        body->mass = 3.0f;
        body->useGravity = false;
        Step(1, c.frameDt);
        body->AddForce(push, c.mode);
        Step(1, c.frameDt);
        ExpectVecNear(c.expected, body->velocity(), 1e-5f);
    }
    // Forces add up within a step.
    engine::ResetRuntime();
    Rigidbody* body = BoxBody({0, 5, 0});
    body->useGravity = false;
    Step();
    body->AddForce({60, 0, 0});
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Step();
    ExpectVecNear({1, 0, 1}, body->velocity(), 1e-5f);
}

TEST_F(RigidbodyTest, APauseHoldsBodiesAndTheirQueuedForces) {
    Rigidbody* body = BoxBody({0, 5, 0});
    body->useGravity = false;
    Step();
    Time::SetTimeScale(0.0f);
    body->AddForce({0, 0, 60});
    Step(10);
    ExpectVecNear({0, 5, 0}, body->transform()->position(), 1e-6f);
    ExpectVecNear({0, 0, 0}, body->velocity(), 0.0f);
    Time::SetTimeScale(1.0f);
    Step();
    ExpectVecNear({0, 0, 1}, body->velocity(), 1e-5f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsObjectAndCarriesDynamicOnes) {
    // A kinematic platform with a ball resting on it.
    Rigidbody* platform = BoxBody({0, 1, 0}, 1.0f, true);
    platform->transform()->SetLocalScale({4, 0.2f, 4}); // top face at y = 1.1
    auto* ball = Sphere({0, 2, 0}, 0.25f, 0, "ball")->gameObject()->AddComponent<Rigidbody>();
    RunFor(1.5f);
    EXPECT_NEAR(1.35f, ball->transform()->position().y, 0.03f);
    ExpectVecNear({0, 1, 0}, platform->transform()->position(), 0.0f); // gravity does not move it

    // Code lifts the platform by 1 over a second: the body follows, the ball rides on top.
    for (int frame = 1; frame <= 60; ++frame) {
        platform->transform()->SetPosition({0, 1.0f + static_cast<float>(frame) / 60.0f, 0});
        Step();
        ExpectVecNear(platform->transform()->position(), platform->position(), 1e-5f);
    }
    RunFor(0.5f);
    EXPECT_NEAR(2.35f, ball->transform()->position().y, 0.05f);

    // Turned by code: the body's rotation follows too.
    const glm::quat turn = physicstest::Yaw(30);
    platform->transform()->SetRotation(turn);
    Step();
    EXPECT_NEAR(1.0f, std::fabs(Dot(turn, platform->rotation())), 1e-6f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysObjectTeleportsIt) {
    Rigidbody* body = BoxBody({0, 0.5f, 0});
    RunFor(1.0f);
    body->transform()->SetPosition({10, 3, 0});
    Step();
    EXPECT_NEAR(10.0f, body->transform()->position().x, 1e-4f);
    EXPECT_LT(body->transform()->position().y, 3.0f);
    EXPECT_GT(body->transform()->position().y, 2.9f);
    RunFor(2.0f);
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.05f);
}

TEST_F(RigidbodyTest, TheBodyIsMadeOfTheCollidersOnItsObject) {
    // Two boxes on one body, the second hanging a metre below: it rests on the lower one.
    Rigidbody* body = BoxBody({0, 3, 0});
    auto* lower = body->gameObject()->AddComponent<BoxCollider>();
    lower->center = {0, -1, 0};
    auto* trigger = body->gameObject()->AddComponent<SphereCollider>();
    trigger->isTrigger = true; // found by queries, but no part of the body's shape
    trigger->radius = 5.0f;
    EXPECT_EQ(body, lower->attachedRigidbody());
    RunFor(3.0f);
    EXPECT_NEAR(1.5f, body->transform()->position().y, 0.05f);

    // Without the lower box the body drops onto its own.
    lower->SetEnabled(false);
    RunFor(2.0f);
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.05f);
}

// A second Rigidbody on one object is refused (logged, inert): before, both claimed the object's collider
// and tearing the object down touched the collider after it was gone.
TEST_F(RigidbodyTest, ASecondBodyOnOneObjectIsIgnoredAndTheObjectTearsDownCleanly) {
    Rigidbody* body = BoxBody({0, 3, 0});
    LogCapture log;
    auto* second = body->gameObject()->AddComponent<Rigidbody>();
    second->isKinematic = true;
    EXPECT_TRUE(log.Contains("Rigidbody on 'body': the object already has a Rigidbody; this one is ignored"));
    auto* collider = body->gameObject()->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    RunFor(3.0f);
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.05f)
        << "the first body falls, the second holds nothing";
    GameObject::Destroy(body->gameObject());
    RunFor(0.1f);
}

TEST_F(RigidbodyTest, DynamicBodiesLandOnStaticColliders) {
    auto* table = Box({0, 1, 0}, {4, 0.2f, 4}); // no Rigidbody: a static obstacle, top at y = 1.1
    Rigidbody* body = BoxBody({0, 4, 0});
    RunFor(3.0f);
    EXPECT_NEAR(1.6f, body->transform()->position().y, 0.05f);
    // Taking the table away lets the body fall to the ground.
    table->gameObject()->SetActive(false);
    RunFor(2.0f);
    EXPECT_NEAR(0.5f, body->transform()->position().y, 0.05f);
}

// Obstacles that move while bodies fall (living units among flying parts). Far from every body a move
// may reach Bullet late, but never too late: wherever the obstacle goes, the bodies meet it there.
TEST_F(RigidbodyTest, MovingObstaclesMeetFallingBodiesWhereverTheyGo) {
    Rigidbody* resting = BoxBody({0, 0.5f, 0}); // keeps a free body in the world all along
    auto* table = Box({60, 1, 0}, {4, 0.2f, 4});
    // Far from every body the table wanders about for a second...
    for (int frame = 0; frame < 60; ++frame) {
        table->transform()->SetPosition({60.0f - 0.5f * static_cast<float>(frame), 1, 0});
        Step();
    }
    // ...then jumps under a falling body, which lands on it rather than falling through to the ground.
    table->transform()->SetPosition({10, 1, 0});
    Rigidbody* falling = BoxBody({10, 4, 0});
    RunFor(3.0f);
    EXPECT_NEAR(1.6f, falling->transform()->position().y, 0.05f);
    EXPECT_NEAR(0.5f, resting->transform()->position().y, 0.05f);
    // Moved from under the body (asleep by now) to far away, the table no longer holds it: it falls.
    table->transform()->SetPosition({60, 1, 0});
    RunFor(2.0f);
    EXPECT_NEAR(0.5f, falling->transform()->position().y, 0.05f);
    EXPECT_NEAR(10.0f, falling->transform()->position().x, 0.05f);
    // And moved back under a body dropped there, it catches that one too.
    Rigidbody* third = BoxBody({-10, 4, 0});
    table->transform()->SetPosition({-10, 1, 0});
    RunFor(3.0f);
    EXPECT_NEAR(1.6f, third->transform()->position().y, 0.05f);
}

TEST_F(RigidbodyTest, PartsSwitchedToDynamicArePushedApartAndComeToRest) {
    // A unit of kinematic parts under one root; the parts fly apart along their rest offsets when freed.
    auto* unit = Object("unit", {0, 0, 0});
    const glm::vec3 offsets[] = {{0, 1.5f, 0}, {0.6f, 1.0f, 0}, {-0.6f, 1.0f, 0}, {0, 1.0f, 0.6f}};
    std::vector<Rigidbody*> parts;
    for (const glm::vec3& offset : offsets) {
        auto* part = Object("part", offset, 8, &unit->transform());
        part->AddComponent<BoxCollider>()->size = glm::vec3(0.3f);
        auto* body = part->AddComponent<Rigidbody>();
        body->isKinematic = true;
        parts.push_back(body);
    }
    RunFor(0.5f);
    for (size_t i = 0; i < parts.size(); ++i)
        ExpectVecNear(offsets[i], parts[i]->transform()->position(), 1e-6f);

    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->isKinematic = false;
        parts[i]->AddForce(NormalizeOrZero(offsets[i]) * 200.0f);
    }
    Step();
    for (size_t i = 0; i < parts.size(); ++i) {
        const glm::vec3 v = parts[i]->velocity();
        const glm::vec3 pushed = NormalizeOrZero(offsets[i]) * 200.0f / 60.0f;
        EXPECT_NEAR(pushed.x, v.x, 0.05f) << i;
        EXPECT_NEAR(pushed.z, v.z, 0.05f) << i;
    }
    RunFor(5.0f);
    for (size_t i = 0; i < parts.size(); ++i) {
        const glm::vec3 p = parts[i]->transform()->position();
        EXPECT_GT(p.y, 0.1f) << i; // resting on the ground (half an edge 0.15), not through it
        EXPECT_LT(p.y, 0.5f) << i;
        // Moved outward along its offset.
        EXPECT_GE(p.x * offsets[i].x, 0.0f) << i;
        EXPECT_GE(p.z * offsets[i].z, 0.0f) << i;
        if (offsets[i].x != 0.0f) {
            EXPECT_GT(std::fabs(p.x), std::fabs(offsets[i].x)) << i;
        }
        if (offsets[i].z != 0.0f) {
            EXPECT_GT(std::fabs(p.z), std::fabs(offsets[i].z)) << i;
        }
    }

    // Back to the living body: kinematic again, following the parts' objects.
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->isKinematic = true;
        parts[i]->transform()->SetLocalPositionAndRotation(offsets[i], glm::quat(1, 0, 0, 0));
    }
    Step(10);
    for (size_t i = 0; i < parts.size(); ++i) {
        ExpectVecNear(offsets[i], parts[i]->transform()->position(), 1e-6f);
        ExpectVecNear(offsets[i], parts[i]->position(), 1e-5f);
        EXPECT_EQ(glm::vec3(0.0f), parts[i]->velocity());
    }
}

TEST_F(RigidbodyTest, BodiesLeaveTheSimulationWithTheirObjects) {
    Rigidbody* body = BoxBody({0, 3, 0});
    Step();
    EXPECT_EQ(1, Physics::BodyCount());
    body->gameObject()->SetActive(false);
    EXPECT_EQ(0, Physics::BodyCount());
    const float heldAt = body->transform()->position().y;
    Step(30);
    EXPECT_EQ(heldAt, body->transform()->position().y);
    body->gameObject()->SetActive(true);
    Step(30);
    EXPECT_LT(body->transform()->position().y, heldAt);

    // A disabled Rigidbody leaves its collider behind as a static obstacle.
    body->SetEnabled(false);
    Rigidbody* faller = BoxBody({0, 5, 0});
    RunFor(3.0f);
    EXPECT_NEAR(body->transform()->position().y + 1.0f, faller->transform()->position().y, 0.06f);
}

TEST_F(RigidbodyTest, BadMassIsReportedAndClamped) {
    LogCapture log;
    auto* object = Object("heavy", {0, 2, 0});
    object->SetActive(false);
    object->AddComponent<BoxCollider>();
    auto* body = object->AddComponent<Rigidbody>();
    body->mass = -1.0f;
    object->SetActive(true);
    EXPECT_TRUE(log.Contains("Rigidbody on 'heavy': mass must be above 0"));
    Step(10);
    EXPECT_TRUE(std::isfinite(body->transform()->position().y));
}

} // namespace
