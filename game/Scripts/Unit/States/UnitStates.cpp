/*
 * Drives a unit through marching, firing and hauling, keeping all progress on the controller.
 * Marching gives way to ability use once some ability has a target; ability use falls back to
 * marching when none has, or sends a full worker home, and delivery starts the march again. The
 * states only read unitsInRange and each ability's currentTargets, so both must be up to date
 * before OnUpdate runs.
 */
#include "Scripts/Unit/States/UnitStates.h"

#include <limits>

#include "Scripts/Manager/GameManager.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"
#include "engine/math/MathUtil.h"

namespace {

void PlayEntryClip(EntityController& c) {
    c.PlayAnim(c.DefaultClip(c.currentState));
}

// Readiness is not asked: an ability still on its timer counts as soon as it has a target.
bool AnyTargets(const EntityController& c) {
    for (const auto& a : c.abilities)
        if (a && !a->currentTargets.empty()) return true;
    return false;
}

void ClearPath(EntityController& c) {
    if (engine::NavAgent* agent = c.agent.get(); agent && agent->isActiveAndEnabled()) agent->ResetPath();
}

} // namespace

void UnitIdleState::OnEnter(EntityController& c) {
    PlayEntryClip(c);
}
void UnitIdleState::OnUpdate(EntityController&) {}
void UnitIdleState::OnExit(EntityController&) {}

void UnitMoveToTargetState::OnEnter(EntityController& c) {
    PlayEntryClip(c);
}

void UnitMoveToTargetState::OnUpdate(EntityController& c) {
    if (engine::NavAgent* agent = c.agent.get()) agent->speed = c.currentInfo.moveSpeed;
    const glm::vec3 position = c.transform()->position();

    EntityController* target = c.originalTarget.get();
    // Only the gap along z counts: with a detectRange of 10, a target 8 away in z and 50 away in x
    // is still followed.
    if (target && std::fabs(target->transform()->position().z - position.z) <= c.currentInfo.detectRange) {
        c.MoveTo(target->transform()->position());
    } else {
        EntityController* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        // One best is shared by all abilities, so the nearest unit that at least one of them can
        // hit wins. Squared distances order the same as real ones, and the strict comparison keeps
        // the first found on a tie.
        for (const auto& a : c.abilities) {
            if (!a) continue;
            for (size_t i = 0; i < c.unitsInRange.size(); ++i) {
                EntityController* u = c.unitsInRange[i];
                if (!Utils::CanHit(c, *u, a->currentInfo)) continue;
                const float d2 = c.RangeDistance(i);
                if (d2 < bestDistance) {
                    best = u;
                    bestDistance = d2;
                }
            }
        }
        if (best) {
            c.MoveTo(best->transform()->position());
        } else {
            EntityController* enemyBase = nullptr;
            if (GameManager* manager = c.gameManager.get()) {
                for (const auto& ref : manager->currentUnits) {
                    EntityController* u = ref.get();
                    // Takes the first active enemy base in list order, not the nearest.
                    if (u && u->IsActiveUnit() && u->teamIndex != c.teamIndex &&
                        u->currentInfo.type == UnitType::Base) {
                        enemyBase = u;
                        break;
                    }
                }
            }
            // No enemy base on the map: nothing to march toward; the unit waits where it is.
            if (enemyBase) c.MoveTo({position.x, position.y, enemyBase->transform()->position().z});
        }
    }

    if (AnyTargets(c)) c.SwitchState(EntityState::UseAbility);
}

void UnitMoveToTargetState::OnExit(EntityController& c) {
    ClearPath(c);
}

void UnitUseAbilityState::OnEnter(EntityController& c) {
    if (engine::NavAgent* agent = c.agent.get()) {
        // Enabling comes first because ClearPath skips a disabled agent, which would leave the old
        // path in place.
        agent->SetEnabled(true);
        ClearPath(c);
    }
    c.currentAnimIndex = 0;
}

void UnitUseAbilityState::OnUpdate(EntityController& c) {
    bool any = false;
    // Indexed: a use never changes the list, but keep the loop safe if one did.
    for (size_t k = 0; k < c.abilities.size(); ++k) {
        // The copied pointer keeps the ability alive through UseAbility, even if the list lets go
        // of it meanwhile.
        const std::shared_ptr<Ability> ability = c.abilities[k];
        if (!ability) continue;
        const bool has = !ability->currentTargets.empty();
        any = any || has;
        // The timer must be below zero; exactly zero still waits. An ability without NeedTarget
        // can fire with no target, and a non-auto one fires here only for teams other than 0.
        const bool fires =
            ability->timer < 0.0f &&
            (has || !Utils::Overlap(ability->currentInfo.property, AbilityProperty::NeedTarget)) &&
            (ability->currentInfo.isAuto || c.teamIndex != 0);
        if (!fires) continue;
        if (has) {
            const glm::vec3 t = ability->currentTargets.front()->transform()->position();
            // The aim point takes the unit's own height, so it turns without tilting toward higher
            // or lower targets.
            c.transform()->LookAt({t.x, c.transform()->position().y, t.z}, glm::vec3(0.0f, 1.0f, 0.0f));
        }
        c.UseAbility(*ability);
    }
    // Trims any surplus before the trip: a load of 12 with a capacity of 10 goes home as 10.
    if (any && c.currentInfo.type == UnitType::Worker && c.resourceCarried >= c.currentInfo.capacity) {
        c.resourceCarried = c.currentInfo.capacity;
        c.SwitchState(EntityState::ReturnToBase);
    } else if (!any) {
        c.SwitchState(EntityState::MoveToTarget);
    }
}

void UnitUseAbilityState::OnExit(EntityController&) {}

void UnitReturnState::OnEnter(EntityController& c) {
    PlayEntryClip(c);
    if (engine::GameObject* gfx = c.resourceGFX.get()) gfx->SetActive(true);
}

void UnitReturnState::OnUpdate(EntityController& c) {
    EntityController* base = c.unitBase.get();
    // Without a base of its own the worker keeps its load and waits.
    if (!base) return;
    const glm::vec3 basePosition = base->transform()->position();
    c.MoveTo(basePosition);

    const glm::vec3 position = c.transform()->position();
    bool arrived = false;
    // Arrival means coming within 1 unit of any body part, offset from the base's position, so a
    // wide base can be reached from its edge. The base needs at least one entry here for a
    // delivery to happen.
    for (const glm::vec3& p : base->originalPosParts) {
        if (engine::SqrDistance(p + basePosition, position) < 1.0f) {
            arrived = true;
            break;
        }
    }
    if (!arrived) return;

    base->resourceCarried += c.resourceCarried;
    if (GameManager* manager = c.gameManager.get())
        if (IngameUI* ui = manager->ingameUI.get()) ui->UpdateCardStatus();
    // A baseInfo capacity of zero means no limit. Otherwise the excess is lost: 95 stored plus a
    // load of 10 with a capacity of 100 ends at 100.
    if (base->resourceCarried > base->currentInfo.capacity && base->baseInfo.capacity != 0.0f)
        base->resourceCarried = base->currentInfo.capacity;
    c.resourceCarried = 0.0f;
    c.SwitchState(EntityState::MoveToTarget);
}

void UnitReturnState::OnExit(EntityController& c) {
    ClearPath(c);
    if (engine::GameObject* gfx = c.resourceGFX.get()) gfx->SetActive(false);
}
