/*
 * Binds each navigation component type to the name it is registered under.
 */
#include "engine/nav/Register.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterNavTypes() {
    RegisterComponent<NavSurface>("NavSurface");
    RegisterComponent<NavAgent>("NavAgent");
}

} // namespace engine
