/*
 * Loads locales and string tables on first use, looks texts up for the selected locale and tells
 * subscribers when it changes. The shared data sits in one State behind S(), with no lock, so
 * calls must not overlap across threads. EnsureLocales and Table remember failures as well as
 * successes, so a bad file is not read again until Reset. SetLocale goes through FindLocale, which
 * makes sure the locales are loaded, then stores the choice and runs the callbacks.
 */
#include "engine/i18n/Localization.h"

#include <cstdlib>
#include <set>

#include "engine/i18n/Csv.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"

namespace engine {
namespace {

struct Subscriber {
    std::function<void(const std::string&)> onLocale;
    std::function<void(const LocaleInfo&)> onFont;
};

struct State {
    bool localesLoaded = false;
    std::vector<LocaleInfo> locales;
    std::string selected;
    std::map<std::string, StringTable> tables;
    std::set<std::string> failedTables;
    std::set<std::string> logged;
    // Ids only grow, so the map's key order is the order of subscription.
    std::map<uint64_t, Subscriber> subscribers;
    std::function<std::string()> loadSelection;
    std::function<void(const std::string&)> saveSelection;
    // Starts at 1 because a LocalizationSubscription with id 0 holds nothing.
    uint64_t nextId = 1;
};

// Never destroyed: subscriptions held by static objects may unsubscribe during exit.
State& S() {
    static State* state = new State();
    return *state;
}

std::string LocalizationFile(const std::string& name) {
    return Assets::ContentPath("localization/" + name);
}

void EnsureLocales() {
    State& s = S();
    if (s.localesLoaded) return;
    // Set before loading: a failed read is not tried again, and a loadSelection callback that asks
    // for the locales does not start a second load.
    s.localesLoaded = true;
    const std::string file = LocalizationFile("locales.json");
    std::string text, error;
    if (!Assets::ReadText(file, text, error) || !Localization::LoadLocales(text, file, error)) {
        Debug::LogError("Localization: " + error);
        // LoadLocales leaves the list untouched on failure, so a lone "en" keeps the selected code
        // from being empty.
        if (s.locales.empty()) s.locales.push_back({"en", "English", "", ""});
        Localization::SelectDefaultLocale();
    }
}

} // namespace

// With columns en, vi and the cells "Play" and "", a lookup for vi gives "Play"; so does a locale
// with no column. If the first cell is empty too, the text counts as missing. The pointer leads
// into `entries` and lasts only while the table is not replaced.
const std::string* StringTable::Find(const std::string& key, const std::string& locale) const {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c] == locale && c < it->second.size() && !it->second[c].empty()) return &it->second[c];
    }
    if (!it->second.empty() && !it->second[0].empty()) return &it->second[0];
    return nullptr;
}

LocalizationSubscription& LocalizationSubscription::operator=(LocalizationSubscription&& other) noexcept {
    // Without this test, self-assignment would cancel the subscription in Reset.
    if (this != &other) {
        Reset();
        id = other.id;
        other.id = 0;
    }
    return *this;
}

void LocalizationSubscription::Reset() {
    if (id != 0) Localization::Unsubscribe(id);
    id = 0;
}

bool Localization::LoadLocales(const std::string& json, const std::string& origin, std::string& error) {
    State& s = S();
    // Set before parsing, so EnsureLocales does not later read locales.json over text supplied by
    // a caller.
    s.localesLoaded = true;
    Json doc;
    if (!ParseJson(json, origin, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("locales") || !doc["locales"].is_array() ||
        doc["locales"].empty()) {
        error = origin + ": expected {\"locales\": [ ... ]} with at least one locale";
        return false;
    }
    // Filled aside and moved in only when every entry is valid; an error keeps the previous
    // locales.
    std::vector<LocaleInfo> locales;
    for (size_t i = 0; i < doc["locales"].size(); ++i) {
        const Json& entry = doc["locales"][i];
        const std::string where = origin + ": locales[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() ||
            entry["code"].get<std::string>().empty()) {
            error = where + ".code: missing or not a string";
            return false;
        }
        LocaleInfo info;
        info.code = entry["code"].get<std::string>();
        for (auto [field, target] : {std::pair{"name", &info.name}, std::pair{"font", &info.font},
                                     std::pair{"fontMaterial", &info.fontMaterial}}) {
            if (!entry.contains(field)) continue;
            if (!entry[field].is_string()) {
                error = where + "." + field + ": not a string";
                return false;
            }
            *target = entry[field].get<std::string>();
        }
        if (info.name.empty()) info.name = info.code;
        // Codes must be unique, as lookups stop at the first match.
        for (const LocaleInfo& other : locales) {
            if (other.code == info.code) {
                error = where + ".code: \"" + info.code + "\" listed twice";
                return false;
            }
        }
        locales.push_back(std::move(info));
    }
    s.locales = std::move(locales);
    SelectDefaultLocale();
    return true;
}

