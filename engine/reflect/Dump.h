#pragma once
#include <string>

namespace engine {

// Every live object (path, own and hierarchy active flags, layer, world position) with every reflected
// field of its components, as one JSON text: {"objects":[...]}.
std::string DumpWorldJson();

} // namespace engine
