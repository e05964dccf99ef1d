#pragma once
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers. The game names the layers it uses once at start-up; templates, scenes and
// fields marked as layers may then give a layer by name as well as by number.
inline constexpr int kLayerCount = 32;

// Names `layer` (0..31); an empty name removes it. False when the layer is out of range or the name is
// taken by another layer.
bool SetLayerName(int layer, std::string_view name);
// The layer's name, or "" when it has none.
std::string LayerToName(int layer);
// The layer named `name` (exact match), or -1.
int LayerFromName(std::string_view name);
// Every named layer as "name (n)", in layer order, for messages.
std::string LayerNameList();

} // namespace engine