bool Localization::LoadTable(const std::string& name, const std::string& csv, const std::string& origin,
                             std::string& error) {
    std::vector<std::vector<std::string>> rows;
    if (!ParseCsv(csv, rows, error)) {
        error = origin + ": " + error;
        return false;
    }
    if (rows.empty() || rows[0].empty() || rows[0][0] != "key" || rows[0].size() < 2) {
        error = origin + ": line 1: expected a header \"key,<locale>,...\"";
        return false;
    }
    // Built aside, so a bad row leaves any earlier table of this name in place.
    StringTable table;
    table.name = name;
    table.columns.assign(rows[0].begin() + 1, rows[0].end());
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string>& row = rows[r];
        if (row.size() == 1 && row[0].empty()) continue; // blank line
        const std::string key = row[0];                  // a copy: the row grows below, which moves its cells
        if (key.empty()) {
            // Counts records with the header as 1; this can differ from the text line, since
            // quoted cells may hold line breaks.
            error = origin + ": record " + std::to_string(r + 1) + ": empty key";
            return false;
        }
        if (row.size() > table.columns.size() + 1) {
            error = origin + ": entry \"" + key + "\": " + std::to_string(row.size() - 1) + " texts for " +
                    std::to_string(table.columns.size()) + " locales";
            return false;
        }
        if (table.entries.count(key)) {
            error = origin + ": entry \"" + key + "\" appears twice";
            return false;
        }
        // Pads short rows: under key,en,vi the row play,Play grows from 2 cells to 3, and its
        // empty vi text falls back to en in Find.
        row.resize(table.columns.size() + 1);
        table.entries.emplace(key, std::vector<std::string>(row.begin() + 1, row.end()));
    }
    State& s = S();
    s.failedTables.erase(name);
    // Replacing a table frees its old texts, so pointers from an earlier Find into it end here.
    s.tables[name] = std::move(table);
    return true;
}

const StringTable* Localization::Table(const std::string& name) {
    State& s = S();
    // Map nodes do not move, so the returned pointer survives the loading of other tables, until
    // Reset.
    if (auto it = s.tables.find(name); it != s.tables.end()) return &it->second;
    if (s.failedTables.count(name)) return nullptr;
    const std::string file = LocalizationFile(name + ".csv");
    std::string text, error;
    if (!Assets::ReadText(file, text, error) || !LoadTable(name, text, file, error)) {
        Debug::LogError("Localization: table \"" + name + "\": " + error);
        s.failedTables.insert(name);
        return nullptr;
    }
    return &s.tables[name];
}

const std::vector<LocaleInfo>& Localization::Locales() {
    EnsureLocales();
    return S().locales;
}

const std::string& Localization::SelectedLocale() {
    EnsureLocales();
    return S().selected;
}

const LocaleInfo* Localization::FindLocale(const std::string& code) {
    for (const LocaleInfo& info : Locales())
        if (info.code == code) return &info;
    return nullptr;
}

// Works on State directly, since EnsureLocales and LoadLocales call it while loading. The result
// is neither saved nor announced to subscribers.
void Localization::SelectDefaultLocale() {
    State& s = S();
    s.selected = s.locales.empty() ? std::string() : s.locales.front().code;
    if (s.loadSelection) {
        // A stored code that is not among the locales is ignored, and LANG decides.
        const std::string stored = s.loadSelection();
        for (const LocaleInfo& info : s.locales)
            if (!stored.empty() && info.code == stored) {
                s.selected = stored;
                return;
            }
    }
    const char* lang = std::getenv("LANG");
    if (!lang || !*lang) return;
    std::string wanted = lang;
    wanted = wanted.substr(0, wanted.find_first_of(".@")); // "vi_VN.UTF-8" → "vi_VN"
    // From "vi_VN" come "vi_VN", "vi-VN" and "vi", most exact first; the outer loop below lets a
    // full match beat the bare language wherever it sits in the locale list. With no match the
    // first locale stays.
    std::vector<std::string> candidates{wanted};
    if (auto sep = wanted.find_first_of("_-"); sep != std::string::npos) {
        std::string dashed = wanted;
        dashed[sep] = '-';
        candidates.push_back(dashed);
        candidates.push_back(wanted.substr(0, sep));
    }
    for (const std::string& candidate : candidates) {
        for (const LocaleInfo& info : s.locales) {
            if (info.code == candidate) {
                s.selected = info.code;
                return;
            }
        }
    }
}

