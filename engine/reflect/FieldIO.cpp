/*
 * Holds the non-template half of field reading and writing: the check for members that no field
 * took, the queue of references, and the path a reference is written with.
 */
#include "engine/reflect/FieldIO.h"

#include <cstring>

namespace engine {
namespace reflect_detail {
// While set, references into this object's tree are written relative to it; others use their full
// path.
const GameObject* refBase = nullptr;
}

void JsonFieldReader::CheckUnknown(std::initializer_list<const char*> skip) {
    if (ctx.failed() || !json.is_object()) return;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (const char* name : visited)
            if (key == name) known = true;
        for (const char* name : skip)
            if (key == name) known = true;
        if (!known) {
            ctx.fields.push_back(key);
            ctx.Fail("unknown field");
            ctx.fields.pop_back();
            return;
        }
    }
}

void ResolveRefPath(const std::string& path, ReadContext& ctx, std::function<bool(GameObject*)> assign) {
    // Where() is taken now, because the field names are popped from the context before the
    // reference is resolved.
    ctx.refs.push_back({path, ctx.Where(), std::move(assign)});
}

std::string RefPathForWriting(const GameObject* target) {
    using reflect_detail::refBase;
    if (refBase) {
        if (target == refBase) return ".";
        if (target->transform().IsChildOf(refBase->transform())) {
            // With base A and target A/B/C the path starts as "C" and gains "B/" in front; the
            // base's own name is left out.
            std::string path = target->name;
            for (const Transform* t = target->transform().parent(); t && t->gameObject() != refBase;
                 t = t->parent())
                path = t->gameObject()->name + "/" + path;
            return path;
        }
    }
    return target->Path();
}

} // namespace engine
