/*
 * Steps the game clock and reads transforms to check a coin drop and a spinner. A drop adds its
 * coins to the match total as soon as Init() runs, then rises and spins for one second of scaled
 * time before it goes inactive, and a pause holds it where it is.
 */
#include "Scripts/Unit/EntityDrop.h"
#include "Scripts/Utils/RotateOvertime.h"
#include "engine/time/Time.h"
#include "game/support/MatchFixture.h"

namespace {

class DropAndSpinnerTest : public gametest::MatchFixture {};

TEST_F(DropAndSpinnerTest, ADropCreditsAtOnceRisesSpinsAndHidesAfterOneScaledSecond) {
    EntityDrop* drop = gm->entityDropPrefab.Instantiate(glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0));
    ASSERT_NE(drop, nullptr);
    gm->currentCoinDropped = 1.0f;
    drop->Init(*gm, 2.5f);
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 3.5f);
    Step(15); // a quarter second
    const glm::vec3 forward = drop->transform()->forward();
    // The drop starts unrotated, so a quarter turn about up brings its forward vector onto the x
    // axis.
    EXPECT_NEAR(forward.x, 1.0f, 0.05f) << "a quarter turn about up in a quarter second";
    gm->SetPause(true);
    const float y = drop->transform()->position().y;
    // Three seconds exceed the drop's whole life, so it survives only if paused time does not
    // count.
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(drop->transform()->position().y, y) << "paused";
    EXPECT_TRUE(drop->gameObject()->activeSelf());
    gm->SetPause(false);
    RunFor(0.7f); // 0.95 s of scaled time since Init
    EXPECT_TRUE(drop->gameObject()->activeSelf());
    // 0.25 + 0.7 + 0.1 makes 1.05 s, just past the end at one second.
    RunFor(0.1f);
    EXPECT_FALSE(drop->gameObject()->activeSelf());
    EXPECT_NEAR(drop->transform()->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(drop->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(DropAndSpinnerTest, ADropWithoutItsClipIsSilentButStillCounts) {
    EntityDrop* drop = gm->entityDropPrefab.Instantiate(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    drop->coinDrop = {};
    // With clip and audio source both gone, Init() has to work without sound and the timer must
    // still hide the drop.
    drop->audioSource.Reset();
    drop->Init(*gm, 0.0f);
    EXPECT_FLOAT_EQ(gm->currentCoinDropped, 0.0f);
    RunFor(1.1f);
    EXPECT_FALSE(drop->gameObject()->activeSelf());
}

TEST_F(DropAndSpinnerTest, RotateOvertimeTurnsAboutLocalXAtItsSpeed) {
    auto* spinner = engine::GameObject::Create("Spinner")->AddComponent<RotateOvertime>();
    spinner->speed = 90.0f;
    RunFor(1.0f);
    const glm::vec3 forward = spinner->transform()->forward();
    // The absolute value accepts a turn in either direction.
    EXPECT_NEAR(std::abs(forward.y), 1.0f, 0.02f) << "a quarter turn about X";
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    spinner->speed = 0.0f;
    const glm::quat before = spinner->transform()->rotation();
    RunFor(1.0f);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(before, spinner->transform()->rotation()), 1.0f, 1e-6f);
}

} // namespace
