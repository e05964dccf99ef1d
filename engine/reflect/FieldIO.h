/*
 * Turns JSON into typed fields and back by picking, at compile time, one branch for the field's
 * type. ReadValue and WriteValue are the two dispatchers; for a reflected type they recurse
 * through JsonFieldReader and JsonFieldWriter, which its Reflect method calls for the fields it
 * lists. One ReadContext travels through a whole read, carrying the current field path, the first
 * error, which stops further fields, and the references still to be resolved. Marked fields go
 * through AnnotatedFieldIO.h, included last because its functions use the ones declared here.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/FieldAttributes.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Template.h"
#include "engine/reflect/Types.h"
#include "engine/text/Enum.h"
#include "engine/text/FloatToInt.h"
#include "engine/text/JsonWriter.h"

// Reading and writing reflected fields. A type lists its fields once:
//     template <class V> void Reflect(V& v) { v("hp", hp); v("abilities", abilities); }
// and the same list serves the template loader, the state dump and the JSON text of saves.
namespace engine {

namespace reflect_detail {
// These traits recognise a template whatever its arguments, which std::is_same cannot do. They
// match the bare type: a const or reference-qualified vector is not recognised.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {};
template <class T>
struct IsPrefab : std::false_type {};
template <class T>
struct IsPrefab<Prefab<T>> : std::true_type {};
template <class T>
struct IsIdTable : std::false_type {};
template <class T>
struct IsIdTable<IdTable<T>> : std::true_type {};

// Stands in for a real visitor when a type is tested for a Reflect method. It has no overload
// taking a mark, so Annotated falls back to its plain call here.
struct ProbeVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};
// Asks only whether t.Reflect(v) compiles; nothing is run. A Reflect method must therefore accept
// any visitor type and be callable on a non-const object.
template <class T>
concept Reflectable = requires(T& t, ProbeVisitor& v) {
    t.Reflect(v);
};
// Holds when an EngineEnumMemberList overload can be found for the enumeration. The null pointer
// only carries the type, so that argument-dependent lookup searches the enumeration's own
// namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EngineEnumMemberList(static_cast<E*>(nullptr));
};
} // namespace reflect_detail

// Where a read is, for messages: "file: object path: field: problem".
class ReadContext {
public:
    std::string file;
    // The object being read; its path is worked out only when a message needs it.
    const GameObject* object = nullptr;
    // A stack from the outermost field inwards. Each push must be matched by a pop, or the fields
    // read next would be reported under the wrong path.
    std::vector<std::string> fields;
    // Empty means that nothing has failed. Fail always stores some text, so this one string serves
    // as both flag and message.
    std::string error;
    // Reference fields are resolved once the whole tree exists.
    struct PendingRef {
        std::string path;
        std::string where;
        std::function<bool(GameObject*)> assign; // false when the object lacks the component
    };
    std::vector<PendingRef> refs;
    // Reference paths start at this object ("." is the object itself)...
    GameObject* root = nullptr;
    // ...or, in a scene, with the name of one of these roots.
    const std::vector<GameObject*>* sceneRoots = nullptr;
    // Levels of objects above the one being built, and the template files being built, outermost first.
    int depth = 0;
    std::vector<std::string> templateChain;
    // Saved records skip members they do not know (written by another version) instead of failing.
    bool ignoreUnknownMembers = false;

    bool failed() const { return !error.empty(); }
    std::string Where() const {
        std::string where = file;
        if (object) where += ": " + object->Path();
        std::string fieldPath;
        // Names are joined with a dot and indices without one: "units", "[2]" and "hp" give
        // units[2].hp.
        for (const auto& f : fields) fieldPath += (fieldPath.empty() || f.front() == '[' ? "" : ".") + f;
        if (!fieldPath.empty()) where += ": " + fieldPath;
        return where;
    }
    void Fail(const std::string& problem) {
        // The first problem wins, since later ones may only follow from it. The path must be built
        // here, while `fields` still leads to the failing value.
        if (error.empty()) error = Where() + ": " + problem;
    }
};

template <class T>
void ReadValue(const Json& json, T& out, ReadContext& ctx);
// A field read or written with its mark (AnnotatedFieldIO.h).
template <class T, class A>
void ReadAnnotatedValue(const Json& json, T& out, const A& attribute, ReadContext& ctx);

// Reads the members of a JSON object into a reflected type; unknown members are errors.
class JsonFieldReader {
public:
    JsonFieldReader(const Json& object, ReadContext& context) : json(object), ctx(context) {}
    template <class F>
    void operator()(const char* name, F& field) {
        visited.push_back(name);
        if (ctx.failed()) return;
        auto it = json.find(name);
        // A missing member is no error: the field keeps the value it had, which is how defaults
        // survive.
        if (it == json.end()) return;
        ctx.fields.emplace_back(name);
        ReadValue(*it, field, ctx);
        ctx.fields.pop_back();
    }
    // Annotated picks this overload for a marked field. It differs only in handing the mark on, so
    // that a layer can be given by name or an array by named elements.
    template <class F, class A>
    void operator()(const char* name, F& field, const A& attribute) {
        visited.push_back(name);
        if (ctx.failed()) return;
        auto it = json.find(name);
        if (it == json.end()) return;
        ctx.fields.emplace_back(name);
        ReadAnnotatedValue(*it, field, attribute, ctx);
        ctx.fields.pop_back();
    }
    // Reports a member that no field took (`skip` lists members handled elsewhere).
    void CheckUnknown(std::initializer_list<const char*> skip = {});

private:
    // Both references are borrowed, so the JSON object and the context must outlive the reader.
    const Json& json;
    ReadContext& ctx;
    // Holds the pointers, not copies of the names, so they must stay valid until CheckUnknown has
    // run, as string literals do.
    std::vector<const char*> visited;
};

template <class T>
void ReadRecord(const Json& json, T& out, ReadContext& ctx) {
    // Checked before the fields, because the reader looks its members up by name.
    if (!json.is_object()) return ctx.Fail("expected an object");
    JsonFieldReader reader(json, ctx);
    out.Reflect(reader);
    // The flag sits in the shared context, so it covers nested records too. The check has to
    // follow Reflect, which fills the list of names it compares with.
    if (!ctx.ignoreUnknownMembers) reader.CheckUnknown();
}

// Only queues the reference in ctx.refs; `assign` is called later, not during this call.
void ResolveRefPath(const std::string& path, ReadContext& ctx, std::function<bool(GameObject*)> assign);
// The path a reference is written with: relative to the tree being copied, else from its root.
std::string RefPathForWriting(const GameObject* target);
Asset<Template> LoadTemplateAsset(const std::string& path, std::string& error);

// Failures are reported through ctx, not by a return value. A failed read can leave a container or
// vector partly filled, so a caller that must keep the old value reads into a temporary first, as
// FromJsonText does.
template <class T>
void ReadValue(const Json& json, T& out, ReadContext& ctx) {
    using namespace reflect_detail;
    // Must come before the integral branch: std::is_integral_v<bool> is true, and a number would
    // then be accepted for a flag.
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return ctx.Fail("expected true or false");
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            // Read as unsigned: 18446744073709551615 read as long long would be -1.
            const unsigned long long v = json.get<unsigned long long>();
            // Compared as unsigned, where no value can turn negative: for an int, 2147483647
            // passes and 2147483648 is refused.
            if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                return ctx.Fail("integer out of range");
            out = static_cast<T>(v);
        } else if (json.is_number_integer()) {
            const long long v = json.get<long long>();
            // std::in_range compares by value, so -1 is refused for an unsigned field instead of
            // wrapping to its largest number.
            if (!std::in_range<T>(v)) return ctx.Fail("integer out of range");
            out = static_cast<T>(v);
        } else if (json.is_number_float()) {
            // 3.0 is accepted as 3; 2.5, 1e20 and 4294967296.0 in an int field are refused.
            if (!TryFloatToInt(json.get<double>(), out))
                return ctx.Fail(std::trunc(json.get<double>()) == json.get<double>() ? "integer out of range"
                                                                                     : "expected an integer");
        } else {
            return ctx.Fail("expected an integer");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return ctx.Fail("expected a number");
        if constexpr (std::is_same_v<T, float>) {
            // A float ends near 3.4e38, so a number such as 1e39 fits a double field but not this
            // one.
            if (!JsonToFloat(json, out)) return ctx.Fail("number out of range for a float");
        } else {
            out = static_cast<T>(json.get<double>());
        }
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        // Filled first and copied to `out` only after the member check, so a refused value leaves
        // the field unchanged.
        T value{};
        if (json.is_number_unsigned()) {
            // Tested before the cast: 300 cast to an enumeration stored in a uint8_t would become
            // 44, which might pass as a member.
            if (!std::in_range<Underlying>(json.get<unsigned long long>()))
                return ctx.Fail("integer out of range");
            value = static_cast<T>(json.get<unsigned long long>());
        } else if (json.is_number_integer()) {
            if (!std::in_range<Underlying>(json.get<long long>())) return ctx.Fail("integer out of range");
            value = static_cast<T>(json.get<long long>());
        } else if (json.is_string()) {
            // A name is accepted only where the enumeration has a member list to look it up in;
            // others must be given as numbers.
            if constexpr (NamedEnum<T>) {
                if (!TryParseEnum(json.get<std::string>(), value))
                    return ctx.Fail("unknown value \"" + json.get<std::string>() + "\"");
            } else {
                return ctx.Fail("expected an integer");
            }
        } else {
            return ctx.Fail("expected an enumeration value");
        }
        // A single-valued enumeration given as a number must name one of its members (99 is no UnitType).
        if constexpr (NamedEnum<T> && !EnumFlagSet<T>) {
            // Flag sets skip this test because a combination need not be a member itself: flags 1
            // and 2 together make 3.
            if (!IsEnumMember(value)) {
                std::string members;
                for (const std::string& name : EnumNames<T>())
                    members += (members.empty() ? "" : ", ") + name;
                return ctx.Fail(EnumToString(value) + " is not one of " + members);
            }
        }
        out = value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            out.clear();
        } else if (json.is_string()) {
            out = json.get<std::string>();
        } else {
            return ctx.Fail("expected a string");
        }
    } else if constexpr (std::is_same_v<T, NullableString>) {
        // Here null stays distinct from an empty text, unlike in the plain string branch, and
        // WriteValue writes it back as null.
        if (json.is_null()) {
            out.reset();
        } else if (json.is_string()) {
            out = json.get<std::string>();
        } else {
            return ctx.Fail("expected a string or null");
        }
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        constexpr int n = T::length();
        if (!json.is_array() || static_cast<int>(json.size()) != n)
            return ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
        for (int i = 0; i < n; ++i) {
            if (!json[static_cast<size_t>(i)].is_number()) return ctx.Fail("expected numbers");
            float component = 0.0f;
            // Reading through the float branch applies its range check to each component.
            // Components are stored one by one, so those before a bad one have already changed.
            ReadValue(json[static_cast<size_t>(i)], component, ctx);
            if (ctx.failed()) return;
            out[i] = component;
        }
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        if (json.is_array() && json.size() == 3) {
            glm::vec3 euler;
            ReadValue(json, euler, ctx);
            out = EulerToQuat(euler);
        } else if (json.is_array() && json.size() == 4) {
            glm::vec4 q;
            ReadValue(json, q, ctx);
            // After a bad component q is only partly filled, so its length would mean nothing.
            if (ctx.failed()) return;
            // Normalising [0,0,0,0] would give NaN everywhere the rotation is used.
            if (!(glm::dot(q, q) > 0.0f) || !std::isfinite(glm::dot(q, q)))
                return ctx.Fail("a quaternion needs a finite, non-zero length");
            // The JSON lists w last, while the glm constructor takes it first. Any usable length
            // is accepted: [0,0,0,2] becomes the identity rotation. Components near 1e20 are
            // refused above, because their squares overflow a float.
            out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
        } else {
            return ctx.Fail("expected Euler angles [x,y,z] or a quaternion [x,y,z,w]");
        }
    } else if constexpr (IsVector<T>::value) {
        if (json.is_null()) {
            out.clear();
            return;
        }
        if (!json.is_array()) return ctx.Fail("expected an array");
        // Clearing before resizing gives every element a fresh default. With resize alone, old
        // elements would survive, and a member missing from the JSON would keep its former value.
        out.clear();
        // Sized once, before any element is read: a Ref element queues a callback holding its own
        // address, which growing the vector later would invalidate.
        out.resize(json.size());
        for (size_t i = 0; i < json.size() && !ctx.failed(); ++i) {
            // Built by appending: g++ 12 warns falsely (-Wrestrict) on "[" + std::to_string(i).
            std::string field(1, '[');
            field += std::to_string(i);
            field += ']';
            ctx.fields.push_back(std::move(field));
            ReadValue(json[i], out[i], ctx);
            ctx.fields.pop_back();
        }
    } else if constexpr (IsIdTable<T>::value) {
        using Value = std::remove_cvref_t<decltype(*out.Find(""))>;
        // The table is replaced, not merged: an id that the JSON does not name is gone after the
        // read.
        out.clear();
        if (json.is_null()) return;
        if (!json.is_object()) return ctx.Fail("expected an object keyed by id");
        for (auto it = json.begin(); it != json.end() && !ctx.failed(); ++it) {
            ctx.fields.push_back(it.key());
            Value value{};
            ReadValue(it.value(), value, ctx);
            out.Set(it.key(), std::move(value));
            ctx.fields.pop_back();
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(out.get())>;
        // Emptied first, so the reference is null, not stale, until the queue is resolved.
        out.Reset();
        if (json.is_null()) return;
        std::string path;
        // Takes both the bare path, which is the form WriteValue produces, and the {"ref": ...}
        // object.
        if (json.is_string()) {
            path = json.get<std::string>();
        } else if (json.is_object() && json.contains("ref") && json["ref"].is_string()) {
            path = json["ref"].get<std::string>();
        } else {
            return ctx.Fail("expected {\"ref\": \"path/in/tree\"} or null");
        }
        // Runs after this function has returned and holds the field by reference, so the field
        // must stay at its address until the references are resolved. For a Transform or a
        // component the object is dereferenced and must not be null. Only the component lookup can
        // come back empty, and the false result reports that.
        ResolveRefPath(path, ctx, [&out](GameObject* object) {
            if constexpr (std::is_same_v<Target, GameObject>) {
                out.Reset(object);
                return true;
            } else if constexpr (std::is_same_v<Target, Transform>) {
                out.Reset(&object->transform());
                return true;
            } else {
                Target* component = object->GetComponent<Target>();
                out.Reset(component);
                return component != nullptr;
            }
        });
    } else if constexpr (IsAsset<T>::value || IsPrefab<T>::value) {
        // Null is a valid "no asset" and gives an empty handle; a path that cannot be loaded is an
        // error.
        if (json.is_null()) {
            out = T{};
            return;
        }
        std::string path;
        if (json.is_string()) {
            path = json.get<std::string>();
        } else if (json.is_object() && json.contains("asset") && json["asset"].is_string()) {
            path = json["asset"].get<std::string>();
        } else {
            return ctx.Fail("expected {\"asset\": \"content/path\"} or null");
        }
        std::string error;
        if constexpr (IsPrefab<T>::value) {
            // A prefab handle wraps an asset of type Template whatever its own type argument is,
            // so it is loaded by a function of its own.
            out = T(LoadTemplateAsset(path, error));
        } else {
            using Target = std::remove_pointer_t<decltype(out.get())>;
            // A failed load is logged by Assets as well as returned here, where the context adds
            // the file and field.
            out = Assets::Load<Target>(path, &error);
        }
        if (!out) return ctx.Fail("cannot load asset \"" + path + "\": " + error);
    } else if constexpr (Reflectable<T>) {
        // Comes last, so a type with a branch of its own above keeps that format even if it also
        // has a Reflect method.
        ReadRecord(json, out, ctx);
    } else {
        // The condition depends on T, so it fails only when a type reaches this branch; a plain
        // false could be rejected before the template is ever used.
        static_assert(sizeof(T) == 0, "field type not supported by reflection");
    }
}

// Reads a whole record from a JSON text; false (with a message in `error`) on bad input.
template <class T>
bool FromJsonText(const std::string& text, T& out, const std::string& source, std::string& error) {
    Json json;
    if (!ParseJson(text, source, json, error)) return false;
    ReadContext ctx;
    ctx.file = source;
    // A fresh value keeps `out` untouched on failure, and gives members missing from the text
    // their defaults rather than what `out` held before.
    T value{};
    ReadValue(json, value, ctx);
    // Suits records without Ref fields: the queue in ctx.refs ends with this function, so such a
    // field would stay null.
    if (ctx.failed()) {
        error = ctx.error;
        return false;
    }
    out = std::move(value);
    return true;
}

// ---- Writing: the game's JSON text convention (saves, clipboard) ----

template <class T>
void WriteValue(JsonWriter& w, const T& value);
template <class T, class A>
void WriteAnnotatedValue(JsonWriter& w, const T& value, const A& attribute);

// The writing twin of JsonFieldReader. Fields come out in the order Reflect lists them, and the
// caller must already have opened a JSON object on the writer.
class JsonFieldWriter {
public:
    explicit JsonFieldWriter(JsonWriter& writer) : w(writer) {}
    template <class F>
    void operator()(const char* name, F& field) {
        w.Key(name);
        WriteValue(w, field);
    }
    template <class F, class A>
    void operator()(const char* name, F& field, const A& attribute) {
        w.Key(name);
        WriteAnnotatedValue(w, field, attribute);
    }

private:
    JsonWriter& w;
};

template <class T>
void WriteValue(JsonWriter& w, const T& value) {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, bool>) {
        w.Value(value);
    } else if constexpr (std::is_integral_v<T>) {
        w.Value(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Value(value);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Written as a number, which ReadValue takes back through its integer cases, so renaming a
        // member does not change the text.
        w.Value(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.Value(std::string_view(value));
    } else if constexpr (std::is_same_v<T, NullableString>) {
        if (value)
            w.Value(std::string_view(*value));
        else
            w.Null();
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        w.BeginArray();
        for (int i = 0; i < T::length(); ++i) w.Value(value[i]);
        w.EndArray();
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // The four-element form that ReadValue accepts, with w last; Euler angles are read but
        // never written.
        w.BeginArray().Value(value.x).Value(value.y).Value(value.z).Value(value.w).EndArray();
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& item : value) WriteValue(w, item);
        w.EndArray();
    } else if constexpr (IsIdTable<T>::value) {
        w.BeginObject();
        for (const auto& [id, item] : value) {
            w.Key(id);
            WriteValue(w, item);
        }
        w.EndObject();
    } else if constexpr (IsRef<T>::value) {
        // A component is written as the path of its object. Reading finds it again on that object
        // by the field's type, so the text does not name the component.
        if (auto* target = value.get()) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(value.get())>, GameObject>)
                w.Value(std::string_view(RefPathForWriting(target)));
            else
                w.Value(std::string_view(RefPathForWriting(target->gameObject())));
        } else {
            w.Null();
        }
    } else if constexpr (IsAsset<T>::value || IsPrefab<T>::value) {
        // Only the content path is written, never the asset's content. The handle itself is
        // tested, so an Asset that has a path but no object becomes null.
        if (value)
            w.Value(std::string_view(value.path()));
        else
            w.Null();
    } else if constexpr (Reflectable<T>) {
        w.BeginObject();
        JsonFieldWriter fields(w);
        // Reflect is a single non-const list serving both directions. Casting const away holds
        // only as long as JsonFieldWriter, and any Reflect method it calls, leaves the fields
        // unchanged.
        const_cast<T&>(value).Reflect(fields);
        w.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by reflection");
    }
}

// Compact JSON text of a value, fields in declaration order, enums as integers, floats with a point.
template <class T>
std::string ToJsonText(const T& value) {
    JsonWriter w;
    WriteValue(w, value);
    return w.Take();
}

} // namespace engine

#include "engine/reflect/AnnotatedFieldIO.h"
