#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

// Reflection hooks of a registered component type.
struct ComponentReflection {
    void (*read)(Component&, const Json&, ReadContext&) = nullptr;
    void (*write)(Component&, JsonWriter&) = nullptr; // members of the component's object, no braces
};

void RegisterComponentType(ComponentType& type, const ComponentReflection* reflection);
const ComponentType* FindComponentType(const std::string& name);
std::vector<std::string> RegisteredComponentNames();

namespace reflect_detail {
template <class T>
void ReadComponent(Component& component, const Json& json, ReadContext& ctx) {
    if constexpr (Reflectable<T>) {
        JsonFieldReader reader(json, ctx);
        static_cast<T&>(component).Reflect(reader);
        reader.CheckUnknown({"type", "enabled"});
    } else {
        JsonFieldReader reader(json, ctx);
        reader.CheckUnknown({"type", "enabled"});
    }
}
template <class T>
void WriteComponent(Component& component, JsonWriter& w) {
    if constexpr (Reflectable<T>) {
        JsonFieldWriter fields(w);
        static_cast<T&>(component).Reflect(fields);
    }
}
} // namespace reflect_detail

// Makes a component type loadable from templates and visible in dumps under `name`.
template <class T>
void RegisterComponent(const std::string& name) {
    static const ComponentReflection reflection{&reflect_detail::ReadComponent<T>,
                                                &reflect_detail::WriteComponent<T>};
    ComponentType& type = TypeOf<T>();
    type.name = name;
    RegisterComponentType(type, &reflection);
}

} // namespace engine
