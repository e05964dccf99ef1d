/*
 * Checks how a NavSurface bakes walkable ground from its fields, and how NavAgents are placed on
 * the result and cross it. The tests that build a surface in code fill in its fields on an
 * inactive object and then activate it, which runs the bake; a field changed later takes effect
 * through an explicit Bake(). The template tests go through InstantiateJson instead, which reports
 * a bad field in its error string. Walking is judged by agent positions after stepping frames.
 */
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Register.h"
#include "engine/reflect/Template.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class NavSurfaceTest : public testsupport::EngineFixture {
protected:
    // The base fixture is set up first. The nav types have to be registered before a template can
    // name NavSurface or NavAgent as a component type.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterNavTypes();
    }
};

// One way to make a good 20 x 10 surface unusable. spoil runs before activation, expected is a
// part of the error that must be logged, and name becomes the test's suffix, so it has to be
// unique and made of letters, digits or underscores.
struct BadSurfaceCase {
    const char* name;
    std::function<void(NavSurface&)> spoil;
    const char* expected;
};

class BadSurfaceTest : public NavSurfaceTest, public ::testing::WithParamInterface<BadSurfaceCase> {};

TEST_P(BadSurfaceTest, LogsTheObjectAndFieldAndStaysUnbaked) {
    const BadSurfaceCase& c = GetParam();
    GameObject* go = GameObject::Create("Map");
    go->SetActive(false);
    auto* surface = go->AddComponent<NavSurface>();
    surface->size = {20, 10};
    c.spoil(*surface);
    // Capturing starts just before activation, so the error counted below comes from the bake.
    LogCapture log;
    go->SetActive(true);
    EXPECT_FALSE(surface->baked());
    // Exactly one error per bad surface. This is an ASSERT because the messages below read
    // Lines()[0], which needs a line to be there.
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("NavSurface on 'Map'")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.expected)) << log.Lines()[0].text;

    // Agents near it cannot be placed, and say so; nothing breaks.
    GameObject* unit = GameObject::Create("Unit");
    auto* agent = unit->AddComponent<NavAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    Step(3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSurfaceTest,
    ::testing::Values(
        BadSurfaceCase{"NothingToBake",
                       [](NavSurface& s) {
                           // With both sides 0 and no ground boxes there is no ground at all. One
                           // side at 0, as in the next case, is a different error.
                           s.size = {0, 0};
                       },
                       "size: nothing to bake"},
        BadSurfaceCase{"FlatRectangle",
                       [](NavSurface& s) {
                           s.size = {10, 0};
                       },
                       "size: both sides must be above 0"},
        BadSurfaceCase{"ZeroCell", [](NavSurface& s) { s.cellSize = 0; }, "cellSize: must be above 0"},
        BadSurfaceCase{"TooFine",
                       [](NavSurface& s) {
                           // The size is what changes here, yet the error names cellSize, because
                           // the cell is too small for a span of 5000.
                           s.size = {5000, 10};
                       },
                       "cellSize: the ground spans"},
        BadSurfaceCase{"SteepSlope", [](NavSurface& s) { s.agentMaxSlope = 90; }, "agentMaxSlope"},
        BadSurfaceCase{"FlatObstacle",
                       [](NavSurface& s) {
                           // The default box in front has to pass, so the error must carry index 1
                           // and not 0.
                           s.obstacleBoxes.push_back({});
                           s.obstacleBoxes.push_back({{0, 1, 0}, {2, 0, 2}, 0});
                       },
                       "obstacleBoxes[1].size: must be above 0"},
        BadSurfaceCase{"NegativeCylinder",
                       [](NavSurface& s) {
                           s.obstacleCylinders.push_back({{0, 1, 0}, -1.0f, 2.0f});
                       },
                       "obstacleCylinders[0].radius"},
        BadSurfaceCase{"ZeroGroundBox",
                       [](NavSurface& s) {
                           s.groundBoxes.push_back({{0, 0, 0}, {0, 1, 1}, 0});
                       },
                       "groundBoxes[0].size"},
        BadSurfaceCase{"AllCovered",
                       [](NavSurface& s) {
                           // The box reaches from y = 0 to y = 2 and 15 out to each side, past the
                           // 10 x 5 half size of the ground, so the fields are valid but no ground
                           // stays free.
                           s.obstacleBoxes.push_back({{0, 1, 0}, {30, 2, 30}, 0});
                       },
                       "nothing walkable is left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavSurfaceTest, LoadsFromATemplateWithItsAgents) {
    const Json description = Json::parse(R"({
        "name": "Map",
        "transform": {"position": [0, 0, 50]},
        "components": [{"type": "NavSurface", "size": [30, 12],
                        "obstacleBoxes": [{"center": [0, 1, 0], "size": [2, 2, 8], "yaw": 45}],
                        "obstacleCylinders": [{"center": [8, 1, 0], "radius": 1.5, "height": 2}]}],
        "children": [{"name": "Base", "transform": {"position": [-12, 0, 0]},
                      "components": [{"type": "NavAgent", "speed": 5, "radius": 0.75, "updateRotation": false}]}]
    })");
    std::string error;
    GameObject* map = InstantiateJson(description, "templates/maps/test.json", nullptr, &error);
    ASSERT_NE(map, nullptr) << error;
    auto* surface = map->GetComponent<NavSurface>();
    // ASSERT, since the placement and walking checks below need a mesh.
    ASSERT_TRUE(surface->baked());
    ASSERT_EQ(surface->obstacleBoxes.size(), 1u);
    EXPECT_EQ(surface->obstacleBoxes[0].yaw, 45.0f);
    auto* agent = map->transform().Find("Base")->gameObject()->GetComponent<NavAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    // The agent sits on a child of the map and still finds the surface on its parent.
    EXPECT_EQ(agent->navSurface(), surface);
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_FALSE(agent->updateRotation);

    // The cylinder is carved: the nearest surface point to its centre lies outside it and the agent radius.
    glm::vec3 hit;
    // Queries take world positions: the cylinder's local x = 8 on a map at z = 50 is (8, 0, 50).
    ASSERT_TRUE(surface->SamplePosition({8, 0, 50}, {4, 2, 4}, hit));
    // The bound is 1.5 for the cylinder plus 0.5 for the agent radius, less 0.35 of slack: 1.65.
    EXPECT_GE(glm::length(glm::vec2(hit.x - 8, hit.z - 50)), 1.5f + 0.5f - 0.35f);

    ASSERT_TRUE(agent->SetDestination({12, 0, 50}));
    // The way is 24 long, which takes 4.8 s at speed 5; the rest of the 8 s is for the detour
    // around the obstacles and for speeding up and slowing down.
    RunFor(8.0f);
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(12, 0, 50)), 0.1f);
}

