/*
 * Turns JSON descriptions into trees of game objects, and live trees back into JSON in order to
 * copy them. BuildNode creates an object and ApplyNode fills it, calling BuildNode again for
 * children; a node with a "template" goes through BuildNested, which builds the other file's tree
 * and then patches it. References are gathered in the ReadContext during reading and resolved once
 * the tree they point into is complete. The first error stops the build, and the outermost caller
 * destroys what was made so far.
 */
#include "engine/reflect/Template.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Registry.h"

namespace engine {
namespace reflect_detail {
// Non-null only while InstantiateCopy describes its original.
extern const GameObject* refBase;
}

std::shared_ptr<Template> LoadTemplate(const std::string& path, std::string& error) {
    const std::string file = Assets::ContentPath(path, ".json");
    std::string text;
    if (!Assets::ReadText(file, text, error)) return nullptr;
    Json json;
    if (!ParseJson(text, file, json, error)) return nullptr;
    if (!json.is_object()) {
        error = file + ": a template is a JSON object";
        return nullptr;
    }
    auto description = std::make_shared<Template>();
    description->path = path;
    description->file = file;
    description->root = std::move(json);
    return description;
}

Asset<Template> LoadTemplateAsset(const std::string& path, std::string& error) {
    // The loader is registered on first use, so callers need no set-up step before loading a
    // template.
    if (!Assets::HasLoader<Template>()) Assets::RegisterLoader<Template>(&LoadTemplate);
    return Assets::Load<Template>(path, &error);
}

namespace {

// Runs after building, because a reference may point to an object that comes later in the JSON. It
// stops at the first path or component that can't be matched.
void ResolveRefs(ReadContext& ctx) {
    for (auto& ref : ctx.refs) {
        if (ctx.failed()) return;
        GameObject* target = nullptr;
        if (ctx.sceneRoots) {
            // In a scene the first path segment picks the root: "Player/Arm/Hand" looks for the
            // root "Player", then finds "Arm/Hand" below it. A path without a slash means the root
            // itself. Among roots of equal name the first one wins.
            const size_t slash = ref.path.find('/');
            const std::string rootName = ref.path.substr(0, slash);
            for (GameObject* root : *ctx.sceneRoots)
                if (root->name == rootName) {
                    target = root;
                    break;
                }
            if (target && slash != std::string::npos) {
                Transform* found = target->transform().Find(ref.path.substr(slash + 1));
                target = found ? found->gameObject() : nullptr;
            }
        } else if (ctx.root) {
            // Within a single tree, paths start below the root, so the root itself is written as
            // "" or ".".
            if (ref.path.empty() || ref.path == ".") {
                target = ctx.root;
            } else {
                Transform* found = ctx.root->transform().Find(ref.path);
                target = found ? found->gameObject() : nullptr;
            }
        }
        if (!target) {
            ctx.error = ref.where + ": no object at path \"" + ref.path + "\"";
            return;
        }
        if (!ref.assign(target)) {
            ctx.error = ref.where + ": object \"" + ref.path + "\" lacks the referenced component";
            return;
        }
    }
    ctx.refs.clear();
}

// Only the members present are set, so a patch that gives just "position" leaves rotation and
// scale as they were. The field names pushed here tell an error message where it happened, and
// each push needs its pop.
void ReadTransform(const Json& json, Transform& transform, ReadContext& ctx) {
    if (!json.is_object()) return ctx.Fail("transform: expected an object");
    ctx.fields.emplace_back("transform");
    for (auto it = json.begin(); it != json.end() && !ctx.failed(); ++it) {
        ctx.fields.push_back(it.key());
        if (it.key() == "position") {
            glm::vec3 p(0.0f);
            ReadValue(it.value(), p, ctx);
            transform.SetLocalPosition(p);
        } else if (it.key() == "rotation") {
            glm::quat q(1, 0, 0, 0);
            ReadValue(it.value(), q, ctx);
            transform.SetLocalRotation(q);
        } else if (it.key() == "scale") {
            glm::vec3 s(1.0f);
            float uniform = 1.0f;
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (it.value().is_number()) {
                ReadValue(it.value(), uniform, ctx);
                s = glm::vec3(uniform);
            } else {
                ReadValue(it.value(), s, ctx);
            }
            transform.SetLocalScale(s);
        } else {
            ctx.Fail("unknown field");
        }
        ctx.fields.pop_back();
    }
    ctx.fields.pop_back();
}

// With patchExisting, an entry changes a component the object already has and adds one only when
// none of that type is left to patch. Without it, every entry adds a component.
void ReadComponents(const Json& list, GameObject& object, ReadContext& ctx, bool patchExisting) {
    if (!list.is_array()) return ctx.Fail("components: expected an array");
    // Components already taken by an entry of this list. With two components of one type on the
    // object, the first entry of that type patches the first, the second entry the second, and a
    // third entry adds a new one.
    std::vector<Component*> patched;
    for (size_t i = 0; i < list.size() && !ctx.failed(); ++i) {
        const Json& entry = list[i];
        ctx.fields.push_back("components[" + std::to_string(i) + "]");
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.Fail("expected an object with a \"type\"");
            break;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = FindComponentType(typeName);
        if (!type || !type->reflection) {
            ctx.Fail("unknown component type \"" + typeName + "\"");
            break;
        }
        Component* component = nullptr;
        if (patchExisting)
            for (const auto& existing : object.components())
                if (&existing->type() == type &&
                    std::find(patched.begin(), patched.end(), existing.get()) == patched.end()) {
                    component = existing.get();
                    break;
                }
        if (!component) component = object.AddComponent(*type);
        patched.push_back(component);
        ctx.fields.back() += "(" + typeName + ")";
        static_cast<const ComponentReflection*>(type->reflection)->read(*component, entry, ctx);
        // The reflected read accepts "enabled" as a known member but doesn't apply it, so it is
        // handled here, once the fields are in place.
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!enabled->is_boolean())
                ctx.Fail("enabled: expected true or false");
            else
                component->SetEnabled(enabled->get<bool>());
        }
        ctx.fields.pop_back();
    }
}

