/*
 * Supplies the shared table name, so callers pass just an entry key, and sets text variables on a
 * binding or on a label's binding. The table name is read on each call.
 */
#include "Scripts/Localization/LocalizationExt.h"

void LocalizationExt::SetDefaultEntry(engine::LocalizedString& binding, const std::string& key) {
    binding.SetTable(tableName);
    binding.SetEntry(key);
}

void LocalizationExt::SetDefaultEntry(engine::LocalizedText& label, const std::string& key) {
    label.SetReference(tableName, key);
}

void LocalizationExt::SetLocalVariable(engine::LocalizedString& binding, const std::string& variableName,
                                       const std::string& value) {
    binding.SetVariable(variableName, value);
    // Refreshing after the variable is set lets the text pick up the new value.
    binding.RefreshString();
}

void LocalizationExt::SetLocalVariable(engine::LocalizedText& label, const std::string& variableName,
                                       const std::string& value) {
    SetLocalVariable(label.binding(), variableName, value);
}