TEST_F(NavSurfaceTest, AgentsListedBeforeTheirSurfaceInATemplateArePlacedQuietly) {
    // Units stands before Ground, so the guard is listed ahead of the surface it needs.
    const Json description = Json::parse(R"({
        "name": "Map",
        "children": [
            {"name": "Units", "children": [{"name": "Guard", "transform": {"position": [3, 0, 1]},
                                            "components": [{"type": "NavAgent"}]}]},
            {"name": "Ground", "components": [{"type": "NavSurface", "size": [20, 10]}]}]
    })");
    // Capturing starts before the load, so an error logged while the guard has no surface yet
    // would count.
    LogCapture log;
    std::string error;
    GameObject* map = InstantiateJson(description, "templates/maps/order.json", nullptr, &error);
    ASSERT_NE(map, nullptr) << error;
    Step(2);
    EXPECT_EQ(log.CountErrors(), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto* guard = map->transform().Find("Units/Guard")->gameObject()->GetComponent<NavAgent>();
    EXPECT_TRUE(guard->isOnNavMesh());
}

TEST_F(NavSurfaceTest, TemplateWithAWrongFieldNamesTheFileAndField) {
    // The centre has two numbers where three are needed. The load must return null and name both
    // the file and the indexed field.
    const Json description = Json::parse(R"({"name": "Map",
        "components": [{"type": "NavSurface", "size": [30, 12], "obstacleBoxes": [{"center": [0, 1], "size": [1, 1, 1]}]}]})");
    std::string error;
    EXPECT_EQ(InstantiateJson(description, "templates/maps/bad.json", nullptr, &error), nullptr);
    EXPECT_NE(error.find("templates/maps/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("obstacleBoxes[0].center"), std::string::npos) << error;
}

TEST_F(NavSurfaceTest, RebakeKeepsAgentsAndTheirDestinations) {
    GameObject* go = GameObject::Create("Map");
    go->SetActive(false);
    auto* surface = go->AddComponent<NavSurface>();
    surface->size = {40, 10};
    go->SetActive(true);
    GameObject* unit = GameObject::Create("Unit");
    unit->transform().SetPosition({-18, 0, 0});
    auto* agent = unit->AddComponent<NavAgent>();
    ASSERT_TRUE(agent->SetDestination({18, 0, 0}));
    RunFor(1.0f);

    // A wall across the middle with a gap at +z: the rebaked path has to use the gap.
    surface->obstacleBoxes.push_back({{0, 1, -1.0f}, {1, 2, 8}, 0});
    // The wall covers z = -5 to 3 on ground that ends at z = 5, so the gap is 2 wide. The surface
    // is already active, so the new box needs this call to count.
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    float widest = 0.0f;
    for (int i = 0; i < 900; ++i) {
        Step();
        const glm::vec3 p = agent->transform()->position();
        // Samples z just while the agent is level with the wall, which is 1 thick around x = 0. If
        // it never got there, widest would stay 0 and fail the check below.
        if (std::abs(p.x) < 0.5f) widest = std::max(widest, p.z);
    }
    EXPECT_GT(widest, 3.0f); // went through the gap
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(18, 0, 0)), 0.1f);

    // A failed bake keeps the old mesh.
    surface->cellSize = -1;
    LogCapture log;
    EXPECT_FALSE(surface->Bake());
    // baked() tells that there is a mesh, not that the last Bake() succeeded.
    EXPECT_TRUE(surface->baked());
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavSurfaceTest, GroundBoxesAreWalkableToo) {
    // Two platforms joined by nothing but a raised bridge box at height 0.4 (within the climb).
    GameObject* go = GameObject::Create("Map");
    go->SetActive(false);
    auto* surface = go->AddComponent<NavSurface>();
    // The platforms cover x = -15 to -5 and 5 to 15 with their tops at y = 0. The bridge covers x
    // = -6 to 6, overlapping both by 1, with its top at -0.3 + 1.4 / 2 = 0.4.
    surface->groundBoxes.push_back({{-10, -0.5f, 0}, {10, 1, 6}, 0});
    surface->groundBoxes.push_back({{10, -0.5f, 0}, {10, 1, 6}, 0});
    surface->groundBoxes.push_back({{0, -0.3f, 0}, {12, 1.4f, 2}, 0});
    go->SetActive(true);
    ASSERT_TRUE(surface->baked());
    GameObject* unit = GameObject::Create("Unit");
    unit->transform().SetPosition({-12, 0, 0});
    auto* agent = unit->AddComponent<NavAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    // Starts below the ground, so the first sample replaces it.
    float highest = -1.0f;
    for (int i = 0; i < 600; ++i) {
        Step();
        highest = std::max(highest, agent->transform()->position().y);
    }
    // Height is left out of the distance; the bridge check below deals with y.
    EXPECT_LT(glm::length(glm::vec2(agent->transform()->position().x - 12, agent->transform()->position().z)),
              0.1f);
    EXPECT_NEAR(highest, 0.4f, 0.1f); // it walked over the bridge
}

} // namespace
