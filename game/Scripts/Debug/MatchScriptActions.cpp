#include "Scripts/Debug/MatchScriptActions.h"

#include <functional>
#include <limits>

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IGCardUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/UI/LoseUI.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/UI/WinUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityDrop.h"
#include "Scripts/Utils/GameConstant.h"
#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/JsonWriter.h"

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

// Starts the campaign battle once the stage's map has slid in (the play button cannot be pressed earlier).
void StartWhenShown(engine::Ref<GameManager> manager) {
    engine::RunNextFrame([manager] {
        GameManager* gm = manager.get();
        if (!gm) return;
        if (gm->isScrolling) return StartWhenShown(manager);
        gm->StartBattle(true);
    });
}

IGCardUI* CardOfSlot(GameManager& manager, int slot) {
    std::vector<IGCardUI*> cards;
    if (IngameUI* hud = manager.ingameUI.get()) hud->gameObject()->GetComponentsInChildren(cards, true);
    if (slot < static_cast<int>(cards.size())) return cards[static_cast<size_t>(slot)];
    // No HUD card for the slot: a stand-alone card under the manager.
    const std::string name = "ScriptCard" + std::to_string(slot);
    engine::Transform* found = manager.transform()->Find(name);
    IGCardUI* card = found ? found->gameObject()->GetComponent<IGCardUI>() : nullptr;
    if (!card) card = engine::GameObject::Create(name, manager.transform())->AddComponent<IGCardUI>();
    return card;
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
        WhenGameReady("start_versus", [](GameManager& manager) { manager.Init(false); });
        return true;
    });
    engine::Script::RegisterAction("select_card", [](const engine::Json& line, std::string& error) {
        int slot = 0;
        if (!engine::ReadScriptInt(line, "slot", slot, error, 0, GameConstant::maxEquippedUnitCount - 1))
            return false;
        GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>(true);
        if (!manager || !manager->data()) {
            error = "no GameManager with gameData (start a match first)";
            return false;
        }
        IGCardUI* card = CardOfSlot(*manager, slot);
        const auto& slots = UserData::equippededUnits;
        if (card->info.id.empty() && static_cast<size_t>(slot) < slots.size() &&
            slots[static_cast<size_t>(slot)])
            if (const UnitInfo* record =
                    manager->data()->unitInfoData.Find(*slots[static_cast<size_t>(slot)]))
                card->info = *record;
        if (card->info.id.empty()) {
            error = "card slot " + std::to_string(slot) + " has no unit";
            return false;
        }
        manager->currentSelected.Reset(card);
        return true;
    });
    engine::Script::RegisterAction("quit_at_match_end", [](const engine::Json&, std::string&) {
        QuitAfterMatchEnd(GameTrace::MatchEndCount());
        return true;
    });
    engine::RegisterDumpSection("gameManager", &ManagerJson);
    engine::RegisterDumpSection("units", &UnitsJson);
    engine::RegisterDumpSection("userData", &UserDataJson);
}
