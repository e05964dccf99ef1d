#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Data/Effect.h"
#include "Scripts/Data/UnitInfo.h"
#include "Scripts/Inspector/EnumNamedArrayAttribute.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Asset.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"
#include "engine/text/Enum.h"
#include "engine/time/Routine.h"

class GameManager;
class HealthBarUI;
class IngameUI;
class AnimatorEventReceiver;
class IState;

// The unit's state machine: index of the shared state table and of defaultAnimClips.
enum class EntityState : int32_t { Idle = 0, MoveToTarget = 1, UseAbility = 2, ReturnToBase = 3 };
ENGINE_ENUM_NAMES(EntityState, {EntityState::Idle, "Idle"}, {EntityState::MoveToTarget, "MoveToTarget"},
                  {EntityState::UseAbility, "UseAbility"}, {EntityState::ReturnToBase, "ReturnToBase"})

// The component of every unit, base and resource node. Objects are pooled: each life starts with Init and
// ends with death or Disable.
class EntityController : public engine::Component {
public:
    static constexpr int ExecutionOrder = 200;

private:
    bool initialized = false; // the static copies of the body parts exist

public:
    bool isResource = false; // a resource node: never acts, never takes damage, feeds gathering workers
    bool countToCap = false;
    // Beside isResource: detection and target choice read these three of every unit around.
    bool isDead = false;
    int teamIndex = 0;    // 0 is the player
    UnitInfo baseInfo;    // the record of this life (set in the template on pre-placed objects)
    UnitInfo currentInfo; // baseInfo with the unit's effects, hits and heals
    engine::Ref<EntityController> originalTarget;
    engine::Ref<EntityController> unitBase;
    std::vector<std::shared_ptr<Ability>> abilities;
    std::shared_ptr<Ability> currentAbility;
    int currentAnimIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> hideSpawnAbilities;
    engine::Ref<GameManager> gameManager;
    EntityState currentState = EntityState::Idle;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinMeshRenders;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenders;
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
    std::vector<engine::Ref<engine::Rigidbody>> physicBodies;
    std::vector<glm::vec3> originalPosParts;
    std::vector<glm::quat> originalRotParts;
    std::vector<EntityController*> unitsInRange; // this frame's detection, in currentUnits order

private:
    // Beside unitsInRange: the detection and the targeting fill and read them together.
    std::vector<float> rangeDistances; // squared distances parallel to unitsInRange
    std::vector<uint64_t> sortScratch; // reused by the Closest ordering: (distance bits, detection index)

public:
    std::vector<Effect> currentEffects;
    float resourceCarried = 0.0f;                            // a worker's load, or a base's stored resource
    std::vector<engine::Asset<engine::Texture>> textures{2}; // "_BaseMap" per team index
    engine::Ref<engine::Animator> anim;
    engine::Ref<AnimatorEventReceiver> eventReceiver;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::GameObject> attackTrans;
    engine::Ref<HealthBarUI> hpBar;
    glm::vec3 hpBarOffset{0.0f};
    engine::Ref<engine::GameObject> destructionGfx;
    engine::Ref<engine::GameObject> resourceGFX;
    std::vector<engine::Asset<engine::AnimationClip>> defaultAnimClips; // one per EntityState
    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> getHit;

    template <class V>
    void Reflect(V& v) {
        v("isResource", isResource);
        v("baseInfo", baseInfo);
        v("currentInfo", currentInfo);
        v("teamIndex", teamIndex);
        v("hideSpawnAbilities", hideSpawnAbilities);
        v("skinMeshRenders", skinMeshRenders);
        v("physicBodies", physicBodies);
        v("originalPosParts", originalPosParts);
        v("originalRotParts", originalRotParts);
        v("textures", textures);
        v("anim", anim);
        v("eventReceiver", eventReceiver);
        v("agent", agent);
        v("attackTrans", attackTrans);
        v("hpBarOffset", hpBarOffset);
        v("destructionGfx", destructionGfx);
        v("resourceGFX", resourceGFX);
        static const EnumNamedArrayAttribute byEntityState(engine::EnumType<EntityState>);
        engine::Annotated(v, "defaultAnimClips", defaultAnimClips, byEntityState);
        v("audioSource", audioSource);
        v("getHit", getHit);
    }

    // The four shared state objects, indexed by EntityState.
    static const std::array<IState*, 4>& states();

    // Set-up and effects.
    void OnEnable() override;
    void Disable();
    void Init(const UnitInfo& baseInfo, int teamIndex, GameManager& gameManager, bool countToCap);
    void Reset();
    void UpdateEffect();
    void ApplyEffect(const Effect& effect);

    // Hits, flash and death.
    void GetHit(Ability& ability, EntityController& owner);
    // The one-frame white flash of the skinned parts: tint now, cleared one frame later (or when the unit
    // is deactivated first).
    void Flash();
    void Dead();
    void SetDestroyableBodies(bool isEnable);

    // Battle entry, per-frame step, states and motion.
    void StartBattle(int teamIndex, EntityController* originalTarget);
    void Update() override;
    void SwitchState(EntityState newState);
    void PlayAnim(const engine::AnimationClip* clip);
    void PlayAnim(const std::string& clipName);
    void MoveTo(const glm::vec3& target);

    // Ability use and release.
    void UseAbility(Ability& ability);
    void OnAbilitySpawn(int intParam);

    void OnDisable() override;

    // The agent's radius, 0 without an agent.
    float AgentRadius() const;
    // True while the unit's scene object and all its parents are active.
    bool IsActiveUnit() const;
    // Places the held bar at the projected point of (position + hpBarOffset).
    void PlaceHealthBar();
    // The default clip of a state, or null when the list has no such entry.
    const engine::AnimationClip* DefaultClip(EntityState state) const;

    // The bar, while this unit still owns it: taken by this life and not taken back by the HUD since.
    HealthBarUI* OwnedHealthBar() const;
    // Squared distance to unitsInRange[i], as found by this frame's detection.
    float RangeDistance(size_t i) const { return rangeDistances[i]; }

private:
    friend class UnitPerception;
    friend struct UnitPerceptionGrid;
    friend struct FlashSteps;
    void Detect();
    void UpdateTargets();
    void ReleaseHealthBar();
    void ClearFlashTint();

    engine::Ref<IngameUI> hpBarOwner; // the HUD the bar came from
    uint64_t hpBarSerial = 0;         // the HUD's return-all count when the bar was taken
    int flashCount = 0;               // flashes whose second step has not run yet
    uint64_t flashFrame = 0;          // frame of the latest flash start
    bool flashEarlier = false;        // a flash from an earlier frame than flashFrame is still pending
    bool deathStarted = false;        // the death routine was started in this life
    int perceptionIndex = -1;         // where the perception grid last found it in the manager's list
};
