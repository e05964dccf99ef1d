#pragma once
#include <type_traits>

#include "engine/reflect/FieldAttributes.h"
#include "engine/text/Enum.h"

// Marks an array field indexed by an enumeration: element i belongs to the member of value i, and
// `names` (inherited) holds the member names in value order. Templates and scenes may then write the
// field as an object keyed by the names ({"Passive": 0, "Aggressive": 3, ...}); dumps show the names.
//     static const EnumNamedArrayAttribute byUnitType(engine::EnumType<UnitType>);
class EnumNamedArrayAttribute : public engine::NamedArrayAttribute {
public:
    template <class E>
    explicit EnumNamedArrayAttribute(std::type_identity<E>) {
        static_assert(std::is_enum_v<E>, "EnumNamedArrayAttribute is built from an enumeration type");
        names = engine::EnumNames<E>();
    }
};
