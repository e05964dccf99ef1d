#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Data/GameData.h"
#include "Scripts/Data/StageInfo.h"
#include "Scripts/Inspector/EnumNamedArrayAttribute.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Template.h"
#include "engine/render/Camera.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AbilityBehaviour;
class EntityController;
class EntityDrop;
class IGCardUI;
class IngameUI;
class LevelMap;
class LoseUI;
class StageUI;
class WinUI;

// The hub of the game scene: mode and stage entry, the level maps and their slide, tap-to-spawn, the pools
// of units, ability instances, maps and coin drops, the campaign waves, the AI opponent, unit death and the
// end of a match. The screens and the units meet through its public fields.
class GameManager : public engine::Component {
public:
    static constexpr int ExecutionOrder = 100;
    // Largest group one spawn request makes; a count read from data is clamped to it.
    static constexpr int maxSpawnCount = 1000;

    // --- pools and match state (written by the game) ---
    std::vector<engine::Ref<EntityController>> currentUnits; // every unit, base and node; the unit pool
    std::vector<engine::Ref<AbilityBehaviour>> currentAbilityInstances; // the ability-instance pool
    std::vector<engine::Ref<LevelMap>> maps;                            // the level-map pool (by name)
    std::vector<engine::Ref<EntityDrop>> entityDropInstances;           // the coin-drop pool
    float currentCoinDropped = 0.0f;
    bool inGame = false;
    engine::Ref<LevelMap> currentMap;
    engine::Ref<LevelMap> prevMap;
    engine::Ref<EntityController> currentBase; // the player's (team 0) base on the current map
    engine::Ref<IGCardUI> currentSelected;     // the selected toggle card
    StageInfo stage;                           // copy of the current campaign stage
    std::string currentSelectedAI;             // the AI's pending choice; empty: none
    bool isCampaign = false;

    // --- editor-set ---
    std::vector<float> aiWeights = std::vector<float>(4, 0.0f);     // by UnitType, 3..7 live AI workers
    std::vector<float> aiWeightsHigh = std::vector<float>(4, 0.0f); // by UnitType, 8+ live AI workers
    std::vector<std::string> aiEquippedUnits;
    engine::Asset<GameData> gameData;
    engine::Ref<IngameUI> ingameUI;
    engine::Ref<StageUI> stageUI;
    engine::Ref<WinUI> winUI;
    engine::Ref<LoseUI> loseUI;
    engine::Ref<engine::Image> fadeImage;      // full-screen fade over the map when a base dies
    engine::Ref<engine::Text> glyrCurrency;    // the purse label of the current stage
    int abilityHitMask = 0;                    // layers ability hitboxes search (bit per layer)
    int enviromentMask = 0;                    // not read by the game
    engine::Ref<engine::Camera> cam;           // child of camHolder
    engine::Ref<engine::Canvas> canvas;        // the HUD canvas
    engine::Ref<engine::GameObject> camHolder; // the camera rig
    engine::Prefab<EntityDrop> entityDropPrefab;
    glm::vec3 originalCamPos{0.0f}; // camHolder's world position when the manager starts
    float maxBoostTime = 0.0f;
    float boostTimeScale = 0.0f;
    bool isBoostTime = false;
    bool isPause = false;
    bool isScrolling = false;

    template <class V>
    void Reflect(V& v) {
        v("currentUnits", currentUnits);
        v("currentAbilityInstances", currentAbilityInstances);
        v("maps", maps);
        v("entityDropInstances", entityDropInstances);
        v("currentCoinDropped", currentCoinDropped);
        v("inGame", inGame);
        v("currentMap", currentMap);
        v("prevMap", prevMap);
        v("currentBase", currentBase);
        v("currentSelected", currentSelected);
        v("stage", stage);
        v("currentSelectedAI", currentSelectedAI);
        v("isCampaign", isCampaign);
        static const EnumNamedArrayAttribute byUnitType(engine::EnumType<UnitType>);
        engine::Annotated(v, "aiWeights", aiWeights, byUnitType);
        engine::Annotated(v, "aiWeightsHigh", aiWeightsHigh, byUnitType);
        v("aiEquippedUnits", aiEquippedUnits);
        v("gameData", gameData);
        v("ingameUI", ingameUI);
        v("stageUI", stageUI);
        v("winUI", winUI);
        v("loseUI", loseUI);
        v("fadeImage", fadeImage);
        v("glyrCurrency", glyrCurrency);
        v("abilityHitMask", abilityHitMask);
        v("enviromentMask", enviromentMask);
        v("cam", cam);
        v("canvas", canvas);
        v("camHolder", camHolder);
        v("entityDropPrefab", entityDropPrefab);
        v("originalCamPos", originalCamPos);
        v("maxBoostTime", maxBoostTime);
        v("boostTimeScale", boostTimeScale);
        v("isBoostTime", isBoostTime);
        v("isPause", isPause);
        v("isScrolling", isScrolling);
    }

    // The data asset, or null when the scene names none (logged once by the callers that need it).
    GameData* data() const { return gameData.get(); }

    // --- modes, stages, maps (GameManager.cpp) ---
    void Start() override;
    void Init(bool isCampaign);
    void InitStage(int stageIndex, glm::vec3 offSet);
    void InitMap(const engine::Prefab<LevelMap>& map, glm::vec3 offSet);
    LevelMap* SpawnMap(const engine::Prefab<LevelMap>& map, glm::vec3 position, glm::quat rotation,
                       engine::Transform* parent);
    void ResetMap();
    void UpdateCurrency(float amount);
    void SetPause(bool isPause);
    void SetBoostTime(bool isBoostTime);

    // --- battle start and tap-to-spawn (GameManager.Battle.cpp) ---
    void StartBattle(bool isCampaign);
    void Update() override;

    // --- pools (GameManager.Pools.cpp) ---
    std::vector<EntityController*> SpawnUnits(const std::string& id, int teamIndex, int count,
                                              glm::vec3 originalPos, glm::vec3 extents, float hpScale,
                                              float abilityScale, bool countToCap);
    EntityController* SpawnUnitInternal(const std::string& id, int teamIndex, glm::vec3 originalPos,
                                        float hpScale, float abilityScale, bool countToCap);
    AbilityBehaviour* SpawnAbilityInstance(const AbilityInfo& info, glm::vec3 position, glm::quat rotation,
                                           engine::Transform* parent);
    engine::Routine PutBackObject(engine::GameObject* go, engine::Transform* parent);
    void SetParentNextFrame(engine::GameObject* go, engine::Transform* parent);
    std::vector<EntityController*> GetEnemyUnits(int index);

    // --- death and match end (GameManager.Death.cpp) ---
    void KillUnit(EntityController& unit, float delay);

    // A count read from data as a whole number: the fraction dropped, NaN as 0, clamped to maxSpawnCount.
    static int CountFromData(float value);

private:
    engine::Routine SpawnRoutine(SpawnInfo wave);                    // GameManager.Waves.cpp
    engine::Routine SpawnRoutineAI(std::vector<std::string>* units); // GameManager.AI.cpp
    void AIPass(const std::vector<std::string>& units);
    engine::Routine UnitDeadRoutine(engine::Ref<EntityController> unit, float delay);
    void ShowCurrency(float purse);
};
