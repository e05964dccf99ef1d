#pragma once

namespace engine {

// Makes Animator loadable from templates and AnimationClip loadable as an asset (content/anim/*.json).
void RegisterAnimTypes();

} // namespace engine
