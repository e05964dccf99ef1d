// Press pulse, press sound and toggle pictures, driven by touches through the event system.
#include "Scripts/UI/ButtonClickEffect.h"
#include "Scripts/UI/ButtonSoundEffect.h"
#include "Scripts/UI/ToggleTransistion.h"
#include "engine/reflect/Asset.h"
#include "engine/time/Time.h"
#include "engine/ui/Toggle.h"
#include "game/support/UiGameFixture.h"

namespace {

class ButtonFeedbackTest : public gametest::UiGameFixture {
protected:
    // Each call builds its own canvas with one button on it, so removing the button's parent
    // clears everything made here.
    engine::Button* MakeButton(bool interactable = true) {
        engine::Image* image = MakeImage("btn", MakeCanvas(), {640, 360}, {200, 96});
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic.Reset(image);
        button->interactable = interactable;
        return button;
    }
    static float ScaleOf(const engine::Component* c) { return c->gameObject()->transform().localScale().x; }
};

TEST_F(ButtonFeedbackTest, PulseRunsInRealTimeAndEndsAtOne) {
    // A pulse tied to the time scale would stand still at 0 and finish early at 2.
    for (const float timeScale : {1.0f, 0.0f, 2.0f}) {
        engine::Time::SetTimeScale(timeScale);
        engine::Button* button = MakeButton();
        // The odd starting scale shows that the pulse sets absolute values: the peak is 1.2, not
        // 0.8 * 1.2 = 0.96.
        button->gameObject()->transform().SetLocalScale(glm::vec3(0.8f));
        button->gameObject()->AddComponent<ButtonClickEffect>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Press(button); // the press frame runs the pulse's first step
        // 0.1 s after the press: at the peak; 0.2 s: back to 1 (not to 0.8).
        Step(5);
        EXPECT_NEAR(ScaleOf(button), 1.2f, 1e-4f) << "time scale " << timeScale;
        // Lifting the finger in the middle of the pulse completes the click but does not cut the
        // pulse short; it still runs on to 1.
        Release(button);
        Step(5);
        EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-6f) << "time scale " << timeScale;
        EXPECT_EQ(button->gameObject()->transform().localScale(), glm::vec3(1.0f));
        EXPECT_EQ(clicks, 1);
        // Destroys the canvas along with the button, and the Step gives the removal a frame before
        // the next round puts a new button in the same place.
        engine::GameObject::Destroy(button->gameObject()->transform().parent()->gameObject());
        Step();
    }
}

TEST_F(ButtonFeedbackTest, PressSoundPlaysThroughTheEffectsSource) {
    // The manager has to exist before the press, because the sound is played through its source in
    // slot 2, not through one on the button.
    SoundManager* sound = StartSound();
    engine::Button* button = MakeButton();
    auto* effect = button->gameObject()->AddComponent<ButtonSoundEffect>();
    effect->clip = engine::Assets::Load<engine::AudioClip>("audio/button");
    ASSERT_TRUE(effect->clip);
    Press(button);
    const auto plays = engine::NullAudio::Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "button");
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_EQ(plays[0].source, sound->defaultSources[2]->Id());
    Release(button);
    EXPECT_EQ(engine::NullAudio::Plays().size(), 1u) << "only the press sounds";
}

TEST_F(ButtonFeedbackTest, AWidgetThatIsNotInteractableNeitherPulsesNorSounds) {
    StartSound();
    engine::Button* button = MakeButton(false);
    button->gameObject()->AddComponent<ButtonClickEffect>();
    auto* effect = button->gameObject()->AddComponent<ButtonSoundEffect>();
    effect->clip = engine::Assets::Load<engine::AudioClip>("audio/button");
    Press(button);
    // Three steps fall inside the time a pulse would take, so a scale of exactly 1 here means that
    // none was started.
    Step(3);
    EXPECT_EQ(ScaleOf(button), 1.0f);
    // The clip is loaded and the manager is running, so the silence comes from the interactable
    // flag.
    EXPECT_TRUE(engine::NullAudio::Plays().empty());
}

TEST_F(ButtonFeedbackTest, ToggleShowsItsOnAndOffSprites) {
    engine::GameObject* canvas = MakeCanvas();
    engine::Image* bg = MakeImage("Switch", canvas, {640, 360}, {128, 64});
    engine::Image* knob = MakeImage("Knob", bg->gameObject(), {64, 32}, {128, 64});
    // The knob covers the whole switch; as a raycast target it would lie between the touch and the
    // background that carries the toggle.
    knob->raycastTarget = false;
    auto* toggle = bg->gameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic.Reset(bg);
    // Set without raising the change event and before the look component exists, so the first
    // pictures must come from that component reading the toggle when it starts.
    toggle->SetIsOnWithoutNotify(true);
    auto* look = bg->gameObject()->AddComponent<ToggleTransistion>();
    look->toggle.Reset(toggle);
    look->bg.Reset(bg);
    look->checkmark.Reset(knob);
    look->on = engine::Assets::Load<engine::Sprite>("sprites/ui/switch_on");
    look->off = engine::Assets::Load<engine::Sprite>("sprites/ui/switch_off");
    look->bgOn = engine::Assets::Load<engine::Sprite>("sprites/ui/switch_bg_on");
    look->bgOff = engine::Assets::Load<engine::Sprite>("sprites/ui/switch_bg_off");
    ASSERT_TRUE(look->on && look->off && look->bgOn && look->bgOff) << "the generated UI atlas";
    Step(); // starts
    EXPECT_EQ(knob->sprite.path(), "sprites/ui/switch_on");
    EXPECT_EQ(bg->sprite.path(), "sprites/ui/switch_bg_on");
    // The switch is handled through the toggle's change event, so the knob and the background swap
    // together.
    Tap(toggle); // the player switches it off
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(knob->sprite.path(), "sprites/ui/switch_off");
    EXPECT_EQ(bg->sprite.path(), "sprites/ui/switch_bg_off");
    // SetIsOn raises the event at once, so the new sprites are in place without another Step.
    toggle->SetIsOn(true); // code writes are shown too
    EXPECT_EQ(knob->sprite.path(), "sprites/ui/switch_on");
    EXPECT_EQ(bg->sprite.get(), look->bgOn.get());
}

} // namespace
