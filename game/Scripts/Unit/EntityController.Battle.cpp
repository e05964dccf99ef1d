// Battle entry, the per-frame step (cooldowns, detection, targets, state, bar), state switches, animation and
// motion.
#include <algorithm>
#include <bit>
#include <limits>

#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/IState.h"
#include "Scripts/Unit/UnitPerception.h"
#include "Scripts/Utils/HitRule.h"
#include "Scripts/Utils/Utils.h"
#include "engine/log/Debug.h"
#include "engine/math/MathUtil.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

void EntityController::StartBattle(int team, EntityController* target) {
    if (isResource) return;
    GameManager* manager = gameManager.get();
    static const std::vector<engine::Ref<EntityController>> kNoUnits;
    const auto& units = manager ? manager->currentUnits : kNoUnits;

    unitBase.Reset();
    for (const auto& ref : units) {
        EntityController* u = ref.get();
        if (u && u->baseInfo.type == UnitType::Base && u->teamIndex == team && u->IsActiveUnit()) {
            unitBase.Reset(u);
            break;
        }
    }

    switch (baseInfo.type) {
    case UnitType::Passive:
    case UnitType::Base:
        currentState = EntityState::Idle;
        originalTarget.Reset(target);
        break;
    case UnitType::Aggressive: {
        currentState = EntityState::MoveToTarget;
        EntityController* chosen = target;
        if (!chosen) {
            for (const auto& ref : units) {
                EntityController* u = ref.get();
                if (u && u->IsActiveUnit() && u->teamIndex != team && u->baseInfo.type == UnitType::Base) {
                    chosen = u;
                    break;
                }
            }
        }
        originalTarget.Reset(chosen);
        break;
    }
    case UnitType::Worker: {
        currentState = EntityState::MoveToTarget;
        std::vector<EntityController*> nodes;
        for (const auto& ref : units) {
            EntityController* u = ref.get();
            if (u && u->IsActiveUnit() && u->teamIndex == team && u->isResource) nodes.push_back(u);
        }
        EntityController* chosen = target;
        // With no node of its team there is nothing to draw: the worker then goes for what it detects.
        if (!chosen && !nodes.empty())
            chosen = nodes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nodes.size())))];
        originalTarget.Reset(chosen);
        break;
    }
    default:
        engine::Debug::LogError("Invalid case!");
        break;
    }
    states()[static_cast<size_t>(currentState) & 3u]->OnEnter(*this);
}

void EntityController::Update() {
    if (isResource || isDead) return;
    GameManager* manager = gameManager.get();
    if (!manager || !manager->inGame) return;

    // The lists detection fills and the abilities (which lie apart from the unit): ask for their lines now,
    // so the grid work below hides the wait. The cooldowns come after the detection for the same reason;
    // detection never reads a timer.
    __builtin_prefetch(&unitsInRange);
    __builtin_prefetch(&sortScratch);
    for (const auto& ability : abilities) {
        if (const Ability* a = ability.get()) {
            __builtin_prefetch(&a->currentInfo.range);
            __builtin_prefetch(&a->timer);
        }
    }
    UnitPerception::Detect(*this, manager->currentUnits);
    UnitPerception::PrefetchAhead(*this);

    const float dt = engine::Time::deltaTime();
    for (const auto& ability : abilities)
        if (ability) ability->timer = ability->timer - dt * ability->currentInfo.useRate;
    UpdateTargets();

    const auto state = static_cast<size_t>(currentState);
    if (state < states().size()) states()[state]->OnUpdate(*this);

    PlaceHealthBar();
}

void EntityController::Detect() {
    if (GameManager* manager = gameManager.get()) UnitPerception::Detect(*this, manager->currentUnits);
}

namespace {
// Bits of a float (not NaN) that order as unsigned integers the way the values order; both zeros alike.
uint32_t OrderedBits(float value) {
    if (value == 0.0f) return 0x80000000u;
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}
} // namespace

