/*
 * Checks how materials store properties, how renderers share or clone them, and how material JSON
 * is parsed. A renderer draws its shared material until material() is first called; that call
 * makes a private copy, which later writes change and SetSharedMaterial discards. Tests therefore
 * look through drawMaterial() or hasMaterialInstance() when they must not cause a clone
 * themselves. The last tests cover what a renderer derives from its surroundings: bounds from mesh
 * and transform, a mesh from a MeshFilter, and its place in the list of active renderers.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Register.h"
#include "engine/render/RenderComponent.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MaterialTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterRenderAssetLoaders();
    }
    // Each call builds a new material, so two templates are separate objects even though they
    // carry the same asset path.
    Asset<Material> Template(const glm::vec4& color = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>("Lit");
        m->name = "unit";
        m->SetColor("_Color", color);
        return Asset<Material>(m, "materials/unit");
    }
    MeshRenderer* Part(const Asset<Material>& material) {
        auto* r = GameObject::Create("Part")->AddComponent<MeshRenderer>();
        r->mesh = Assets::Load<Mesh>("builtin/box");
        r->SetSharedMaterial(material);
        return r;
    }
};

TEST_F(MaterialTest, PropertiesReadBackByNameWithDefaults) {
    Material m;
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_EQ(m.GetColor("_ColorAdd"), glm::vec4(0.0f));
    // Asked after GetColor has read the same name, so this also shows that reading a default does
    // not store it.
    EXPECT_FALSE(m.HasProperty("_ColorAdd"));
    m.SetColor("_ColorAdd", {1, 1, 1, 1});
    m.SetFloat("_Glossiness", 0.25f);
    auto red = Texture::Solid({1, 0, 0, 1});
    m.SetTexture("_BaseMap", red);
    EXPECT_EQ(m.GetColor("_ColorAdd"), glm::vec4(1.0f));
    EXPECT_EQ(m.colorAdd(), glm::vec4(1.0f));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.GetTexture("_BaseMap").get(), red.get());
    EXPECT_EQ(m.baseMap(), red.get());
    EXPECT_FALSE(m.GetTexture("_Other"));
    // A property changes kind when written with another kind.
    m.SetFloat("_BaseMap", 1.0f);
    // A name holds one value of one kind, so writing a float replaces the texture and the typed
    // texture lookup comes back null.
    EXPECT_EQ(m.baseMap(), nullptr);
}

TEST_F(MaterialTest, MaterialClonesTheSharedOneOnFirstCallOnly) {
    auto shared = Template({0.5f, 0.5f, 0.5f, 1.0f});
    MeshRenderer* r = Part(shared);
    // This and the drawMaterial() check must come before material(), which creates the instance as
    // a side effect.
    EXPECT_FALSE(r->hasMaterialInstance());
    EXPECT_EQ(&r->drawMaterial(), shared.get());
    Material* own = r->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(r->material(), own);
    EXPECT_EQ(own->GetColor("_Color"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)); // starts as a copy
    own->SetColor("_ColorAdd", {1, 1, 1, 1});
    EXPECT_EQ(&r->drawMaterial(), own);
    // Cloning leaves the renderer's link to its template in place, and the write to the copy does
    // not reach the template.
    EXPECT_EQ(r->sharedMaterial(), shared.get());
    EXPECT_EQ(shared->GetColor("_ColorAdd"), glm::vec4(0.0f));
}

TEST_F(MaterialTest, WriteOnOneRendererLeavesAnotherWithTheSameTemplateAlone) {
    auto shared = Template();
    MeshRenderer* a = Part(shared);
    MeshRenderer* b = Part(shared);
    auto blue = Assets::Load<Texture>("textures/team_blue");
    auto red = Assets::Load<Texture>("textures/team_red");
    a->material()->SetTexture("_BaseMap", blue);
    b->material()->SetTexture("_BaseMap", red);
    // A second material() call on the same renderer returns the existing clone, so the blue
    // texture set above must still be there when it is checked below.
    a->material()->SetColor("_ColorAdd", {1, 1, 1, 1});
    EXPECT_EQ(a->drawMaterial().baseMap(), blue.get());
    EXPECT_EQ(b->drawMaterial().baseMap(), red.get());
    EXPECT_EQ(b->drawMaterial().colorAdd(), glm::vec4(0.0f));
    EXPECT_FALSE(shared->GetTexture("_BaseMap"));
    EXPECT_EQ(shared->colorAdd(), glm::vec4(0.0f));
}

TEST_F(MaterialTest, SettingTheSharedMaterialDropsTheInstance) {
    MeshRenderer* r = Part(Template());
    r->material()->SetColor("_ColorAdd", {1, 1, 1, 1});
    auto other = Template({0, 1, 0, 1});
    // Replacing the template also throws away the clone with its white _ColorAdd, so the renderer
    // shows the new template's values only.
    r->SetSharedMaterial(other);
    EXPECT_FALSE(r->hasMaterialInstance());
    EXPECT_EQ(r->drawMaterial().color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(r->drawMaterial().colorAdd(), glm::vec4(0.0f));
}

TEST_F(MaterialTest, RendererWithoutMaterialDrawsTheDefaultAndClonesIt) {
    auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(&r->drawMaterial(), Material::Default().get());
    // The default material is one object used by every renderer that has none of its own. Writing
    // red must go to a clone, or all of those renderers would turn red.
    r->material()->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(Material::Default()->color(), glm::vec4(1.0f));
}

TEST_F(MaterialTest, JsonMaterialLoadsTexturesThroughTheAssetStore) {
    std::string error;
    // Keys with a leading underscore become properties whose kind follows the JSON value: a string
    // names a texture, an array is a colour and a number is a float. The keys shader and
    // transparent set plain members instead.
    auto m =
        Material::ParseJson(R"({"shader": "Unlit", "transparent": true, "_BaseMap": "builtin/solid/FF000080",
                                     "_Color": [0.5, 0.5, 1], "_Cutoff": 0.3})",
                            "materials/area.json", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_FALSE(m->lit());
    EXPECT_TRUE(m->transparent);
    ASSERT_NE(m->baseMap(), nullptr);
    // The solid texture name spells its colour as hex RGBA: FF, 00, 00, 80 reads back as 255, 0,
    // 0, 128.
    EXPECT_EQ(m->baseMap()->GetPixel(0, 0), glm::u8vec4(255, 0, 0, 128));
    // Three components are enough for a colour; the missing alpha becomes 1.
    EXPECT_EQ(m->color(), glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.3f);
}

// One rejected input: the JSON text and the key that the error must name directly after the file
// path.
struct BadMaterial {
    const char* json;
    const char* field;
};
// Takes WithParamInterface instead of TestWithParam because MaterialTest already brings in
// testing::Test, and a second copy of that base would be ambiguous. The cases need the fixture,
// since one of them goes through the texture loader.
class BadMaterialTest : public MaterialTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterialTest, ErrorNamesTheFileAndTheField) {
    LogCapture log; // a texture that fails to load also logs
    std::string error;
    EXPECT_EQ(Material::ParseJson(GetParam().json, "materials/bad.json", error), nullptr);
    EXPECT_NE(error.find("materials/bad.json: " + std::string(GetParam().field)), std::string::npos) << error;
}

// Covers an unknown shader, values of the wrong type, a texture that cannot be loaded and an
// unknown key. The last two numbers are valid doubles but lie above the largest float, about
// 3.4e38, so they would turn infinite when narrowed.
INSTANTIATE_TEST_SUITE_P(Cases, BadMaterialTest,
                         ::testing::Values(BadMaterial{R"({"shader": "Toon"})", "shader"},
                                           BadMaterial{R"({"shader": 3})", "shader"},
                                           BadMaterial{R"({"transparent": "yes"})", "transparent"},
                                           BadMaterial{R"({"_Color": [1, "x", 0]})", "_Color"},
                                           BadMaterial{R"({"_Color": {"r": 1}})", "_Color"},
                                           BadMaterial{R"({"_BaseMap": "builtin/solid/XYZ"})", "_BaseMap"},
                                           BadMaterial{R"({"colour": [1, 1, 1]})", "colour"},
                                           BadMaterial{R"({"_Glossiness": 1e300})", "_Glossiness"},
                                           BadMaterial{R"({"_Color": [1, 1e39, 0]})", "_Color"}));

TEST_F(MaterialTest, BoundsComeFromTheMeshInItsOwnSpaceAndInTheWorld) {
    auto* r = GameObject::Create("Part")->AddComponent<MeshRenderer>();
    std::string error;
    auto mesh =
        Mesh::ParseJson(R"({"vertices": [[1,0,0],[1,2,0],[3,0,0]], "triangles": [0,1,2]})", "m", error);
    r->mesh = Asset<Mesh>(mesh, "meshes/m");
    r->transform()->SetPosition({10, 0, 0});
    r->transform()->SetLocalScale({2, 2, 2});
    // The vertices span x 1 to 3 and y 0 to 2, so the local centre is (2, 1, 0), away from the
    // mesh origin. In the world x becomes 2 * 2 + 10 = 14 and y becomes 1 * 2 = 2; the extents
    // double from (1, 1, 0) and ignore the position.
    EXPECT_EQ(r->localBounds().center, glm::vec3(2, 1, 0));
    EXPECT_EQ(r->bounds().center, glm::vec3(14, 2, 0));
    EXPECT_EQ(r->bounds().extents, glm::vec3(2, 2, 0));
}

TEST_F(MaterialTest, MeshRendererFallsBackToItsMeshFilter) {
    GameObject* go = GameObject::Create("Static");
    auto* filter = go->AddComponent<MeshFilter>();
    auto* r = go->AddComponent<MeshRenderer>();
    // With neither an own mesh nor one in the filter, the renderer draws nothing and reports empty
    // bounds.
    EXPECT_EQ(r->drawMesh(), nullptr);
    EXPECT_EQ(r->localBounds().extents, glm::vec3(0.0f));
    // Set after the renderer was added, so the filter's mesh must not be fixed at creation time.
    filter->mesh = Assets::Load<Mesh>("builtin/capsule");
    EXPECT_EQ(r->drawMesh(), filter->mesh.get());
    EXPECT_EQ(r->localBounds().extents, glm::vec3(0.5f, 1.0f, 0.5f));
}

TEST_F(MaterialTest, ActiveListHoldsOnlyEnabledRenderersOnActiveObjects) {
    GameObject* parent = GameObject::Create("Unit");
    GameObject* child = GameObject::Create("Body", &parent->transform());
    auto* r = child->AddComponent<SkinnedMeshRenderer>();
    // Fetches the list anew on each call, because enabling, activating and destroying all change
    // it. The renderer has no mesh, so being listed does not depend on having one.
    auto listed = [&] {
        const auto& list = RenderComponent::ActiveRenderers();
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    EXPECT_TRUE(listed());
    r->SetEnabled(false);
    EXPECT_FALSE(listed());
    r->SetEnabled(true);
    // Only the parent is switched off; the child's renderer has to leave the list because an
    // ancestor is inactive.
    parent->SetActive(false);
    EXPECT_FALSE(listed());
    parent->SetActive(true);
    EXPECT_TRUE(listed());
    GameObject::Destroy(parent);
    // The check comes after a step has processed the destruction. From here on r serves only as an
    // address to look for and must not be dereferenced.
    Step();
    EXPECT_FALSE(listed());
}

} // namespace
