/*
 * Chooses and resets the map for a match and keeps the currency and time scale that go with it. In
 * campaign, Init goes through the stage selection or straight to InitStage; in versus it loads the
 * first map and starts the battle at once. Both modes meet in InitMap, which slides maps in and
 * out and then calls ResetMap to clear the old match and restore the map's own entities. The
 * battle must start after that, because ResetMap stops the running routines.
 */
#include "Scripts/Manager/GameManager.h"

#include <cmath>

#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/UserData.h"
#include "Scripts/Level/LevelMap.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/UI/StageSelect/StageUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/GameConstant.h"
#include "Scripts/Utils/Pool.h"
#include "engine/log/Debug.h"
#include "engine/text/NumberText.h"
#include "engine/time/Time.h"
#include "engine/time/TransformTweens.h"

namespace {

constexpr float kSlideSeconds = 0.5f;

// The name pooled instances of a map template carry: the template root's own name, else the last part of its
// content path.
std::string TemplateName(const engine::Prefab<LevelMap>& map) {
    if (const engine::Template* description = map.templateAsset().get()) {
        auto name = description->root.find("name");
        if (name != description->root.end() && name->is_string()) return name->get<std::string>();
    }
    const std::string& path = map.path();
    // For a path such as "a/b/Map1" this gives "Map1".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Checks the saved progress list, whose length is separate from that of the stage table in
// gameData.
bool HasStageEntry(int index) {
    return index >= 0 && static_cast<size_t>(index) < UserData::stages.size();
}

} // namespace

void GameManager::Start() {
    // Recorded before any camera movement; the end of a match moves the holder back here.
    if (engine::GameObject* holder = camHolder.get()) originalCamPos = holder->transform().position();
}

void GameManager::Init(bool campaign) {
    isCampaign = campaign;
    if (engine::Text* label = glyrCurrency.get()) label->gameObject()->SetActive(campaign);
    if (engine::Image* fade = fadeImage.get()) fade->gameObject()->SetActive(false);
    GameData* gd = data();
    if (!gd) {
        engine::Debug::LogError("GameManager: no gameData set on " + gameObject()->Path());
        return;
    }
    if (campaign) {
        // With a selection screen the stage is set up through it; without one the saved stage is
        // loaded directly. Neither branch starts the battle here.
        if (StageUI* select = stageUI.get())
            select->Init(*this, UserData::currentStageIndex, glm::vec3(0, 0, -50));
        else
            InitStage(UserData::currentStageIndex, glm::vec3(0, 0, -50));
        if (HasStageEntry(UserData::currentStageIndex))
            ShowCurrency(UserData::stages[static_cast<size_t>(UserData::currentStageIndex)].currentCoin);
        return;
    }
    if (gd->pvpMaps.empty()) {
        engine::Debug::LogError("GameManager: gameData has no pvpMaps entry; versus cannot start");
        return;
    }
    InitMap(gd->pvpMaps[0], glm::vec3(0.0f));
    // Has to follow InitMap: StartBattle needs currentMap, and ResetMap would stop the AI routine
    // if it ran afterwards.
    StartBattle(false);
}

void GameManager::InitStage(int stageIndex, glm::vec3 offSet) {
    GameData* gd = data();
    if (!gd || gd->stageData.empty()) {
        engine::Debug::LogError("GameManager: no stages in gameData");
        return;
    }
    const int last = static_cast<int>(gd->stageData.size()) - 1;
    if (stageIndex < 0 || stageIndex > last) {
        // With ten stages, index 12 becomes 9 and -1 becomes 0. The corrected index is also the
        // one saved below.
        const int clamped = stageIndex < 0 ? 0 : last;
        engine::Debug::LogError("GameManager: stage index " + std::to_string(stageIndex) +
                                " is outside the stage table; using " + std::to_string(clamped));
        stageIndex = clamped;
    }
    // Stays true until the slide ends; InitMap clears it at once when there is nothing to slide
    // in.
    isScrolling = true;
    UserData::currentStageIndex = stageIndex;
    UserData::SaveCurrentStageIndex();
    // StartBattle reads its waves from this member, so it must be set before a campaign battle
    // starts.
    stage = gd->stageData[static_cast<size_t>(stageIndex)];
    InitMap(stage.levelMapPrefab, offSet);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayMusic("bgm_lobby", true);
}

void GameManager::InitMap(const engine::Prefab<LevelMap>& map, glm::vec3 offSet) {
    inGame = false;
    const std::string name = TemplateName(map);
    LevelMap* shown = currentMap.get();
    // Maps are compared by name, so asking for the map already shown skips the slide and only
    // resets it.
    if (!shown || shown->gameObject()->name != name) {
        // Saved before currentMap is replaced, since both the outgoing slide and its callback
        // reach the old map through prevMap.
        prevMap = currentMap;
        // The incoming map starts on the opposite side of the offset. With offSet z = -50 it
        // starts at z = 50 and moves to 0 while the old map moves from its place to -50.
        LevelMap* incoming = SpawnMap(map, -offSet, glm::quat(1, 0, 0, 0), nullptr);
        currentMap.Reset(incoming);
        // The tweens can finish after this object is gone, so their callbacks check a Ref instead
        // of using this.
        engine::Ref<GameManager> self(this);
        if (incoming) {
            engine::TransformTweens::Move(*incoming->transform(), glm::vec3(0.0f), kSlideSeconds)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self] {
                    if (GameManager* manager = self.get()) manager->isScrolling = false;
                });
        } else {
            isScrolling = false;
        }
        LevelMap* outgoing = prevMap.get();
        if (outgoing && outgoing != incoming) {
            engine::TransformTweens::Move(*outgoing->transform(), offSet, kSlideSeconds)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([self] {
                    GameManager* manager = self.get();
                    if (!manager) return;
                    if (LevelMap* previous = manager->prevMap.get()) previous->gameObject()->SetActive(false);
                });
        }
    } else {
        isScrolling = false;
    }
    // Runs once currentMap is set, so that the new map's entities are the ones restored. If the
    // map failed to spawn, the old units are still cleared.
    ResetMap();
    // The equipped list returns to the defaults on each map setup, including a reset of the same
    // map.
    UserData::equippededUnits.clear();
    for (std::string_view id : GameConstant::defaultEquippedUnits) UserData::equippededUnits.emplace_back(id);
}

