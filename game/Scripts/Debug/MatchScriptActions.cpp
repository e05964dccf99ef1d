#include "Scripts/Debug/MatchScriptActions.h"

#include <functional>
#include <limits>

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/FrontEndScriptActions.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/Menu/SceneLoads.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityDrop.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/JsonWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace {

// Frames a start action waits for the boot loader before it loads the game scene itself.
constexpr int kMaxBootWaitFrames = 1200;

// The boot scene's loader is still on its way to the game scene (or a scene load is pending).
bool BootInProgress() {
    if (engine::SceneManager::HasPending()) return true;
    for (engine::GameObject* object : engine::World::Get().AllObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (component->type().name == "GameLoading") return true;
    }
    return false;
}

// The game scene's manager with the saved progress read, or null (with `error`).
GameManager* ReadyManager(bool loadIfMissing, std::string& error) {
    GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>(true);
    if (!manager && loadIfMissing) {
        if (!engine::SceneManager::LoadSceneNow(static_cast<int>(GameScene::Game))) {
            error = "the game scene could not be loaded: " + engine::SceneManager::lastLoadError();
            return nullptr;
        }
        manager = engine::World::Get().FindObjectOfType<GameManager>(true);
    }
    if (!manager) {
        error = "the game scene has no GameManager";
        return nullptr;
    }
    if (!manager->data()) {
        error = "the GameManager has no gameData";
        return nullptr;
    }
    // The boot loader reads the progress before the game scene; a run that starts here reads it now.
    if (UserData::stages.empty()) UserData::Init(*manager->data());
    return manager;
}

// Runs `start` on the game scene's manager: at once when nothing is loading, else once the boot loader
// has brought the game scene up and entered its first mode; after a long wait the scene is loaded here.
// When the scene cannot come up the run ends with status 4 and says why; `action` names the script
// line ("s.jsonl:3: start_campaign").
struct GameWait {
    std::string action;
    int failedLoadsBefore = 0;
    int waited = 0;
};

void WhenGameReady(std::function<void(GameManager&)> start, GameWait wait) {
    if (engine::SceneManager::failedLoadCount() > wait.failedLoadsBefore) {
        engine::FailRun(4, wait.action + ": the game scene could not be loaded: " +
                               engine::SceneManager::lastLoadError());
        return;
    }
    const bool booting = BootInProgress();
    GameManager* present = engine::World::Get().FindObjectOfType<GameManager>(true);
    const bool settled = present && !engine::SceneManager::HasPending() && present->currentMap;
    if ((booting || (present && !settled)) && wait.waited < kMaxBootWaitFrames) {
        ++wait.waited;
        engine::RunNextFrame([start, wait] { WhenGameReady(start, wait); });
        return;
    }
    std::string error;
    GameManager* manager = ReadyManager(true, error);
    if (!manager) {
        engine::FailRun(4, wait.action + ": " + error);
        return;
    }
    start(*manager);
}

void WhenGameReady(const std::string& actionName, std::function<void(GameManager&)> start) {
    WhenGameReady(std::move(start), {engine::Script::RunningLine() + ": " + actionName,
                                     engine::SceneManager::failedLoadCount()});
}

// A press and release at the centre of a widget, through the event system, as a finger would.
void ClickWidget(engine::GameObject& widget) {
    const glm::vec2 centre = engine::ComputeUiNode(widget).ScreenRectPixels().center();
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, centre);
    engine::RunNextFrame([centre] { engine::Input::InjectTouch(0, engine::TouchPhase::Ended, centre); });
}

// Presses Play on the stage select once the stage's map has slid in, as the player would; a locked stage
// cannot be played. Without a stage select the battle starts directly.
void StartWhenShown(engine::Ref<GameManager> manager) {
    engine::RunNextFrame([manager] {
        GameManager* gm = manager.get();
        if (!gm) return;
        if (gm->isScrolling) return StartWhenShown(manager);
        StageUI* select = gm->stageUI.get();
        engine::Button* play = select ? select->btnPlay.get() : nullptr;
        if (!play) return gm->StartBattle(true);
        if (!play->IsInteractable()) {
            engine::Debug::LogError("script: start_campaign: stage " +
                                    std::to_string(UserData::currentStageIndex) + " is locked");
            return;
        }
        ClickWidget(*play->gameObject());
    });
}

// The HUD's card of a slot while a match shows it, else null.
IGCardUI* ShownCard(int slot) {
    GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>(true);
    IngameUI* hud = manager ? manager->ingameUI.get() : nullptr;
    if (!hud || !hud->gameObject()->activeInHierarchy() || slot >= static_cast<int>(hud->units.size()))
        return nullptr;
    IGCardUI* card = hud->units[static_cast<size_t>(slot)].get();
    return card && card->gameObject()->activeInHierarchy() ? card : nullptr;
}

