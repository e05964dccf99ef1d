#pragma once
// Included at the end of FieldIO.h: reading and writing fields that carry a mark (FieldAttributes.h).
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldAttributes.h"
#include "engine/reflect/LayerNames.h"

namespace engine {

namespace reflect_detail {

inline std::string JoinNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// {"Passive": 1, "Worker": 2}: each member sets the element of that name (letter case ignored); elements
// not named keep their value. The array is grown to one element per name.
template <class T>
void ReadNamedArray(const Json& json, std::vector<T>& out, const NamedArrayAttribute& attribute,
                    ReadContext& ctx) {
    const std::vector<std::string>& names = attribute.names;
    std::vector<T> values = out;
    if (values.size() < names.size()) values.resize(names.size());
    std::vector<bool> given(names.size(), false);
    for (auto it = json.begin(); it != json.end() && !ctx.failed(); ++it) {
        size_t index = names.size();
        for (size_t i = 0; i < names.size(); ++i)
            if (enum_detail::EqualsIgnoreCase(it.key(), names[i])) index = i;
        ctx.fields.push_back(it.key());
        if (index == names.size()) {
            ctx.Fail("not one of " + JoinNames(names));
        } else if (given[index]) {
            ctx.Fail("given twice");
        } else {
            given[index] = true;
            ReadValue(it.value(), values[index], ctx);
        }
        ctx.fields.pop_back();
    }
    if (!ctx.failed()) out = std::move(values);
}

template <class T>
void ReadLayer(const Json& json, T& out, ReadContext& ctx) {
    if (json.is_string()) {
        const int layer = LayerFromName(json.get<std::string>());
        if (layer < 0)
            return ctx.Fail("unknown layer \"" + json.get<std::string>() + "\" (layers: " + LayerNameList() +
                            ")");
        out = static_cast<T>(layer);
        return;
    }
    if (!json.is_number_integer() || json.get<long long>() < 0 || json.get<long long>() >= kLayerCount)
        return ctx.Fail("expected a layer name or a number 0..31");
    out = static_cast<T>(json.get<long long>());
}

} // namespace reflect_detail

template <class T, class A>
void ReadAnnotatedValue(const Json& json, T& out, const A& attribute, ReadContext& ctx) {
    using namespace reflect_detail;
    if constexpr (std::is_base_of_v<NamedArrayAttribute, A> && IsVector<T>::value) {
        if (json.is_object()) return ReadNamedArray(json, out, attribute, ctx);
        ReadValue(json, out, ctx);
    } else if constexpr (std::is_base_of_v<LayerFieldAttribute, A> && std::is_integral_v<T>) {
        ReadLayer(json, out, ctx);
    } else {
        ReadValue(json, out, ctx);
    }
}

template <class T, class A>
void WriteAnnotatedValue(JsonWriter& w, const T& value, const A& attribute) {
    using namespace reflect_detail;
    if constexpr (std::is_base_of_v<NamedArrayAttribute, A> && IsVector<T>::value) {
        // Only an array of exactly one element per name can be written by names without losing any.
        const std::vector<std::string>& names = attribute.names;
        if (value.size() != names.size() || names.empty()) return WriteValue(w, value);
        w.BeginObject();
        for (size_t i = 0; i < names.size(); ++i) {
            w.Key(names[i]);
            WriteValue(w, value[i]);
        }
        w.EndObject();
    } else {
        WriteValue(w, value);
    }
}

} // namespace engine
