// Hits, the hit flash, death and the switch between the animated and the physical body.
#include <vector>

#include "Scripts/Debug/GameTrace.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/core/FrameHooks.h"
#include "engine/time/Time.h"

namespace {
const glm::vec4 kFlashOn{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kFlashOff{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

// The second step of every flash: one frame after a flash started, at the point of the frame where routines
// resume, its tint is cleared. Kept as a list of units rather than one coroutine per hit so that hits
// allocate nothing.
struct FlashSteps {
    static std::vector<engine::Ref<EntityController>>& Pending() {
        static std::vector<engine::Ref<EntityController>> pending;
        return pending;
    }
    static void Add(EntityController& unit) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            Pending().reserve(1024);
            engine::FrameHooks::Set(engine::FramePhase::Navigation, "unit-flash", &FlashSteps::Step);
        }
        Pending().emplace_back(&unit);
    }
    static void Step() {
        auto& pending = Pending();
        const uint64_t frame = engine::Time::frameCount();
        size_t kept = 0;
        for (size_t i = 0; i < pending.size(); ++i) {
            EntityController* unit = pending[i].get();
            if (!unit || unit->flashCount == 0) continue; // ended with the unit's deactivation
            // Every flash started in an earlier frame clears the tint now (also one set since by a newer
            // one).
            if (unit->flashFrame < frame || unit->flashEarlier) {
                for (const auto& skinned : unit->skinMeshRenders)
                    if (engine::SkinnedMeshRenderer* r = skinned.get())
                        r->material()->SetColor("_ColorAdd", kFlashOff);
            }
            unit->flashEarlier = false;
            if (unit->flashFrame >= frame) {
                unit->flashCount = 1; // started this frame: its own step comes next frame
                pending[kept++] = pending[i];
            } else {
                unit->flashCount = 0;
            }
        }
        pending.resize(kept);
    }
};

void EntityController::GetHit(Ability& ability, EntityController& owner) {
    SoundManager::Effect(audioSource.get(), getHit ? getHit->name : std::string());
    bool flash = false;
    // A copy of the rows: an effect may end this life, and a boost may change the ability's rows.
    for (size_t i = 0; i < ability.currentEffects.size(); ++i) {
        const Effect& e = ability.currentEffects[i];
        const float v = e.mod.value * owner.currentInfo.abilityEffectMulti;
        if (e.type == EffectType::PhysicalHit || e.type == EffectType::MagicalHit) flash = true;
        if (isResource) {
            owner.resourceCarried += v;
        } else {
            Effect scaled = e;
            scaled.mod.value = v;
            ApplyEffect(scaled);
        }
    }
    GameTrace::Hit(ability.baseInfo.id, baseInfo.id, teamIndex, currentInfo.hp);
    if (flash) Flash();
}

void EntityController::Flash() {
    if (!gameObject()->activeInHierarchy()) return; // a routine cannot start on an inactive unit
    for (const auto& skinned : skinMeshRenders)
        if (engine::SkinnedMeshRenderer* r = skinned.get()) r->material()->SetColor("_ColorAdd", kFlashOn);
    const uint64_t now = engine::Time::frameCount();
    if (flashCount == 0) {
        FlashSteps::Add(*this);
    } else if (flashFrame != now) {
        flashEarlier = true;
    }
    ++flashCount;
    flashFrame = now;
}

void EntityController::ClearFlashTint() {
    if (flashCount == 0) return;
    flashCount = 0;
    flashEarlier = false;
    for (const auto& skinned : skinMeshRenders)
        if (engine::SkinnedMeshRenderer* r = skinned.get()) r->material()->SetColor("_ColorAdd", kFlashOff);
}

void EntityController::OnDisable() {
    // The flash ends with the unit; its tint must not carry into the next life.
    ClearFlashTint();
}

void EntityController::Dead() {
    GameManager* manager = gameManager.get();
    // One death per life: later lethal effects of the same or later hits find the death under way.
    if (gameObject()->activeInHierarchy() && !isDead && !deathStarted && manager) {
        deathStarted = true;
        manager->KillUnit(*this, 5.0f);
    }
    ReleaseHealthBar();
}

void EntityController::SetDestroyableBodies(bool isEnable) {
    for (const auto& body : physicBodies) {
        engine::Rigidbody* b = body.get();
        if (!b) continue;
        b->isKinematic = !isEnable;
        // In life a part needs no simulated body: its collider, which hit tests find, follows the animation
        // as a moving static shape. The body joins the simulation only when the parts fly apart, which keeps
        // the physics step of a large battle cheap.
        b->SetEnabled(isEnable);
    }
    for (size_t i = 0; i < meshRenders.size(); ++i) {
        if (engine::MeshRenderer* r = meshRenders[i].get()) r->SetEnabled(isEnable);
        if (i < skinMeshRenders.size())
            if (engine::SkinnedMeshRenderer* r = skinMeshRenders[i].get()) r->SetEnabled(!isEnable);
    }
}
