// Unit set-up, life start and standing effects.
#include "Scripts/Unit/EntityController.h"

#include <algorithm>

#include "Scripts/Data/UserData.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/States/UnitStates.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"

// One set of state objects serves all units, so anything that belongs to a single unit must live
// in the unit passed to them. The table is indexed by the EntityState value; its order must follow
// the enum.
const std::array<IState*, 4>& EntityController::states() {
    static UnitIdleState idle;
    static UnitMoveToTargetState moveToTarget;
    static UnitUseAbilityState useAbility;
    static UnitReturnState returnToBase;
    static const std::array<IState*, 4> table{&idle, &moveToTarget, &useAbility, &returnToBase};
    return table;
}

// The agent stays off until MoveTo switches it on.
void EntityController::OnEnable() {
    if (engine::NavAgent* a = agent.get()) a->SetEnabled(false);
}

void EntityController::Disable() {
    // A unit stood down at a map reset gives its bar back now, while it still owns it.
    ReleaseHealthBar();
    gameObject()->SetActive(false);
    // Makes Update return early; Reset clears the flag when the next life starts.
    isDead = true;
}

// Starts a life, on a new unit or a reused one. The order matters: parts and abilities are set up
// first, Reset then restores the base values and takes a bar, and the boosts come after it because
// Reset would overwrite them.
void EntityController::Init(const UnitInfo& info, int team, GameManager& manager, bool toCap) {
    countToCap = toCap;
    gameObject()->SetActive(true);
    gameManager.Reset(&manager);
    baseInfo = info;
    if (engine::GameObject* gfx = resourceGFX.get()) gfx->SetActive(false);
    // A resource has no abilities, boosts or health bar, so the rest of the set-up is skipped.
    if (isResource) return;

    // Done once per object, not per life: a second pass would append every part to the lists
    // again.
    if (!initialized) {
        initialized = true;
        for (const engine::Ref<engine::SkinnedMeshRenderer>& skinnedRef : skinMeshRenders) {
            engine::SkinnedMeshRenderer* skinned = skinnedRef.get();
            if (!skinned) {
                // An empty entry keeps the part lists parallel: entry i stays the same body part in each.
                meshRenders.emplace_back();
                meshFilters.emplace_back();
                continue;
            }
            engine::GameObject* part = skinned->gameObject();
            auto* renderer = part->GetComponent<engine::MeshRenderer>();
            if (!renderer) renderer = part->AddComponent<engine::MeshRenderer>();
            auto* filter = part->GetComponent<engine::MeshFilter>();
            if (!filter) filter = part->AddComponent<engine::MeshFilter>();
            // Each skinned part gets a plain mesh twin with the same mesh and material. The twin
            // stays hidden until SetDestroyableBodies swaps the two.
            renderer->SetSharedMaterial(skinned->sharedMaterialAsset());
            filter->mesh = skinned->sharedMesh();
            meshRenders.emplace_back(renderer);
            meshFilters.emplace_back(filter);
            renderer->SetEnabled(false);
        }
    }

    teamIndex = team;
    const float s = info.sizeMulti;
    transform()->SetLocalScale(glm::vec3(s, s, s));

    const engine::Asset<engine::Texture>* teamTexture =
        team >= 0 && static_cast<size_t>(team) < textures.size() && textures[static_cast<size_t>(team)]
            ? &textures[static_cast<size_t>(team)]
            : nullptr;
    // A team without a texture of its own shows the template's: a pooled unit never keeps the colour of
    // the team it served in its previous life.
    auto colour = [teamTexture](engine::RenderComponent& renderer) {
        const engine::Material* shared = renderer.sharedMaterial();
        renderer.material()->SetTexture("_BaseMap", teamTexture ? *teamTexture
                                                    : shared    ? shared->GetTexture("_BaseMap")
                                                                : engine::Asset<engine::Texture>());
    };
    // Parts may have been scattered by the previous death, so each returns to its stored local
    // pose before it is coloured. A part without a stored pose stays where it is.
    for (size_t i = 0; i < meshRenders.size(); ++i) {
        engine::MeshRenderer* renderer = meshRenders[i].get();
        if (!renderer) continue;
        engine::Transform& part = *renderer->transform();
        if (i < originalPosParts.size()) part.SetLocalPosition(originalPosParts[i]);
        if (i < originalRotParts.size()) part.SetLocalRotation(originalRotParts[i]);
        colour(*renderer);
        if (i < skinMeshRenders.size())
            if (engine::SkinnedMeshRenderer* skinned = skinMeshRenders[i].get()) colour(*skinned);
    }

    // Built anew for each life, and before UpdateEffect, which also hands this list to the
    // effects.
    abilities.clear();
    const GameData* data = manager.data();
    for (const std::string& id : info.abilities) {
        const AbilityInfo* abilityInfo = data ? data->abilityInfoData.Find(id) : nullptr;
        if (!abilityInfo) {
            engine::Debug::LogError("Unit " + info.id + ": unknown ability \"" + id + "\"");
            continue;
        }
        abilities.push_back(std::make_shared<Ability>(this, *abilityInfo, &manager));
    }

    Reset();

    currentEffects.clear();
    if (manager.isCampaign && data && UserData::currentStageIndex >= 0 &&
        static_cast<size_t>(UserData::currentStageIndex) < UserData::stages.size()) {
        const StageUserData& stage = UserData::stages[static_cast<size_t>(UserData::currentStageIndex)];
        for (size_t k = 0; k < stage.unlockedBuffs.size(); ++k) {
            const Unlocked& slot = stage.unlockedBuffs[k];
            const BuffInfo* buff = data->buffData.Find(slot.id);
            // Slot k takes its per-level step from stageBuffs[k], so a slot beyond that table is
            // skipped.
            if (!buff || buff->effectsOfLevel.empty() || k >= data->stageBuffs.size()) continue;
            bool targets = Utils::Overlap(buff->targetTag, info.tag);
            // A shared tag is enough; otherwise the unit's id must be listed by name.
            if (!targets)
                targets = std::find(buff->additionalTargets.begin(), buff->additionalTargets.end(),
                                    info.id) != buff->additionalTargets.end();
            if (!targets) continue;
            // The level raises the first row's values by a fixed step: a value of 0.1 with 0.05
            // per level at levelIndex 3 becomes 0.25. At levelIndex 0 the row applies unchanged.
            const float added = data->stageBuffs[k].effectAddedPerLevel * static_cast<float>(slot.levelIndex);
            for (const Effect& e : buff->effectsOfLevel[0].effects) {
                Effect copy = e;
                copy.mod.value = e.mod.value + added;
                currentEffects.push_back(copy);
            }
        }
    }

    UpdateEffect();

    for (const engine::Ref<engine::GameObject>& held : hideSpawnAbilities)
        if (engine::GameObject* object = held.get()) object->SetActive(true);
}

