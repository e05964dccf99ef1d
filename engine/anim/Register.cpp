/*
 * Registers one component type under its name and one asset loader under its type; nothing is
 * loaded here.
 */
#include "engine/anim/Register.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimTypes() {
    RegisterComponent<Animator>("Animator");
    Assets::RegisterLoader<AnimationClip>(LoadAnimationClip);
}

} // namespace engine
