/*
 * Turns a table name and an entry key into display text and pushes it to a callback. Each setter
 * stores its change and then runs RefreshString, which looks the text up again, fills in the
 * variables and hands the result to `onChanged`. A locale change takes the same path through the
 * subscription made in the constructor.
 */
#include "engine/i18n/LocalizedString.h"

namespace engine {

std::string FormatLocalized(const std::string& text, const std::map<std::string, std::string>& variables) {
    if (variables.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // When the name is unknown, only the brace itself is copied and scanning resumes right
            // after it. With a = "1", "{x{a}" first looks up "x{a", fails, and still ends as
            // "{x1".
            const size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                auto it = variables.find(text.substr(i + 1, close - i - 1));
                if (it != variables.end()) {
                    // The inserted value is not scanned again, so braces inside a value appear as
                    // they are.
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

LocalizedString::LocalizedString() {
    // The lambda holds this object's address, so it relies on the class not being copyable.
    subscription = Localization::SubscribeLocale([this](const std::string&) { RefreshString(); });
}

LocalizedString::LocalizedString(std::string tableName, std::string key) : LocalizedString() {
    // No refresh is needed here, as `onChanged` cannot have been set yet.
    table = std::move(tableName);
    entry = std::move(key);
}

void LocalizedString::SetTable(std::string name) {
    table = std::move(name);
    RefreshString();
}

void LocalizedString::SetEntry(std::string key) {
    entry = std::move(key);
    RefreshString();
}

void LocalizedString::SetReference(std::string tableName, std::string key) {
    table = std::move(tableName);
    entry = std::move(key);
    RefreshString();
}

void LocalizedString::SetVariable(const std::string& name, std::string value) {
    variables[name] = std::move(value);
    RefreshString();
}

void LocalizedString::ClearVariables() {
    variables.clear();
    RefreshString();
}

std::string LocalizedString::GetLocalizedString() const {
    if (entry.empty()) return "";
    if (auto text = Localization::GetString(table, entry)) return FormatLocalized(*text, variables);
    Localization::LogOnce(table + "/" + entry, "Localization: no entry \"" + entry + "\" in table \"" +
                                                   table + "\" for locale \"" +
                                                   Localization::SelectedLocale() + "\"");
    return entry;
}

void LocalizedString::RefreshString() {
    if (!onChanged) return;
    auto callback = onChanged; // may replace itself
    callback(GetLocalizedString());
}

} // namespace engine
