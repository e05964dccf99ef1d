/*
 * Runs a released ability instance from Init to deactivation. Update moves it by the ability's
 * moveType, tests its hitbox at the new position and then checks the range; hits pass through the
 * TryHitTarget overloads to the victim's GetHit. Settings are read from the shared ability's
 * currentInfo every frame, so changes to it reach instances in flight. Ending is just
 * deactivation: OnDisable queues the object, and PutBackQueue detaches it from its parent on a
 * later frame.
 */
#include "Scripts/Ability/AbilityBehaviour.h"

#include <cmath>
#include <vector>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Unit/EntityPart.h"
#include "Scripts/Utils/Utils.h"
#include "engine/core/FrameHooks.h"
#include "engine/log/Debug.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace {

// The manager's put-back step for ended instances: one frame after an instance ended, at the point of the
// frame where routines resume, it is detached from its parent if it is still inactive. Kept as one list
// rather than a coroutine per ended instance so that instances end without allocating once warm. Like a
// routine of the manager, an entry is dropped when the manager is gone or inactive by then.
struct PutBackQueue {
    struct Entry {
        engine::Ref<engine::GameObject> object;
        engine::Ref<GameManager> manager;
        uint64_t frame;
    };
    std::vector<Entry> entries;
    std::vector<Entry> kept;

    static PutBackQueue& Get() {
        static PutBackQueue queue;
        return queue;
    }
    void Add(engine::GameObject& object, GameManager& manager) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            entries.reserve(256);
            kept.reserve(256);
            engine::FrameHooks::Set(engine::FramePhase::Navigation, "ability-put-back", [] { Get().Step(); });
        }
        entries.push_back({&object, &manager, engine::Time::frameCount()});
    }
    void Step() {
        const uint64_t frame = engine::Time::frameCount();
        kept.clear();
        for (const Entry& e : entries) {
            GameManager* manager = e.manager.get();
            engine::GameObject* object = e.object.get();
            if (!manager || !object) continue; // gone (a scene change, a reset)
            // An entry added on frame 100 is kept by a step in frame 100 and handled in frame 101,
            // whichever of Add and Step ran first.
            if (e.frame >= frame) {
                kept.push_back(e);
                continue;
            }
            // An object that was released again in the meantime is active and keeps its new
            // parent.
            if (manager->gameObject()->activeInHierarchy() && !object->activeSelf())
                object->transform().SetParent(nullptr, true);
        }
        entries.swap(kept);
    }
};

} // namespace

// Must run after the instance is placed, since its current position becomes the start for arc and
// range. It also resets what a previous flight left in this pooled object.
void AbilityBehaviour::Init(std::shared_ptr<Ability> releasing, EntityController* ownerUnit,
                            EntityController* target, GameManager* manager) {
    ability = std::move(releasing);
    owner.Reset(ownerUnit);
    originalTarget.Reset(target);
    originalPos = transform()->position();
    // Without a target the aim point is one unit ahead, which still gives an arc a direction.
    if (EntityController* t = originalTarget.get())
        originalTargetPos = t->transform()->position();
    else
        originalTargetPos = originalPos + transform()->forward();
    gameManager.Reset(manager);
    isStucking = false;
    cols.fill(nullptr);
}