void Localization::SetSelectionStore(std::function<std::string()> load,
                                     std::function<void(const std::string&)> save) {
    State& s = S();
    s.loadSelection = std::move(load);
    s.saveSelection = std::move(save);
    // Locales already in use switch to the stored choice, with the usual notifications.
    if (s.localesLoaded && s.loadSelection) {
        // Before the locales are loaded nothing is needed here: SelectDefaultLocale will ask the
        // store itself.
        const std::string stored = s.loadSelection();
        if (!stored.empty() && stored != s.selected)
            for (const LocaleInfo& info : s.locales)
                if (info.code == stored) {
                    SetLocale(stored);
                    break;
                }
    }
}

bool Localization::SetLocale(const std::string& code) {
    const LocaleInfo* info = FindLocale(code);
    if (!info) {
        Debug::LogError("Localization: no locale \"" + code + "\"");
        return false;
    }
    State& s = S();
    if (s.selected == code) return true;
    // The new code is in place and saved before any callback runs, so a GetString inside one
    // already uses the new locale.
    s.selected = code;
    if (s.saveSelection) s.saveSelection(code);
    // Copies: a callback may subscribe or unsubscribe (a label created or destroyed by a refresh).
    std::vector<uint64_t> ids;
    for (const auto& [id, sub] : s.subscribers) ids.push_back(id);
    for (int pass = 0; pass < 2; ++pass) {
        for (uint64_t id : ids) {
            // Looked up afresh each time, because an earlier callback may have removed this
            // subscriber. Ones added meanwhile are not in `ids` and get no call from this loop.
            auto it = s.subscribers.find(id);
            if (it == s.subscribers.end()) continue;
            if (pass == 0 && it->second.onLocale) {
                // A copy, so a callback that unsubscribes itself does not destroy the function
                // while it runs.
                auto callback = it->second.onLocale;
                callback(code);
            } else if (pass == 1 && it->second.onFont) {
                auto callback = it->second.onFont;
                const LocaleInfo current = *FindLocale(code);
                callback(current);
            }
        }
    }
    return true;
}

std::optional<std::string> Localization::GetString(const std::string& table, const std::string& key) {
    const StringTable* found = Table(table);
    if (!found) return std::nullopt;
    const std::string* text = found->Find(key, SelectedLocale());
    if (!text) return std::nullopt;
    // Copied out, so the text outlives a reload of the table.
    return *text;
}

LocalizationSubscription Localization::SubscribeLocale(std::function<void(const std::string&)> callback) {
    State& s = S();
    const uint64_t id = s.nextId++;
    s.subscribers[id].onLocale = std::move(callback);
    return LocalizationSubscription(id);
}

LocalizationSubscription Localization::SubscribeFont(std::function<void(const LocaleInfo&)> callback) {
    State& s = S();
    const uint64_t id = s.nextId++;
    s.subscribers[id].onFont = callback;
    if (callback) {
        if (const LocaleInfo* info = FindLocale(SelectedLocale())) {
            const LocaleInfo current = *info;
            callback(current);
        }
    }
    return LocalizationSubscription(id);
}

void Localization::Unsubscribe(uint64_t id) {
    S().subscribers.erase(id);
}

// nextId is kept along with the subscribers, so ids held by live subscriptions are not handed out
// again. Clearing localesLoaded makes the next use read locales.json afresh.
void Localization::Reset() {
    State& s = S();
    s.localesLoaded = false;
    s.locales.clear();
    s.selected.clear();
    s.tables.clear();
    s.failedTables.clear();
    s.logged.clear();
    s.loadSelection = nullptr;
    s.saveSelection = nullptr;
}

void Localization::LogOnce(const std::string& onceKey, const std::string& message) {
    // The insert reports true only for a key not yet in the set.
    if (S().logged.insert(onceKey).second) Debug::LogError(message);
}

} // namespace engine
