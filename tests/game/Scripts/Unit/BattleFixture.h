#pragma once
// A small battle built in code: a manager with its data, a HUD, a flat navigation surface and units made of
// one or more box parts. Tests drive it through the real frame loop.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Ability/AbilityBehaviour.h"
#include "Scripts/Data/GameData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/AnimatorEventReceiver.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityPart.h"
#include "engine/anim/Animator.h"
#include "engine/app/Boot.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Template.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"
#include "support/EngineFixture.h"

namespace gametest {

constexpr int kUnitLayer = 8;
constexpr int kGroundLayer = 9;
constexpr int kAbilityLayer = 10;

inline UnitInfo MakeUnitInfo(const std::string& id, UnitType type, float hp,
                             std::vector<std::string> abilities = {}) {
    UnitInfo info;
    info.id = id;
    info.type = type;
    info.hp = hp;
    info.maxHp = hp;
    info.moveSpeed = 4.0f;
    info.detectRange = 10.0f;
    info.sizeMulti = 1.0f;
    info.abilityEffectMulti = 1.0f;
    info.abilities = std::move(abilities);
    return info;
}

inline AbilityInfo MakeAbilityInfo(const std::string& id, TargetType target, float range) {
    AbilityInfo info;
    info.id = id;
    info.targetType = target;
    info.targetPriority = TargetPriority::Closest;
    info.spawnPosition = SpawnPosition::TargetPosition;
    info.moveType = MoveType::ToTarget;
    info.hitbox = HitboxType::SingleTarget;
    info.property = AbilityProperty::NeedTarget | AbilityProperty::DestroyOnContact;
    info.useRate = 1.0f;
    info.instanceCount = 1.0f;
    info.speed = 30.0f;
    info.range = range;
    info.sizeMulti = 1.0f;
    info.isAuto = true;
    return info;
}

inline Effect MakeEffect(const std::string& id, EffectType type, float value,
                         ModifierType mod = ModifierType::Flat) {
    Effect e;
    e.id = id;
    e.type = type;
    e.mod.value = value;
    e.mod.type = mod;
    return e;
}

struct UnitOptions {
    std::vector<glm::vec3> parts{glm::vec3(0.0f, 1.0f, 0.0f)}; // rest local positions of the body parts
    std::vector<std::shared_ptr<engine::Mesh>> meshes;         // per part; missing or null: the unit box
    float agentRadius = 0.5f;
    bool withAgent = true;
    // Clips: name, length, release-event time (< 0: no event).
    struct Clip {
        std::string name;
        float length;
        float eventTime;
    };
    std::vector<Clip> clips{
        {"idle", 1.0f, -1.0f}, {"walk", 1.0f, -1.0f}, {"attack", 0.4f, 0.2f}, {"return", 1.0f, -1.0f}};
    std::vector<std::string> defaultClips{"idle", "walk", "attack", "return"};
    bool isResource = false;
};

class BattleFixture : public testsupport::EngineFixture {
protected:
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    GameManager* gm = nullptr;
    IngameUI* ui = nullptr;
    engine::NavSurface* ground = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> teamTextures{engine::Texture::Solid({0, 0, 1, 1}),
                                                               engine::Texture::Solid({1, 0, 0, 1})};

    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        engine::RegisterEngineTypes();
        RegisterGameTypes();

        engine::GameObject* groundObject = engine::GameObject::Create("Ground");
        groundObject->SetActive(false);
        groundObject->layer = kGroundLayer;
        ground = groundObject->AddComponent<engine::NavSurface>();
        ground->size = {120.0f, 120.0f};
        ground->cellSize = 0.5f;
        groundObject->SetActive(true);

        engine::GameObject* manager = engine::GameObject::Create("GameManager");
        gm = manager->AddComponent<GameManager>();
        gm->gameData = engine::Asset<GameData>(data, "test/gamedata");
        gm->abilityHitMask = (1 << kUnitLayer) | (1 << kGroundLayer);
        gm->inGame = true;
        engine::GameObject* hud = engine::GameObject::Create("IngameUI");
        ui = hud->AddComponent<IngameUI>();
        gm->ingameUI.Reset(ui);
    }

