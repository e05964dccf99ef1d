#pragma once
#include <string>

#include <gtest/gtest.h>

#include "Scripts/Data/UserData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/app/Boot.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/support/UiGameFixture.h"

namespace gametest {

// The game as the player starts it: the boot scene (build index 0) on a headless 1280x720 screen, the
// null audio backend, the preference store in memory (it survives Reboot, as the save folder does), and
// the player's fingers on screen points through the real event system.
class BootFixture : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        engine::Localization::Reset();
        engine::Localization::SetLocale("en");
        engine::KeepLocaleInSaves(); // as the game's save store does
        ResetProgress();
    }
    void TearDown() override {
        UiGameFixture::TearDown();
        engine::Localization::Reset();
    }
    static void ResetProgress() {
        UserData::stages.clear();
        UserData::currentStageIndex = 0;
        UserData::currentStageUnlocked = 0;
    }
    static void SetScreen() {
        engine::Screen::SetHeadlessSize(1280, 720);
        engine::Input::SetScreenSize(1280, 720);
    }

    // Starts the application: the boot scene loads the progress, fills its bar and opens the game scene.
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
        RunFor(2.0f);
        ASSERT_NE(Manager(), nullptr) << "the boot loader opened the game scene";
        ASSERT_FALSE(Manager()->isScrolling) << "the stage's map has arrived";
    }
    // Quits and starts again on the same store.
    void Reboot() {
        engine::ResetRuntime();
        engine::EventSystem::Reset();
        engine::Localization::Reset();
        engine::KeepLocaleInSaves();
        ResetProgress();
        SetScreen();
        Boot();
    }

    static GameManager* Manager() { return engine::World::Get().FindObjectOfType<GameManager>(); }
    static engine::GameObject* Object(const std::string& path) {
        return engine::World::Get().FindByPath(path);
    }
    template <class T>
    static T* Widget(const std::string& path) {
        engine::GameObject* object = Object(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* object = Object(path);
        return object && object->activeInHierarchy();
    }
    static glm::vec2 CentreOf(const std::string& path) {
        engine::GameObject* object = Object(path);
        return object ? engine::ComputeUiNode(*object).ScreenRectPixels().center() : glm::vec2(-1.0f);
    }

    // A finger presses at the widget's centre in one frame and lifts in the next, as a tap does.
    void Tap(const std::string& path) {
        ASSERT_NE(Object(path), nullptr) << path;
        TapAt(CentreOf(path));
    }
    void TapAt(glm::vec2 point) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, point);
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, point);
        Step();
    }

    // Campaign battle of the shown stage, started with the stage select's play button.
    void PlayShownStage() {
        Tap("Canvas/StageUI/btnPlay");
        ASSERT_TRUE(Manager()->inGame) << "the play button started the battle";
    }

    static int CountPlays(const std::string& clip) {
        int n = 0;
        for (const auto& play : engine::NullAudio::Plays()) n += play.clip == clip;
        return n;
    }
    static float MixerDecibels(const std::string& parameter) {
        SoundManager* sound = SoundManager::instance.get();
        float db = 1.0f;
        if (sound && sound->defaultSources[1] && sound->defaultSources[1]->outputMixer)
            sound->defaultSources[1]->outputMixer->GetFloat(parameter, db);
        return db;
    }
};

} // namespace gametest
