#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "Scripts/Data/GameData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/app/Boot.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gametest {

// Widgets built in code on a 1280x720 headless screen, pressed through the real event system, with the
// audio manager on the null backend and the preference store in memory.
class UiGameFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Audio::UseNullBackend();
        engine::PlayerPrefs::OpenInMemory();
        engine::EventSystem::Reset();
        engine::Screen::SetHeadlessSize(1280, 720);
        engine::Input::SetScreenSize(1280, 720);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::EventSystem::Reset();
        engine::PlayerPrefs::Close();
    }

    // The audio manager as the boot loader starts it, with the real clip table.
    SoundManager* StartSound() {
        data = std::make_shared<GameData>();
        data->mixer = "audio/mixer";
        data->audioClipData.Set("button", "audio/button");
        data->audioClipData.Set("bgm_lobby", "audio/bgm_lobby");
        engine::GameObject* object = engine::GameObject::Create("Sound");
        auto* sound = object->AddComponent<SoundManager>();
        auto* music = object->AddComponent<engine::AudioSource>();
        auto* effects = object->AddComponent<engine::AudioSource>();
        sound->defaultSources = {nullptr, music, effects};
        sound->Init(data);
        return sound;
    }

    engine::GameObject* MakeCanvas() {
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::Canvas>();
        return go;
    }
    // A widget with an image, centred at `centre` (canvas units from the bottom-left).
    static engine::Image* MakeImage(const char* name, engine::GameObject* parent, glm::vec2 centre,
                                    glm::vec2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return go->AddComponent<engine::Image>();
    }
    static glm::vec2 Centre(const engine::Component* widget) {
        return engine::ComputeUiNode(*widget->gameObject()).ScreenRectPixels().center();
    }
    // A finger touches the widget's centre this frame (and stays down).
    void Press(const engine::Component* widget) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, Centre(widget));
        Step();
    }
    void Release(const engine::Component* widget) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, Centre(widget));
        Step();
    }
    void Tap(const engine::Component* widget) {
        Press(widget);
        Release(widget);
    }

    std::shared_ptr<GameData> data;
};

} // namespace gametest
