#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/i18n/Localization.h"

namespace engine {

// Keeps one text filled from a table entry in the selected locale. Named variables fill "{name}" in the
// text. `onChanged` receives the text at every RefreshString, which runs on reference or variable changes
// and after every locale change. A missing entry shows its key (logged once per key).
class LocalizedString {
public:
    LocalizedString();
    LocalizedString(std::string table, std::string entry);
    LocalizedString(const LocalizedString&) = delete;
    LocalizedString& operator=(const LocalizedString&) = delete;

    std::function<void(const std::string&)> onChanged;

    const std::string& tableReference() const { return table; }
    const std::string& entryReference() const { return entry; }
    void SetTable(std::string name);
    void SetEntry(std::string key);
    void SetReference(std::string tableName, std::string key);
    // Replaces a variable of that name.
    void SetVariable(const std::string& name, std::string value);
    void ClearVariables();

    std::string GetLocalizedString() const;
    void RefreshString();

private:
    std::string table;
    std::string entry;
    std::map<std::string, std::string> variables;
    LocalizationSubscription subscription;
};

// Fills "{name}" with the value of each known variable; other braces stay as they are.
std::string FormatLocalized(const std::string& text, const std::map<std::string, std::string>& variables);

} // namespace engine
