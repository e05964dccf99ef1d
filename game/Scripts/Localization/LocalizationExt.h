#pragma once
#include <string>

#include "engine/i18n/LocalizedString.h"
#include "engine/ui/LocalizedText.h"

// Points localized labels at entries of the game's one string table.
class LocalizationExt {
public:
    static inline std::string tableName = "LocalizationTable";

    // The binding shows entry `key` of the table in the selected locale (and follows locale changes).
    static void SetDefaultEntry(engine::LocalizedString& binding, const std::string& key);
    // The same for a label's binding component; its reference stays when the label is hidden and shown.
    static void SetDefaultEntry(engine::LocalizedText& label, const std::string& key);

    // Sets the text variable `variableName` ("{variableName}" in the entry) and refreshes the text.
    static void SetLocalVariable(engine::LocalizedString& binding, const std::string& variableName,
                                 const std::string& value);
    static void SetLocalVariable(engine::LocalizedText& label, const std::string& variableName,
                                 const std::string& value);
};
