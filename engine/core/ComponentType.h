#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

// What the runtime knows of a component type: its name, its place in the update order, and a factory.
struct ComponentType {
    std::string name;
    int executionOrder = 1000;
    bool hasUpdate = false;
    std::unique_ptr<Component> (*create)() = nullptr;
    // Reflection hooks, filled in when the type is registered for templates (see engine/reflect).
    const void* reflection = nullptr;
};

template <class T>
ComponentType& TypeOf();

} // namespace engine
