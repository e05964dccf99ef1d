/*
 * Maps names to component types through pointers, so a registered type must outlive its entry;
 * names come back sorted because the map is ordered.
 */
#include "engine/reflect/Registry.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, ComponentType*>& Types() {
    static std::map<std::string, ComponentType*> types;
    return types;
}
} // namespace

void RegisterComponentType(ComponentType& type, const ComponentReflection* reflection) {
    type.reflection = reflection;
    // Registering a second type under the same name replaces the first entry.
    Types()[type.name] = &type;
}

const ComponentType* FindComponentType(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<std::string> RegisteredComponentNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

} // namespace engine
