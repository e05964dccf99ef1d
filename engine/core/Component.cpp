/*
 * Connects a component to its owner, the world and the routine scheduler. The enabled flag is what
 * callers ask for, while isActiveAndEnabled reports enabledState, which this code only reads.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace engine {

Transform* Component::transform() const {
    return &owner->transform();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // Within a batch only the flag changes here.
    if (!World::Get().InBatch()) World::Get().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabledState;
}

RoutineId Component::StartRoutine(Routine routine) {
    // A refused start returns 0 and drops the routine without running a step.
    if (!owner || !owner->activeInHierarchy() || destroyed) {
        Debug::LogError("Routine couldn't be started because the game object '" + (owner ? owner->name : "") +
                        "' is inactive!");
        return 0;
    }
    return RoutineScheduler::Get().Start(this, life, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    RoutineScheduler::Get().Stop(id);
}
void Component::StopAllRoutines() {
    RoutineScheduler::Get().StopAll(this);
}

} // namespace engine