void EntityController::UpdateTargets() {
    for (const auto& abilityPtr : abilities) {
        if (!abilityPtr) continue;
        Ability& a = *abilityPtr;
        const float range2 = a.currentInfo.range * a.currentInfo.range;
        a.currentTargets.clear();
        // The ones within the ability's range first, without a branch per unit (the distances come in list
        // order, so the test would mispredict often), then the hit test on those in the same order.
        const size_t detected = unitsInRange.size();
        if (sortScratch.size() < detected) sortScratch.resize(detected + detected / 2);
        uint64_t* scratch = sortScratch.data();
        const float* distances = rangeDistances.data();
        size_t inRange = 0;
        for (size_t i = 0; i < detected; ++i) {
            scratch[inRange] = i;
            inRange += distances[i] < range2 ? 1 : 0;
        }
        if (a.currentTargets.capacity() < inRange) a.currentTargets.reserve(inRange + inRange / 2);
        const HitRule canHit(a.currentInfo);
        size_t kept = 0;
        for (size_t k = 0; k < inRange; ++k) {
            const size_t i = static_cast<size_t>(scratch[k]);
            EntityController* candidate = unitsInRange[i];
            if (!canHit(*this, *candidate)) continue;
            a.currentTargets.push_back(candidate);
            scratch[kept++] = uint64_t{OrderedBits(distances[i])} << 32 | i; // kept <= k: in place
        }
        switch (a.currentInfo.targetPriority) {
        case TargetPriority::Closest:
            // Stable by distance: equal distances keep detection order, which is the manager's list order
            // (one integer key per target: the distance's ordered bits, then the detection index).
            if (kept > 1) {
                std::sort(scratch, scratch + kept);
                for (size_t k = 0; k < kept; ++k)
                    a.currentTargets[k] = unitsInRange[static_cast<size_t>(scratch[k] & 0xffffffffu)];
            }
            break;
        case TargetPriority::Random:
            Utils::Shuffle(a.currentTargets);
            break;
        default:
            engine::Debug::LogError("Invalid default case!");
            break;
        }
    }
}

void EntityController::SwitchState(EntityState newState) {
    const auto& table = states();
    const auto from = static_cast<size_t>(currentState);
    if (from < table.size()) table[from]->OnExit(*this);
    currentState = newState;
    const auto to = static_cast<size_t>(newState);
    if (to < table.size()) table[to]->OnEnter(*this);
    for (const auto& held : hideSpawnAbilities)
        if (engine::GameObject* object = held.get()) object->SetActive(true);
}

void EntityController::PlayAnim(const engine::AnimationClip* clip) {
    PlayAnim(clip ? clip->name : engine::Animator::EmptyState);
}

void EntityController::PlayAnim(const std::string& clipName) {
    engine::Animator* animator = anim.get();
    if (!animator) return;
    animator->Play(clipName.empty() ? engine::Animator::EmptyState : clipName);
}

void EntityController::MoveTo(const glm::vec3& target) {
    engine::NavAgent* a = agent.get();
    if (!a) return;
    a->SetEnabled(true);
    a->speed = currentInfo.moveSpeed;
    a->SetDestination(target);
    a->updateRotation = false;

    const glm::vec3 v = a->velocity();
    if (engine::SqrMagnitude(v) < 9.99999944e-11f) return;
    engine::Transform& moved = *a->transform();
    const glm::quat from = moved.rotation();
    const glm::quat to = engine::LookRotation(v, glm::vec3(0.0f, 1.0f, 0.0f));
    const float k = std::min(std::fabs(engine::Dot(from, to)), 1.0f);
    glm::quat next = to;
    if (!(k > 0.999999f)) {
        const float angle = 2.0f * std::acos(k) * 57.29578f;
        if (angle != 0.0f)
            next =
                engine::SlerpUnclamped(from, to, std::min(1.0f, 360.0f * engine::Time::deltaTime() / angle));
    }
    moved.SetRotation(next);
}