LevelMap* GameManager::SpawnMap(const engine::Prefab<LevelMap>& map, glm::vec3 position, glm::quat rotation,
                                engine::Transform* parent) {
    const std::string name = TemplateName(map);
    // Maps are pooled by name.
    if (LevelMap* reused = Pool::Reuse(maps, position, rotation, parent, [&](const LevelMap& instance) {
            return instance.gameObject()->name == name;
        }))
        return reused;
    if (!map) {
        engine::Debug::LogError("GameManager: level map template \"" + map.path() + "\" is not loaded");
        return nullptr;
    }
    LevelMap* created = map.Instantiate(position, rotation, parent);
    if (!created) {
        engine::Debug::LogError("GameManager: template \"" + map.path() + "\" has no LevelMap on its root");
        return nullptr;
    }
    // The instance must carry the template name, because both the pool lookup above and the check
    // in InitMap compare against it.
    created->gameObject()->name = name;
    maps.emplace_back(created);
    return created;
}

// Takes two steps: units and abilities of the last match are switched off and detached, then the
// current map's default entities are put back.
void GameManager::ResetMap() {
    // Comes first so that pending waves, AI passes and death delays cannot act on the match being
    // set up.
    StopAllRoutines();
    for (size_t i = 0; i < currentUnits.size(); ++i) {
        EntityController* unit = currentUnits[i].get();
        // Resource nodes are passed over here; the ones the current map lists are restored below.
        if (!unit || unit->isResource) continue;
        unit->Disable();
        unit->transform()->SetParent(nullptr, true);
    }
    for (size_t i = 0; i < currentAbilityInstances.size(); ++i) {
        AbilityBehaviour* instance = currentAbilityInstances[i].get();
        if (!instance) continue;
        instance->gameObject()->SetActive(false);
        instance->transform()->SetParent(nullptr, true);
    }
    if (LevelMap* map = currentMap.get()) {
        GameData* gd = data();
        for (size_t i = 0; i < map->defaultEntities.size(); ++i) {
            EntityController* entity = map->defaultEntities[i].get();
            if (!entity) continue;
            bool listed = false;
            // A map that is shown again has its entities in the list already. A second entry would
            // make StartBattle and GetEnemyUnits handle the same unit twice.
            for (const auto& unit : currentUnits) listed = listed || unit.get() == entity;
            if (!listed) currentUnits.emplace_back(entity);
            engine::Transform& t = *entity->transform();
            // The loop above detached the non-resource entities, so they are attached again before
            // their local pose is set. Being children, they also move with the map as it slides
            // in.
            t.SetParent(map->transform(), true);
            if (i < map->entityPositions.size() && i < map->entityRotations.size())
                t.SetLocalPositionAndRotation(map->entityPositions[i], map->entityRotations[i]);
            else
                engine::Debug::LogError("GameManager: " + map->gameObject()->name + ": defaultEntities[" +
                                        std::to_string(i) + "] has no entityPositions/entityRotations entry");
            if (gd) {
                // Starts from the unscaled table record, which undoes changes made to the unit's
                // values in the last match.
                if (const UnitInfo* record = gd->unitInfoData.Find(entity->baseInfo.id))
                    entity->Init(*record, entity->teamIndex, *this, true);
            }
            // This is the base that pays for tapped cards.
            if (entity->baseInfo.type == UnitType::Base && entity->teamIndex == 0) currentBase.Reset(entity);
        }
    }
    if (engine::Camera* camera = cam.get()) camera->transform()->SetLocalPosition(glm::vec3(0.0f));
}

