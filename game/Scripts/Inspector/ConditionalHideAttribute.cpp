/*
 * Stores the condition settings given for a field and evaluates nothing. The single-field
 * constructors delegate to the std::string one with three parameters, which fills the members; the
 * flag-only and list constructors fill them directly. No constructor sets ConditionalSourceField2,
 * UseOrLogic or the two InverseCondition flags, so these keep their defaults until assigned.
 */
#include "Scripts/Inspector/ConditionalHideAttribute.h"

#include <utility>

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField)
    : ConditionalHideAttribute(std::move(conditionalSourceField), false, false) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector)
    : ConditionalHideAttribute(std::move(conditionalSourceField), hideInInspector, false) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector,
                                                   bool inverse)
    : ConditionalSourceField(std::move(conditionalSourceField)), HideInInspector(hideInInspector),
      Inverse(inverse) {}

// A null pointer becomes an empty name, since building a std::string from null is undefined
// behaviour.
ConditionalHideAttribute::ConditionalHideAttribute(const char* conditionalSourceField)
    : ConditionalHideAttribute(std::string(conditionalSourceField ? conditionalSourceField : ""), false,
                               false) {}

// ("flag", true) arrives here and ends with ConditionalSourceField "flag", HideInInspector true
// and Inverse false.
ConditionalHideAttribute::ConditionalHideAttribute(const char* conditionalSourceField, bool hideInInspector)
    : ConditionalHideAttribute(std::string(conditionalSourceField ? conditionalSourceField : ""),
                               hideInInspector, false) {}

// The explicit std::string selects the std::string overload; passing the raw pointer on would make
// this constructor delegate to itself.
ConditionalHideAttribute::ConditionalHideAttribute(const char* conditionalSourceField, bool hideInInspector,
                                                   bool inverse)
    : ConditionalHideAttribute(std::string(conditionalSourceField ? conditionalSourceField : ""),
                               hideInInspector, inverse) {}

// Leaves the source field name and both lists empty.
ConditionalHideAttribute::ConditionalHideAttribute(bool hideInInspector) : HideInInspector(hideInInspector) {}

ConditionalHideAttribute::ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields,
                                                   std::vector<bool> conditionalSourceFieldInverseBools,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(conditionalSourceFields)),
      ConditionalSourceFieldInverseBools(std::move(conditionalSourceFieldInverseBools)),
      HideInInspector(hideInInspector), Inverse(inverse) {}

// Leaves ConditionalSourceFieldInverseBools empty, so a reader must not index it by the field
// list.
ConditionalHideAttribute::ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields,
                                                   bool hideInInspector, bool inverse)
    : ConditionalSourceFields(std::move(conditionalSourceFields)), HideInInspector(hideInInspector),
      Inverse(inverse) {}