// Declared early because ApplyNode and BuildNode call each other for nested children.
GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& ctx);

// Applies the members of a node that may also patch an existing object: name, active, layer, transform,
// components, children.
// An override entry also carries the "path" of the object it patches.
void ApplyNode(const Json& node, GameObject& object, ReadContext& ctx, bool patchComponents,
               bool isOverride = false) {
    static const char* const kKnown[] = {"name",       "active",   "layer",    "transform",
                                         "components", "children", "template", "overrides"};
    // Unknown members are an error rather than ignored, so a misspelt key is reported. "template"
    // and "overrides" are accepted here but acted on in BuildNested.
    for (auto it = node.begin(); it != node.end() && !ctx.failed(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        known = known || (isOverride && it.key() == "path");
        if (!known) {
            ctx.fields.push_back(it.key());
            ctx.Fail("unknown field");
            ctx.fields.pop_back();
        }
    }
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) return ctx.Fail("name: expected a string");
        object.name = it->get<std::string>();
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // A name from the game's layer names, or a number (read wide: 4294967297 as an int would be 1).
        ctx.fields.emplace_back("layer");
        reflect_detail::ReadLayer(*it, object.layer, ctx);
        ctx.fields.pop_back();
        if (ctx.failed()) return;
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) return ctx.Fail("active: expected true or false");
        object.SetActive(it->get<bool>());
    }
    if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, object.transform(), ctx);
    if (ctx.failed()) return;
    if (auto it = node.find("components"); it != node.end())
        ReadComponents(*it, object, ctx, patchComponents);
    if (ctx.failed()) return;
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) return ctx.Fail("children: expected an array");
        // Depth counts levels of children, and BuildNode checks it against kMaxObjectDepth.
        ++ctx.depth;
        for (size_t i = 0; i < it->size() && !ctx.failed(); ++i) {
            // Children are always created, even when this node patches an existing object;
            // changing a child that is already there takes an "overrides" entry.
            BuildNode((*it)[i], &object.transform(), ctx);
            // Building a child leaves ctx.object pointing into the child's subtree, so it is set
            // back to this object.
            ctx.object = &object;
        }
        --ctx.depth;
    }
}