    void AddAbility(const AbilityInfo& info, const std::vector<Effect>& effects,
                    const std::string& instanceJson = "") {
        data->abilityInfoData.Set(info.id, info);
        for (const Effect& e : effects) data->effects.push_back(e);
        auto description = std::make_shared<engine::Template>();
        description->path = "test/abilities/" + info.id;
        description->file = description->path;
        description->root = engine::Json::parse(
            instanceJson.empty()
                ? std::string(R"({"name": ")") + info.id +
                      R"(", "layer": 10, "components": [{"type": "AbilityBehaviour", "hitboxShape": "Sphere", "halfExtent": [0.5, 0.5, 0.5]}]})"
                : instanceJson);
        data->abilityBehaviourData.Set(info.id,
                                       engine::Prefab<AbilityBehaviour>(
                                           engine::Asset<engine::Template>(description, description->path)));
    }

    // A unit object in its template state (inactive, never initialised): root with the controller, agent,
    // animator and event receiver; one child per body part with a skinned box, a kinematic body, a box
    // collider and an EntityPart on the unit layer.
    EntityController* MakeUnitObject(const std::string& name, const glm::vec3& position,
                                     const UnitOptions& o = {}) {
        engine::GameObject* root = engine::GameObject::Create(name);
        root->SetActive(false);
        root->transform().SetPosition(position);
        auto* unit = root->AddComponent<EntityController>();
        unit->isResource = o.isResource;
        if (o.withAgent) {
            auto* agent = root->AddComponent<engine::NavAgent>();
            agent->radius = o.agentRadius;
            agent->acceleration = 200.0f;
            unit->agent.Reset(agent);
        }
        auto* animator = root->AddComponent<engine::Animator>();
        std::vector<std::shared_ptr<engine::AnimationClip>> made;
        for (const auto& c : o.clips) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = c.name;
            clip->length = c.length;
            clip->loop = c.eventTime < 0.0f;
            if (c.eventTime >= 0.0f) clip->events.push_back({c.eventTime, "OnAbilitySpawn", 0});
            animator->AddClip(clip);
            made.push_back(clip);
        }
        for (const std::string& d : o.defaultClips) {
            std::shared_ptr<engine::AnimationClip> found;
            for (const auto& clip : made)
                if (clip->name == d) found = clip;
            unit->defaultAnimClips.emplace_back(found, "");
        }
        unit->anim.Reset(animator);
        auto* receiver = root->AddComponent<AnimatorEventReceiver>();
        receiver->owner.Reset(unit);
        unit->eventReceiver.Reset(receiver);
        for (size_t i = 0; i < o.parts.size(); ++i) {
            engine::GameObject* part =
                engine::GameObject::Create("Part" + std::to_string(i), &root->transform());
            part->layer = kUnitLayer;
            part->transform().SetLocalPosition(o.parts[i]);
            auto* skinned = part->AddComponent<engine::SkinnedMeshRenderer>();
            if (i < o.meshes.size() && o.meshes[i])
                skinned->mesh = engine::Asset<engine::Mesh>(o.meshes[i], "test/part" + std::to_string(i));
            else
                skinned->mesh = engine::Asset<engine::Mesh>(engine::Mesh::Builtin("box"), "builtin/box");
            auto* body = part->AddComponent<engine::Rigidbody>();
            body->isKinematic = true;
            part->AddComponent<engine::BoxCollider>();
            part->AddComponent<EntityPart>()->entity.Reset(unit);
            unit->skinMeshRenders.emplace_back(skinned);
            unit->physicBodies.emplace_back(body);
            unit->originalPosParts.push_back(o.parts[i]);
            unit->originalRotParts.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
        unit->textures = {engine::Asset<engine::Texture>(teamTextures[0], "t0"),
                          engine::Asset<engine::Texture>(teamTextures[1], "t1")};
        unit->hpBarOffset = {0.0f, 2.0f, 0.0f};
        return unit;
    }

    // A unit in the manager's list, initialised for `team` and entered into the battle.
    EntityController* Spawn(const UnitInfo& info, int team, const glm::vec3& position,
                            const UnitOptions& o = {}, bool startBattle = true) {
        EntityController* unit = MakeUnitObject(info.id, position, o);
        gm->currentUnits.emplace_back(unit);
        unit->Init(info, team, *gm, true);
        if (startBattle) unit->StartBattle(team, nullptr);
        return unit;
    }

    static glm::vec4 ColorAdd(EntityController* unit, size_t part = 0) {
        return unit->skinMeshRenders[part]->material()->GetColor("_ColorAdd");
    }
};

} // namespace gametest