void EntityController::Reset() {
    currentInfo = baseInfo;
    isDead = false;
    deathStarted = false;
    resourceCarried = 0.0f;
    ClearFlashTint();

    // A new life gives back a bar an earlier life still owns before it takes one.
    ReleaseHealthBar();
    GameManager* manager = gameManager.get();
    if (IngameUI* ui = manager ? manager->ingameUI.get() : nullptr) {
        hpBar.Reset(ui->GetHealthBar());
        // The serial and the owner must be stored before PlaceHealthBar, because OwnedHealthBar
        // checks both and would otherwise reject the new bar.
        hpBarSerial = ui->recycleAllSerial();
        hpBarOwner.Reset(ui);
        PlaceHealthBar();
        if (HealthBarUI* bar = hpBar.get()) bar->Init(currentInfo.type == UnitType::Base);
    }

    // Shows the animated body, hides the loose parts and takes their rigid bodies out of the
    // simulation.
    SetDestroyableBodies(false);
    PlayAnim(DefaultClip(EntityState::Idle));
}

// Recomputes the unit's values from baseInfo, so they do not build up over repeated calls; this
// also puts hp back to its base value. Effects run in the order of their modifier type, and the
// stable sort keeps equal types in the order they were added.
void EntityController::UpdateEffect() {
    std::stable_sort(currentEffects.begin(), currentEffects.end(), [](const Effect& a, const Effect& b) {
        return static_cast<int32_t>(a.mod.type) < static_cast<int32_t>(b.mod.type);
    });
    currentInfo = baseInfo;
    // ApplyEffect may end the life (hp 0 from a boost): iterate over a copy so Dead cannot disturb the list.
    const std::vector<Effect> sorted = currentEffects;
    for (const Effect& e : sorted) ApplyEffect(e);
}

