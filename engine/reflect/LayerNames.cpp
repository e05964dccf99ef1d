/*
 * Keeps one table of names indexed by layer number, which SetLayerName fills and the lookups scan;
 * a function-local static holds it, so it exists from the first call on.
 */
#include "engine/reflect/LayerNames.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names;
    return names;
}
} // namespace

bool SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    if (!name.empty()) {
        // Naming a layer again with its own name passes. If layer 3 is "Water", giving "Water" to
        // layer 5 is refused. Empty names skip this check, as many layers may be unnamed.
        const int existing = LayerFromName(name);
        if (existing >= 0 && existing != layer) return false;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerFromName(std::string_view name) {
    if (name.empty()) return -1;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (Names()[static_cast<size_t>(layer)] == name) return layer;
    return -1;
}

std::string LayerNameList() {
    std::string list;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::string& name = Names()[static_cast<size_t>(layer)];
        if (name.empty()) continue;
        list += (list.empty() ? "" : ", ") + name + " (" + std::to_string(layer) + ")";
    }
    return list.empty() ? "none" : list;
}

} // namespace engine
