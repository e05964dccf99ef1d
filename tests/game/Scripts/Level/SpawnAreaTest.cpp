/*
 * Pins down how a SpawnArea reads its markers as axis-aligned rectangles on the x/z plane, and how
 * it picks one of them at random. Marker builds a scene object whose position is the centre of a
 * rectangle and whose local scale is its full width and depth; each test puts such objects into
 * spawnPoints and then asks Contains or RandomSpawnPlace. The cases sit on or next to the edges,
 * so a change from strict to inclusive comparison shows up.
 */
#include <gtest/gtest.h>

#include "Scripts/Level/SpawnArea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/support/ScriptedRandom.h"
#include "support/EngineFixture.h"

namespace {

class SpawnAreaTest : public testsupport::EngineFixture {
protected:
    engine::GameObject* Marker(glm::vec3 position, glm::vec3 scale, engine::Transform* parent = nullptr) {
        engine::GameObject* m = engine::GameObject::Create("Marker", parent);
        m->transform().SetPosition(position);
        m->transform().SetLocalScale(scale);
        return m;
    }
};

TEST_F(SpawnAreaTest, ContainsUsesWorldCentreAndOwnLocalScaleWithStrictEdges) {
    SpawnArea area;
    area.spawnPoints.emplace_back(Marker({10, 0, 20}, {4, 1, 6}));
    // Centre (10, 20) with scale 4 by 6 spans x 8 to 12 and z 17 to 23. Points exactly on x 12 or
    // z 23 are outside, and the heights 7 and -3 play no part.
    struct Case {
        glm::vec3 point;
        bool inside;
    } cases[] = {{{11.9f, 7, 22.9f}, true},
                 {{12, 0, 20}, false},
                 {{10, 0, 23}, false},
                 {{8.01f, -3, 17.01f}, true},
                 {{7.9f, 0, 20}, false}};
    for (const Case& c : cases) EXPECT_EQ(area.Contains(c.point), c.inside) << c.point.x << "," << c.point.z;
}

TEST_F(SpawnAreaTest, ParentScaleAndRotationDoNotChangeTheRectangle) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform().SetLocalScale(glm::vec3(2.0f));
    parent->transform().SetRotation(engine::EulerToQuat({0, 45, 0}));
    SpawnArea area;
    area.spawnPoints.emplace_back(Marker({0, 0, 0}, {2, 1, 2}, &parent->transform()));
    // In a square turned by 45 degrees this point would lie 1.4 from the centre along one axis,
    // past the half width of 1.
    EXPECT_TRUE(area.Contains({0.99f, 0, 0.99f})) << "axis-aligned despite the 45 degree turn";
    EXPECT_FALSE(area.Contains({1.5f, 0, 0})) << "not scaled by the parent";
}

TEST_F(SpawnAreaTest, EmptyAndDegenerateAreasContainNothing) {
    SpawnArea empty;
    EXPECT_FALSE(empty.Contains({0, 0, 0}));
    // The 9s are sentinels: a failed call must leave the caller's centre as it was.
    glm::vec3 centre(9.0f), extents(9.0f);
    EXPECT_FALSE(empty.RandomSpawnPlace(centre, extents));
    EXPECT_EQ(centre, glm::vec3(9.0f)) << "nothing written";
    SpawnArea flat;
    // With zero width the strict test 0 < 0 fails even at the centre. The null entry after it must
    // be skipped.
    flat.spawnPoints.emplace_back(Marker({0, 0, 0}, {0, 1, 5}));
    flat.spawnPoints.emplace_back(nullptr);
    EXPECT_FALSE(flat.Contains({0, 0, 0}));
    EXPECT_FALSE(flat.Contains({0, 0, 1}));
}

TEST_F(SpawnAreaTest, RandomPlaceDrawsOneMarkerUniformlyAndGivesHalfItsScale) {
    SpawnArea area;
    area.spawnPoints.emplace_back(Marker({0, 0, 0}, {1, 1, 1}));
    area.spawnPoints.emplace_back(Marker({10, 2, 20}, {4, 1, 6}));
    gametest::ScriptedRandom random;
    // The scripted draw of 1 selects the second marker. The recorded bounds are 0 and the marker
    // count.
    random.ints = {1};
    glm::vec3 centre, extents;
    ASSERT_TRUE(area.RandomSpawnPlace(centre, extents));
    ASSERT_EQ(random.intDraws.size(), 1u);
    EXPECT_EQ(random.intDraws[0], std::make_pair(0, 2));
    EXPECT_EQ(centre, glm::vec3(10, 2, 20));
    EXPECT_EQ(extents, glm::vec3(2, 0.5f, 3));
}

} // namespace