// The amount is the new total and replaces the stored one; it is not added to it.
void GameManager::UpdateCurrency(float amount) {
    if (!HasStageEntry(UserData::currentStageIndex)) {
        engine::Debug::LogError("GameManager: no saved stage at index " +
                                std::to_string(UserData::currentStageIndex));
        return;
    }
    // Stored before the cards are refreshed and the progress is saved, so both steps come after
    // the new total is in place.
    UserData::stages[static_cast<size_t>(UserData::currentStageIndex)].currentCoin = amount;
    ShowCurrency(amount);
    if (StageUI* select = stageUI.get()) select->UpdateCards();
    UserData::SaveStages();
}

void GameManager::ShowCurrency(float purse) {
    // Rounds down for display only: 12.9 is shown as 12 while the stored value keeps its fraction.
    if (engine::Text* label = glyrCurrency.get()) label->text = engine::FloatToString(std::floor(purse));
}

void GameManager::SetPause(bool pause) {
    isPause = pause;
    // Resuming goes back to the boosted speed if boost was on before the pause.
    engine::Time::SetTimeScale(isPause ? 0.0f : (isBoostTime ? boostTimeScale : 1.0f));
}

void GameManager::SetBoostTime(bool boost) {
    // Ignored during a pause, because setting the scale here would make time run again.
    if (isPause) return;
    isBoostTime = boost;
    engine::Time::SetTimeScale(isBoostTime ? boostTimeScale : 1.0f);
}

// Converts a count from the data to an int, dropping the fraction: 2.9 gives 2 and -0.5 gives 0.
// The result lies between -maxSpawnCount and maxSpawnCount.
int GameManager::CountFromData(float value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for NaN and
    // for values an int cannot hold.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<float>(maxSpawnCount)) return maxSpawnCount;
    if (value <= -static_cast<float>(maxSpawnCount)) return -maxSpawnCount;
    return static_cast<int>(value);
}