// Builds the referenced template in a context of its own, resolves its references, then applies
// this node's members and finally its overrides. Later steps win over earlier ones. After a
// failure the partly built object is still returned, so that the caller can destroy it.
GameObject* BuildNested(const Json& node, Transform* parent, ReadContext& outer) {
    const Json& ref = node["template"];
    if (!ref.is_string()) {
        outer.Fail("template: expected a content path");
        return nullptr;
    }
    std::string error;
    Asset<Template> nested = LoadTemplateAsset(ref.get<std::string>(), error);
    if (!nested) {
        outer.Fail("template: " + error);
        return nullptr;
    }
    // The chain holds the files being expanded around this one. If A nests B and B nests A, the
    // chain is [A] while B is read, and the second A is refused. Using one template twice side by
    // side is fine, since siblings aren't on the chain.
    const auto& chain = outer.templateChain;
    if (nested->file == outer.file || std::find(chain.begin(), chain.end(), nested->file) != chain.end()) {
        outer.Fail("template: \"" + ref.get<std::string>() + "\" contains itself");
        return nullptr;
    }
    // The nested tree resolves its own references among itself.
    ReadContext inner;
    inner.file = nested->file;
    // Depth carries on from the outer tree, so the limit covers the whole result and not each file
    // separately.
    inner.depth = outer.depth;
    inner.templateChain = outer.templateChain;
    inner.templateChain.push_back(outer.file);
    GameObject* object = BuildNode(nested->root, parent, inner);
    if (object && !inner.failed()) {
        // Resolved before the outer node is applied, so the template's paths are matched against
        // its own names, not against names changed by the patches below.
        inner.root = object;
        ResolveRefs(inner);
    }
    if (inner.failed()) {
        outer.error = inner.error;
        return object;
    }
    outer.object = object;
    // References read from here on belong to the outer context, and their paths are resolved from
    // the outer root or the scene's roots.
    ApplyNode(node, *object, outer, true);
    if (auto it = node.find("overrides"); it != node.end() && !outer.failed()) {
        if (!it->is_array()) {
            outer.Fail("overrides: expected an array");
            return object;
        }
        for (const Json& patch : *it) {
            if (!patch.is_object() || !patch.contains("path") || !patch["path"].is_string()) {
                outer.Fail("overrides: each entry needs a \"path\"");
                break;
            }
            // Looked up entry by entry, after the node's own members: a path sees children added
            // above and names changed by earlier overrides.
            Transform* target = object->transform().Find(patch["path"].get<std::string>());
            if (!target) {
                outer.Fail("overrides: no object at \"" + patch["path"].get<std::string>() + "\"");
                break;
            }
            outer.object = target->gameObject();
            ApplyNode(patch, *target->gameObject(), outer, true, true);
            if (outer.failed()) break;
        }
    }
    return object;
}

// Returns null only when no object was made. An object whose members failed to read is returned
// with the error set in ctx, so callers must check both.
GameObject* BuildNode(const Json& node, Transform* parent, ReadContext& ctx) {
    if (!node.is_object()) {
        ctx.Fail("an object node must be a JSON object");
        return nullptr;
    }
    if (ctx.depth >= kMaxObjectDepth) {
        ctx.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    if (node.contains("template")) return BuildNested(node, parent, ctx);
    std::string name = "GameObject";
    // A name of the wrong type is passed over here and reported by ApplyNode.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    GameObject* object = GameObject::Create(name, parent);
    ctx.object = object;
    ApplyNode(node, *object, ctx, false);
    return object;
}

} // namespace

namespace {
// Builds a tree in one batch; the root takes `pose` (if any) before anything wakes up, so Awake and
// OnEnable see the final placement.
GameObject* Build(const Json& description, const std::string& file, Transform* parent,
                  const std::pair<glm::vec3, glm::quat>* pose, std::string* errorOut) {
    World& world = World::Get();
    world.BeginBatch();
    ReadContext ctx;
    ctx.file = file;
    GameObject* root = BuildNode(description, parent, ctx);
    if (root && !ctx.failed()) {
        // The pose replaces the position and rotation that the description gave the root.
        if (pose) root->transform().SetPositionAndRotation(pose->first, pose->second);
        ctx.root = root;
        ResolveRefs(ctx);
    }
    // The batch is closed on failure too, before the tree is destroyed, so that each BeginBatch
    // has its EndBatch.
    world.EndBatch();
    if (ctx.failed() || !root) {
        if (root) GameObject::Destroy(root);
        Debug::LogError(ctx.error);
        if (errorOut) *errorOut = ctx.error;
        return nullptr;
    }
    world.SyncTree(*root);
    return root;
}
} // namespace