void AbilityBehaviour::Update() {
    if (isStucking || !ability) return;
    const AbilityInfo& info = ability->currentInfo;
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = *transform();

    switch (info.moveType) {
    case MoveType::None:
        break;
    case MoveType::ToTarget: {
        EntityController* target = originalTarget.get();
        // A target that is gone counts as dead.
        if (!target || target->isDead) {
            gameObject()->SetActive(false);
        } else {
            const glm::vec3 p = t.position();
            const glm::vec3 tp = target->transform()->position();
            // Follows the target's present x and z but keeps its own height, so a target on higher
            // ground does not lift it.
            t.SetPosition(engine::MoveTowards(p, glm::vec3(tp.x, p.y, tp.z), info.speed * dt));
        }
        break;
    }
    case MoveType::Forward:
        t.SetPosition(t.position() + t.forward() * (info.speed * dt));
        break;
    case MoveType::Arc: {
        // Aims at the place recorded by Init, not at the moving target. tt is the share of the
        // horizontal run already covered, and the climb follows 3 cos(pi tt): 3 at the start, 0
        // halfway, -3 at the end. For d = (4, 0, 3) the run is 5 and v starts as (0.8, 3, 0.6),
        // before speed.
        const glm::vec3 d = originalTargetPos - originalPos;
        const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
        const glm::vec3 p = t.position();
        const float hx = p.x - originalPos.x, hz = p.z - originalPos.z;
        const float h = std::sqrt(hx * hx + hz * hz);
        // A target straight above (or at) the start has no horizontal run: the arc starts at t = 0 and the
        // instance only climbs; a zero-length aim has no direction.
        const float tt = horizontal > 0.0f ? h / horizontal : 0.0f;
        const float length = engine::Magnitude(d);
        const glm::vec3 v(length > 0.0f ? d.x / length : 0.0f, 3.0f * std::cos(3.1415927f * tt),
                          length > 0.0f ? d.z / length : 0.0f);
        t.SetPosition(p + v * info.speed * dt);
        t.SetRotation(engine::LookRotation(engine::NormalizeOrZero(v), glm::vec3(0.0f, 1.0f, 0.0f)));
        break;
    }
    default:
        engine::Debug::LogError("Invalid default case!");
        break;
    }

    switch (info.hitbox) {
    case HitboxType::Collider: {
        // The loop below takes every non-null slot instead of a hit count, so a pointer left from
        // an earlier frame would be hit again. One query can fill at most 10 slots.
        cols.fill(nullptr);
        GameManager* manager = gameManager.get();
        const uint32_t mask = manager ? static_cast<uint32_t>(manager->abilityHitMask) : 0u;
        const glm::vec3 center = t.position();
        bool queried = true;
        switch (hitboxShape) {
        case HitboxShape::Sphere:
            engine::Physics::OverlapSphere(center, halfExtent.x * info.sizeMulti, cols.data(),
                                           static_cast<int>(cols.size()), mask);
            break;
        case HitboxShape::Box:
            engine::Physics::OverlapBox(center, halfExtent * info.sizeMulti, t.rotation(), cols.data(),
                                        static_cast<int>(cols.size()), mask);
            break;
        default:
            engine::Debug::LogError("Invalid default case!");
            queried = false;
            break;
        }
        if (queried)
            for (engine::Collider* col : cols)
                if (col) TryHitTarget(*col->gameObject());
        break;
    }
    case HitboxType::SingleTarget:
        if (EntityController* target = originalTarget.get())
            if (engine::SqrDistanceXZ(target->transform()->position(), t.position()) < 0.01f)
                TryHitTarget(*target);
        break;
    default:
        engine::Debug::LogError("Invalid default case!");
        break;
    }

    // Straight-line distance from the start, not path length. Checked last, so the instance can
    // still hit in the frame it reaches its range.
    if (Utils::Overlap(info.property, AbilityProperty::DestroyOnMaxRange) &&
        engine::Distance(t.position(), originalPos) >= info.range)
        gameObject()->SetActive(false);
}

void AbilityBehaviour::TryHitTarget(engine::GameObject& hit) {
    if (isStucking || !ability) return;
    const AbilityInfo& info = ability->currentInfo;
    EntityPart* part = hit.GetComponent<EntityPart>();
    EntityController* unit = part ? part->entity.get() : nullptr;
    if (unit) {
        // Returning also skips the stick step below, so the instance passes through dead units and
        // those it may not hit.
        if (unit->isDead) return;
        EntityController* attacker = owner.get();
        if (!attacker || !Utils::CanHit(*attacker, *unit, info)) return;
        TryHitTarget(*unit);
    } else if (Utils::Overlap(info.property, AbilityProperty::DestroyOnContact)) {
        gameObject()->SetActive(false);
    }
    // Reached after a unit was hit as well as for other objects. Once stuck, Update and this
    // method return at once until the next Init, which also skips the remaining colliders of this
    // frame.
    if (Utils::Overlap(info.property, AbilityProperty::StuckToEnviroment)) {
        transform()->SetParent(&hit.transform(), true);
        isStucking = true;
    }
}

void AbilityBehaviour::TryHitTarget(EntityController& entity) {
    EntityController* attacker = owner.get();
    if (!ability || !attacker) return;
    entity.GetHit(*ability, *attacker);
    if (Utils::Overlap(ability->currentInfo.property, AbilityProperty::DestroyOnContact))
        gameObject()->SetActive(false);
}

void AbilityBehaviour::OnDisable() {
    // Clears the object's own active flag even if the disable came from a parent, because Step
    // tests activeSelf.
    gameObject()->SetActive(false);
    if (GameManager* manager = gameManager.get()) PutBackQueue::Get().Add(*gameObject(), *manager);
}
