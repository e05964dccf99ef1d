/*
 * Builds object trees from JSON templates and checks that the render components come out with the
 * fields, enum values and assets the text names. The fixture registers the render types first,
 * Build parses and instantiates a template, and each test reads the result back through component
 * lookups. Two tests share one template, which covers asset lookup, mesh fallback, the active
 * renderer list and material instancing; the last supplies a bad asset name and inspects the error
 * text.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Dump.h"
#include "engine/reflect/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Register.h"
#include "engine/render/RenderComponent.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RegisterTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Templates name component types by string, so the types are registered before a test can
        // call Build.
        RegisterRenderTypes();
    }
    // The fixed path lets a test look for it in the error text. A null result means the template
    // failed.
    GameObject* Build(const char* json, std::string* error = nullptr) {
        return InstantiateJson(Json::parse(json), "templates/test.json", nullptr, error);
    }
};

// Body names its mesh on the renderer itself, while Static leaves it to the MeshFilter beside the
// renderer, so both ways of supplying a mesh are covered.
const char* kUnit = R"({"name": "Unit", "components": [
    {"type": "Camera", "fieldOfView": 40, "isMain": true, "clearFlags": 1, "backgroundColor": [0, 0, 0, 1]},
    {"type": "Light", "intensity": 0.5}],
  "children": [
    {"name": "Body", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": {"asset": "builtin/capsule"}, "material": {"asset": "builtin/lit"}}]},
    {"name": "Static", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "builtin/box"}},
        {"type": "MeshRenderer", "castShadows": false, "enabled": false}]}]})";

TEST_F(RegisterTest, TemplatesSetRenderFields) {
    GameObject* unit = Build(kUnit);
    ASSERT_NE(unit, nullptr);
    auto* cam = unit->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_TRUE(cam->isMain);
    // The template gives the enum as the number 1.
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(unit->GetComponent<Light>()->intensity, 0.5f);
    auto* body = unit->transform().Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sharedMesh().get(), Mesh::Builtin("capsule").get());
    EXPECT_EQ(body->sharedMaterial()->shader, "Lit");
    auto* still = unit->transform().Find("Static")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_FALSE(still->castShadows);
    EXPECT_FALSE(still->enabled());
    // This renderer has no mesh field in the template, so the box comes from the MeshFilter on the
    // same object.
    EXPECT_EQ(still->drawMesh(), Mesh::Builtin("box").get());
    const auto& active = RenderComponent::ActiveRenderers();
    // A disabled renderer stays out of the active list. An enabled one is in it exactly once, so a
    // double registration would fail too.
    EXPECT_EQ(std::count(active.begin(), active.end(), still), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), body), 1);
}

TEST_F(RegisterTest, CopiesShareTheMaterialAssetButNotTheirInstances) {
    GameObject* a = Build(kUnit);
    GameObject* b = Build(kUnit);
    auto* bodyA = a->GetComponentInChildren<SkinnedMeshRenderer>();
    auto* bodyB = b->GetComponentInChildren<SkinnedMeshRenderer>();
    EXPECT_EQ(bodyA->sharedMaterial(), bodyB->sharedMaterial());
    // material() gives bodyA an instance of its own, so the new colour must reach neither bodyB's
    // drawing nor the shared asset.
    bodyA->material()->SetColor("_ColorAdd", {1, 1, 1, 1});
    EXPECT_EQ(bodyB->drawMaterial().colorAdd(), glm::vec4(0.0f));
    EXPECT_EQ(bodyA->sharedMaterial()->colorAdd(), glm::vec4(0.0f));
    // The dump names the shared asset.
    const std::string dump = DumpWorldJson();
    EXPECT_NE(dump.find("builtin/capsule"), std::string::npos);
    EXPECT_NE(dump.find("\"fieldOfView\""), std::string::npos);
}

TEST_F(RegisterTest, BadAssetInATemplateNamesTheFieldAndFails) {
    LogCapture log;
    std::string error;
    GameObject* unit = Build(
        R"({"name": "U", "components": [{"type": "MeshRenderer", "mesh": {"asset": "builtin/teapot"}}]})",
        &error);
    EXPECT_EQ(unit, nullptr);
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("templates/test.json"), std::string::npos) << error;
}

} // namespace
