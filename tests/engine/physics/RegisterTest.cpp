/*
 * Checks that the physics components can be built from JSON templates once their types are
 * registered. One test instantiates a part holding all four types, compares its fields and then
 * probes the colliders with small sphere queries. The other feeds in bad values, where a wrong
 * JSON type refuses the whole object while an out-of-range number is logged and replaced.
 */
#include "engine/physics/Register.h"
#include "PhysicsFixture.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Template.h"

using namespace engine;

namespace {

class PhysicsRegisterTest : public physicstest::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Runs after the base SetUp and before any template is read, since templates find
        // component types by name.
        RegisterPhysicsTypes();
    }
};

TEST_F(PhysicsRegisterTest, TemplatesBuildCollidersAndBodiesWithTheirFields) {
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"})
        EXPECT_NE(nullptr, FindComponentType(name)) << name;
    const Json description = Json::parse(R"({
        "name": "Part", "layer": 8, "transform": { "position": [2, 0, 0] },
        "components": [
            { "type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": true },
            { "type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2 },
            { "type": "SphereCollider", "radius": 0.75, "enabled": false },
            { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
              "isKinematic": true } ] })");
    std::string error;
    GameObject* part = InstantiateJson(description, "templates/test/part.json", nullptr, &error);
    ASSERT_NE(nullptr, part) << error;
    auto* box = part->GetComponent<BoxCollider>();
    auto* capsule = part->GetComponent<CapsuleCollider>();
    auto* sphere = part->GetComponent<SphereCollider>();
    auto* body = part->GetComponent<Rigidbody>();
    ASSERT_TRUE(box && capsule && sphere && body);
    EXPECT_EQ(glm::vec3(1, 2, 3), box->size);
    EXPECT_EQ(glm::vec3(0, 1, 0), box->center);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(0.25f, capsule->radius);
    EXPECT_EQ(1.5f, capsule->height);
    EXPECT_EQ(2, capsule->direction);
    EXPECT_FALSE(sphere->enabled());
    EXPECT_EQ(3.0f, body->mass);
    EXPECT_EQ(0.5f, body->drag);
    // 0.1 has no exact binary form; the exact comparison holds only if the field is the float
    // nearest to the JSON number.
    EXPECT_EQ(0.1f, body->angularDrag);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    // Fields were in place before the colliders woke: a query finds them at once, with their sizes.
    // Box: centre (2, 1, 0), half size (0.5, 1, 1.5). Capsule along Z: end spheres at z = +-0.5, radius 0.25.
    EXPECT_EQ(std::vector<Collider*>{box}, SphereHits({2, 1, 1.55f}, 0.1f, 1u << 8));
    // The box ends at z = 1.5. A probe of radius 0.1 at 1.55 reaches back to 1.45 and hits; at
    // 1.65 it stops at 1.55 and misses.
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({2, 1, 1.65f}, 0.1f, 1u << 8));
    // The probe's top is at y = -0.05, just under the box, and it lies about 0.18 from the
    // capsule's end centre, within 0.25 + 0.1. The disabled sphere of radius 0.75 would reach it
    // too, so its absence from the result is also checked.
    EXPECT_EQ(std::vector<Collider*>{capsule}, SphereHits({2, -0.15f, 0.6f}, 0.1f, 1u << 8));
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({2, -0.15f, 1.2f}, 0.1f, 1u << 8));
    EXPECT_EQ(std::vector<Collider*>{}, SphereHits({2, 1, 1.55f}, 0.1f, 1u << 7)); // on layer 8 only
    RunFor(0.5f);
    EXPECT_EQ(glm::vec3(2, 0, 0), part->transform().position()); // kinematic: stays put
}

TEST_F(PhysicsRegisterTest, BadFieldsAreReportedWithFileAndField) {
    LogCapture log;
    std::string error;
    const Json wrongType = Json::parse(R"({ "name": "P", "components": [ { "type": "SphereCollider",
        "radius": "big" } ] })");
    EXPECT_EQ(nullptr, InstantiateJson(wrongType, "templates/test/bad.json", nullptr, &error));
    EXPECT_NE(std::string::npos, error.find("templates/test/bad.json")) << error;
    EXPECT_NE(std::string::npos, error.find("radius")) << error;

    const Json badAxis = Json::parse(R"({ "name": "P", "components": [ { "type": "CapsuleCollider",
        "direction": 5 } ] })");
    GameObject* object = InstantiateJson(badAxis, "templates/test/axis.json", nullptr, &error);
    ASSERT_NE(nullptr, object);
    // The name in the message comes from the template, so the object was already named when the
    // check ran.
    EXPECT_TRUE(log.Contains("CapsuleCollider on 'P': direction must be 0 (X), 1 (Y) or 2 (Z), got 5"));
    // The bad axis 5 gives way to 1 (Y), and the object is still built.
    EXPECT_EQ(1, object->GetComponent<CapsuleCollider>()->direction);
}

} // namespace