void EntityController::ApplyEffect(const Effect& effect) {
    Utils::ApplyEffect(currentInfo, &abilities, effect, baseInfo);
    // The cap comes before the bar update, so the fill never exceeds full: 30 hp of 120 shows
    // 0.25.
    if (currentInfo.hp > currentInfo.maxHp) currentInfo.hp = currentInfo.maxHp;
    if (HealthBarUI* bar = OwnedHealthBar()) bar->UpdateFill(currentInfo.hp / currentInfo.maxHp);
    // May be reached several times in one life; Dead itself lets only the first call start the
    // death.
    if (currentInfo.hp <= 0.0f) Dead();
}

// Returns the bar only while this unit still holds it, and null otherwise. Code that touches the
// bar later in the life should go through here and not through hpBar.
HealthBarUI* EntityController::OwnedHealthBar() const {
    HealthBarUI* bar = hpBar.get();
    if (!bar) return nullptr;
    IngameUI* ui = hpBarOwner.get();
    // After the HUD took every bar back, the reference is stale: the bar may be another unit's now.
    if (!ui || ui->recycleAllSerial() != hpBarSerial) return nullptr;
    if (!bar->gameObject()->activeSelf()) return nullptr;
    return bar;
}

void EntityController::ReleaseHealthBar() {
    // A bar returned here proves that hpBarOwner is alive, so it can be used without a test. With
    // the references cleared afterwards, a second release does nothing.
    if (HealthBarUI* bar = OwnedHealthBar()) hpBarOwner->RecycleHealthBar(*bar);
    hpBar.Reset();
    hpBarOwner.Reset();
}

void EntityController::PlaceHealthBar() {
    GameManager* manager = gameManager.get();
    engine::Camera* camera = manager ? manager->cam.get() : nullptr;
    if (!camera) return;
    HealthBarUI* bar = OwnedHealthBar();
    if (!bar) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(transform()->position() + hpBarOffset);
    const engine::Canvas* canvas = manager->canvas.get();
    // Screen pixels are divided by the canvas scale to get canvas units: x = 960 at a scale of 1.5
    // gives 640.
    const float f = canvas ? canvas->scaleFactor() : 1.0f;
    if (engine::RectTransform* rect = bar->rectTransform.get())
        rect->anchoredPosition = glm::vec2(screen.x / f, screen.y / f);
}

float EntityController::AgentRadius() const {
    const engine::NavAgent* a = agent.get();
    return a ? a->radius : 0.0f;
}

// Also false when the unit itself is active but a parent object is not.
bool EntityController::IsActiveUnit() const {
    return gameObject()->activeInHierarchy();
}

// Null for a state without a clip; PlayAnim then plays the animator's empty state.
const engine::AnimationClip* EntityController::DefaultClip(EntityState state) const {
    const auto index = static_cast<size_t>(state);
    if (static_cast<int32_t>(state) < 0 || index >= defaultAnimClips.size()) return nullptr;
    return defaultAnimClips[index].get();
}
