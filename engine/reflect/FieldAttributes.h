#pragma once
#include <string>
#include <type_traits>
#include <vector>

// Marks a reflected field may carry. A type lists a marked field in its Reflect visitor through Annotated:
//
//     static const EnumNamedArrayAttribute byUnitType(engine::EnumType<UnitType>);
//     engine::Annotated(v, "aiWeights", aiWeights, byUnitType);
//
// Visitors that understand marks (the template reader, the JSON writer behind dumps and live copies) take
// (name, field, mark); every other visitor sees the plain field.
namespace engine {

// Base of every field mark; a mark the reflection does not know is carried and ignored.
struct FieldAttribute {};

// An array field indexed by named members: element i belongs to names[i]. Templates may write it as an
// object keyed by the names (a plain array still reads), and writers show the names.
struct NamedArrayAttribute : FieldAttribute {
    std::vector<std::string> names;
};

// An integer field holding an object layer (0..31): templates may give the layer's name or its number.
struct LayerFieldAttribute : FieldAttribute {};

// Names an enumeration type as a value, for marks built from one: EnumNamedArrayAttribute(EnumType<E>).
template <class E>
inline constexpr std::type_identity<E> EnumType{};

template <class V, class F, class A>
void Annotated(V& visitor, const char* name, F& field, const A& attribute) {
    static_assert(std::is_base_of_v<FieldAttribute, A>, "a field mark derives from engine::FieldAttribute");
    if constexpr (requires { visitor(name, field, attribute); })
        visitor(name, field, attribute);
    else
        visitor(name, field);
}

} // namespace engine
