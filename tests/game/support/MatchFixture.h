#pragma once
#include <string>

#include <gtest/gtest.h>

#include "Scripts/Data/UserData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/app/Boot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gametest {

// The real game scene (content/scenes/2_game.json) with fresh saved progress in memory.
class MatchFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::PlayerPrefs::OpenInMemory();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(2));
        gm = engine::World::Get().FindObjectOfType<GameManager>(true);
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->data(), nullptr);
        // The data asset stays cached for the whole test program: tests that change it must not leak
        // their changes into the next test.
        static const GameData authored = *gm->data();
        *gm->data() = authored;
        UserData::stages.clear();
        UserData::currentStageIndex = 0;
        UserData::currentStageUnlocked = 0;
        UserData::remainBoostTime = 0.0f;
        UserData::Init(*gm->data());
        Step(); // the manager starts
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::PlayerPrefs::Close();
    }

    GameData& gd() { return *gm->data(); }
    LevelMap& map() { return *gm->currentMap; }

    // Units of the manager's list that match.
    int CountUnits(const std::string& id, int team, bool activeOnly = true) {
        int n = 0;
        for (const auto& u : gm->currentUnits)
            if (u && u->baseInfo.id == id && u->teamIndex == team &&
                (!activeOnly || u->gameObject()->activeInHierarchy()))
                ++n;
        return n;
    }
    EntityController* BaseOf(int team) {
        for (const auto& u : gm->currentUnits)
            if (u && u->baseInfo.type == UnitType::Base && u->teamIndex == team) return u.get();
        return nullptr;
    }
    // A card of the HUD for a unit id (the HUD is filled at battle start).
    IGCardUI* Card(const std::string& id) {
        std::vector<IGCardUI*> cards;
        gm->ingameUI->gameObject()->GetComponentsInChildren(cards, true);
        for (IGCardUI* c : cards)
            if (c->info.id == id) return c;
        return nullptr;
    }

    // A one-finger tap at the screen point of a ground point: down this frame, lifted the next.
    void TapGround(const glm::vec3& world) {
        const glm::vec3 screen = gm->cam->WorldToScreenPoint(world);
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, glm::vec2(screen));
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, glm::vec2(screen));
        Step();
    }
    // Campaign stage `index`, its map arrived, battle started with no waves unless given.
    void StartCampaign(int index, std::vector<SpawnInfo> waves = {}) {
        UserData::currentStageIndex = index;
        gm->Init(true);
        RunFor(0.6f);
        gm->stage.waves = std::move(waves);
        // What the Play press does: the stage select goes, the battle starts.
        if (gm->stageUI) gm->stageUI->gameObject()->SetActive(false);
        gm->StartBattle(true);
    }
    // A finger press and release on a screen point through the event system (a click on whatever widget is
    // on top there, or a tap on the world).
    void TapScreen(glm::vec2 point, int finger = 0) {
        engine::Input::InjectTouch(finger, engine::TouchPhase::Began, point);
        Step();
        engine::Input::InjectTouch(finger, engine::TouchPhase::Ended, point);
        Step();
    }
    // A click at the centre of a widget, as a player's finger would.
    void ClickWidget(const engine::GameObject& widget) {
        TapScreen(engine::ComputeUiNode(widget).ScreenRectPixels().center());
    }
    void ClickWidget(const engine::Component& widget) { ClickWidget(*widget.gameObject()); }
    glm::vec2 ScreenOf(const glm::vec3& world) { return glm::vec2(gm->cam->WorldToScreenPoint(world)); }
    glm::vec3 Area0Centre() { return map().spawnAreas[0].spawnPoints[0]->transform().position(); }

    GameManager* gm = nullptr;
};

} // namespace gametest