GameObject* InstantiateJson(const Json& description, const std::string& file, Transform* parent,
                            std::string* errorOut) {
    return Build(description, file, parent, nullptr, errorOut);
}

// Builds all roots in one context, so an object may refer to another root, even a later one.
// `roots` should arrive empty: its entries take part in the reference lookup, and on failure all
// of them are destroyed and the list cleared.
bool InstantiateSceneRoots(const Json& objects, const std::string& file, std::vector<GameObject*>& roots,
                           std::string& error) {
    World& world = World::Get();
    world.BeginBatch();
    ReadContext ctx;
    ctx.file = file;
    for (size_t i = 0; i < objects.size() && !ctx.failed(); ++i)
        if (GameObject* root = BuildNode(objects[i], nullptr, ctx)) roots.push_back(root);
    if (!ctx.failed()) {
        ctx.sceneRoots = &roots;
        ResolveRefs(ctx);
    }
    world.EndBatch();
    if (ctx.failed()) {
        for (GameObject* root : roots) GameObject::Destroy(root);
        roots.clear();
        error = ctx.error;
        Debug::LogError(error);
        return false;
    }
    for (GameObject* root : roots) world.SyncTree(*root);
    return true;
}

GameObject* Instantiate(const Template& description, Transform* parent) {
    return InstantiateJson(description.root, description.file, parent);
}

// Errors are only logged here; the caller sees a null result.
GameObject* Instantiate(const Template& description, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    const std::pair<glm::vec3, glm::quat> pose{position, rotation};
    return Build(description.root, description.file, parent, &pose, nullptr);
}

namespace {
// Writes the same member names that ApplyNode and ReadTransform read, so the output can be built
// again. A member added on one side needs its match on the other.
void DescribeNode(const GameObject& object, JsonWriter& w) {
    w.BeginObject();
    w.Key("name").Value(std::string_view(object.name));
    w.Key("active").Value(object.activeSelf());
    w.Key("layer").Value(object.layer);
    const Transform& t = object.transform();
    w.Key("transform").BeginObject();
    w.Key("position");
    WriteValue(w, t.localPosition());
    w.Key("rotation");
    WriteValue(w, t.localRotation());
    w.Key("scale");
    WriteValue(w, t.localScale());
    w.EndObject();
    w.Key("components").BeginArray();
    for (const auto& component : object.components()) {
        const auto* reflection = static_cast<const ComponentReflection*>(component->type().reflection);
        // A type without reflection would be refused as unknown when read back, so it is left out.
        if (!reflection) continue;
        w.BeginObject();
        w.Key("type").Value(std::string_view(component->type().name));
        w.Key("enabled").Value(component->enabled());
        reflection->write(*component, w);
        w.EndObject();
    }
    w.EndArray();
    w.Key("children").BeginArray();
    for (const Transform* child : t.children())
        if (!child->gameObject()->destroyed()) DescribeNode(*child->gameObject(), w);
    w.EndArray();
    w.EndObject();
}
} // namespace

// Copies by writing the original to JSON and building a new tree from it, so the copy carries only
// what DescribeNode and the components' write hooks put out. Children already destroyed are not
// copied.
GameObject* InstantiateCopy(GameObject& original, Transform* parent) {
    JsonWriter w;
    // Set for the whole description and cleared straight after, so that other writes don't see
    // this original as their base.
    reflect_detail::refBase = &original;
    DescribeNode(original, w);
    reflect_detail::refBase = nullptr;
    const std::string source = "copy of " + original.Path();
    Json description;
    std::string error;
    if (!ParseJson(w.str(), source, description, error)) {
        Debug::LogError(error);
        return nullptr;
    }
    return InstantiateJson(description, source, parent);
}

} // namespace engine