// Clicks the card of `slot` as a player would (a press and release at its centre through the event system),
// once a match shows it: the toggle then honours its cap and price, the worker button its own price.
void ClickCardWhenShown(int slot, int waited = 0) {
    IGCardUI* card = ShownCard(slot);
    if (!card) {
        if (waited < kMaxBootWaitFrames)
            engine::RunNextFrame([slot, waited] { ClickCardWhenShown(slot, waited + 1); });
        else
            engine::Debug::LogError("script: select_card: no match shows card slot " + std::to_string(slot));
        return;
    }
    if (engine::Toggle* toggle = card->toggle.get(); toggle && toggle->isOn()) return; // already selected
    ClickWidget(*card->gameObject());
}

std::string UnitsJson() {
    engine::JsonWriter w;
    w.BeginArray();
    GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>(true);
    if (manager) {
        for (const auto& entry : manager->currentUnits) {
            const EntityController* unit = entry.get();
            if (!unit) continue;
            const glm::vec3 p = unit->transform()->position();
            w.BeginObject();
            w.Key("id").Value(std::string_view(unit->baseInfo.id));
            w.Key("team").Value(unit->teamIndex);
            w.Key("type").Value(static_cast<int>(unit->baseInfo.type));
            w.Key("hp").Value(unit->currentInfo.hp);
            w.Key("state").Value(static_cast<int>(unit->currentState));
            w.Key("active").Value(unit->gameObject()->activeInHierarchy());
            w.Key("isDead").Value(unit->isDead);
            w.Key("resourceCarried").Value(unit->resourceCarried);
            w.Key("position").BeginArray().Value(p.x).Value(p.y).Value(p.z).EndArray();
            w.EndObject();
        }
    }
    w.EndArray();
    return w.Take();
}

std::string ManagerJson() {
    GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>(true);
    if (!manager) return "null";
    engine::JsonWriter w;
    w.BeginObject();
    engine::JsonFieldWriter fields(w);
    manager->Reflect(fields);
    w.EndObject();
    return w.Take();
}

std::string UserDataJson() {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("currentStageIndex").Value(UserData::currentStageIndex);
    w.Key("currentStageUnlocked").Value(UserData::currentStageUnlocked);
    w.Key("stages").Raw(engine::ToJsonText(UserData::stages));
    w.Key("equippededUnits").Raw(engine::ToJsonText(UserData::equippededUnits));
    w.Key("remainBoostTime").Value(UserData::remainBoostTime);
    w.EndObject();
    return w.Take();
}

// Quits the run once a match has been decided after `seen` decisions.
void QuitAfterMatchEnd(int seen) {
    engine::RunNextFrame([seen] {
        if (GameTrace::MatchEndCount() > seen)
            engine::Application::Quit();
        else
            QuitAfterMatchEnd(seen);
    });
}

} // namespace

void RegisterMatchScriptActions() {
    engine::Script::RegisterAction("start_campaign", [](const engine::Json& line, std::string& error) {
        int stage = -1;
        if (!engine::ReadScriptInt(line, "stage", stage, error, 0, std::numeric_limits<int>::max()))
            return false;
        WhenGameReady("start_campaign", [stage](GameManager& manager) {
            if (stage >= 0) UserData::currentStageIndex = stage;
            manager.Init(true);
            StartWhenShown(engine::Ref<GameManager>(&manager));
        });
        return true;
    });
    engine::Script::RegisterAction("start_versus", [](const engine::Json&, std::string&) {
        // The way a player gets there: the mode menu loads a fresh game scene in versus mode, so nothing of
        // the campaign's stage select is left over.
        WhenGameReady("start_versus", [](GameManager&) { LoadGameScene(false); });
        return true;
    });
    engine::Script::RegisterAction("select_card", [](const engine::Json& line, std::string& error) {
        int slot = 0;
        if (!engine::ReadScriptInt(line, "slot", slot, error, 0, GameConstant::maxEquippedUnitCount - 1))
            return false;
        ClickCardWhenShown(slot);
        return true;
    });
    engine::Script::RegisterAction("quit_at_match_end", [](const engine::Json&, std::string&) {
        QuitAfterMatchEnd(GameTrace::MatchEndCount());
        return true;
    });
    RegisterFrontEndScriptActions();
    engine::RegisterDumpSection("gameManager", &ManagerJson);
    engine::RegisterDumpSection("units", &UnitsJson);
    engine::RegisterDumpSection("userData", &UserDataJson);
}
