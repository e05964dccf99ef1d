/*
 * Walks the live objects and writes each one with its components into a single JSON writer. A
 * component's reflected fields go into the same JSON object as its "type" and "enabled", through
 * the write function its type information points to.
 */
#include "engine/reflect/Dump.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

std::string DumpWorldJson() {
    JsonWriter w;
    w.BeginObject().Key("objects").BeginArray();
    for (GameObject* object : World::Get().AllObjects()) {
        w.BeginObject();
        w.Key("path").Value(std::string_view(object->Path()));
        w.Key("activeSelf").Value(object->activeSelf());
        w.Key("activeInHierarchy").Value(object->activeInHierarchy());
        w.Key("layer").Value(object->layer);
        w.Key("position");
        WriteValue(w, object->transform().position());
        w.Key("components").BeginArray();
        for (const auto& component : object->components()) {
            w.BeginObject();
            w.Key("type").Value(std::string_view(component->type().name));
            w.Key("enabled").Value(component->enabled());
            // A component type without reflection is still listed, with just its name and enabled
            // flag.
            if (const auto* reflection =
                    static_cast<const ComponentReflection*>(component->type().reflection))
                reflection->write(*component, w);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray().EndObject();
    return w.Take();
}

} // namespace engine
