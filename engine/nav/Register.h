#pragma once

namespace engine {

// Makes the navigation components loadable from templates: NavSurface, NavAgent.
void RegisterNavTypes();

} // namespace engine
