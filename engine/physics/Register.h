#pragma once

namespace engine {

// Makes the physics components loadable from templates and visible in dumps.
void RegisterPhysicsTypes();

} // namespace engine
