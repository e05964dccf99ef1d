#pragma once
#include <string>
#include <vector>

#include "engine/reflect/FieldAttributes.h"

// An editor mark that hides or greys a field depending on other fields. The game carries it on no field;
// at run time it only holds what it was given.
class ConditionalHideAttribute : public engine::FieldAttribute {
public:
    std::string ConditionalSourceField = "";
    std::string ConditionalSourceField2 = "";
    std::vector<std::string> ConditionalSourceFields = {};
    std::vector<bool> ConditionalSourceFieldInverseBools = {};
    bool HideInInspector = false;
    bool Inverse = false;
    bool UseOrLogic = false;
    bool InverseCondition1 = false;
    bool InverseCondition2 = false;

    explicit ConditionalHideAttribute(std::string conditionalSourceField);
    ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector);
    ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector, bool inverse);
    // A string literal converts to bool by a standard conversion, which would beat the std::string
    // constructors above; these take the literals so a field name never reads as a flag.
    explicit ConditionalHideAttribute(const char* conditionalSourceField);
    ConditionalHideAttribute(const char* conditionalSourceField, bool hideInInspector);
    ConditionalHideAttribute(const char* conditionalSourceField, bool hideInInspector, bool inverse);
    explicit ConditionalHideAttribute(bool hideInInspector);
    ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields,
                             std::vector<bool> conditionalSourceFieldInverseBools, bool hideInInspector,
                             bool inverse);
    ConditionalHideAttribute(std::vector<std::string> conditionalSourceFields, bool hideInInspector,
                             bool inverse);
};
