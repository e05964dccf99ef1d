#pragma once
#include <string>

class dtNavMesh;

namespace engine {

class NavSurface;

namespace nav_detail {

// Bakes the surface's walkable description into a single-tile Detour mesh in the surface's local space.
// Null on failure, with `error` as "field: problem".
dtNavMesh* BakeNavMesh(const NavSurface& surface, std::string& error);

} // namespace nav_detail
} // namespace engine
