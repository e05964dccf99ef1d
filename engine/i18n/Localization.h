#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A locale the game offers, with the font its labels use (a font asset path, e.g. "fonts/DejaVuSans",
// and the name of the font material).
struct LocaleInfo {
    std::string code; // "en", "vi"
    std::string name; // shown in the language picker, in its own language
    std::string font;
    std::string fontMaterial;
};

// One string table: entries by key, one text per locale code.
struct StringTable {
    std::string name;
    std::vector<std::string> columns; // locale codes in column order
    std::map<std::string, std::vector<std::string>> entries;

    // The entry's text in `locale`; an empty cell falls back to the first column. Null when missing.
    const std::string* Find(const std::string& key, const std::string& locale) const;
};

// Unsubscribes when destroyed. Movable.
class LocalizationSubscription {
public:
    LocalizationSubscription() = default;
    explicit LocalizationSubscription(uint64_t id) : id(id) {}
    LocalizationSubscription(LocalizationSubscription&& other) noexcept : id(other.id) { other.id = 0; }
    LocalizationSubscription& operator=(LocalizationSubscription&& other) noexcept;
    LocalizationSubscription(const LocalizationSubscription&) = delete;
    LocalizationSubscription& operator=(const LocalizationSubscription&) = delete;
    ~LocalizationSubscription() { Reset(); }
    void Reset();
    bool Active() const { return id != 0; }

private:
    uint64_t id = 0;
};

// The game's string tables and the selected locale.
//
// Content: content/localization/locales.json lists the locales in order:
//   {"locales": [{"code": "en", "name": "English", "font": "fonts/DejaVuSans", "fontMaterial": "..."}, ...]}
// and content/localization/<Table>.csv holds a table: header `key,<code>,<code>...`, then one row per key.
// Files are read on first use. The selected locale starts as the system's (LANG, e.g. "vi_VN.UTF-8" picks
// "vi") when offered, else the first locale.
class Localization {
public:
    static const std::vector<LocaleInfo>& Locales();
    static const std::string& SelectedLocale();
    static const LocaleInfo* FindLocale(const std::string& code);
    // Selects a locale and notifies every subscriber (strings, then fonts, in subscription order).
    // An unknown code logs an error and changes nothing; the current code changes nothing silently.
    static bool SetLocale(const std::string& code);

    // The text of `key` in `table` for the selected locale; nullopt when the table or the entry is missing.
    static std::optional<std::string> GetString(const std::string& table, const std::string& key);
    // Loaded on first use from content/localization/<name>.csv; null (error logged once) when unreadable.
    static const StringTable* Table(const std::string& name);

    // Called after every locale change with the new code.
    static LocalizationSubscription SubscribeLocale(std::function<void(const std::string&)> callback);
    // Gets the selected locale's font now and after every locale change.
    static LocalizationSubscription SubscribeFont(std::function<void(const LocaleInfo&)> callback);

    // Replaces the content with in-memory text (tests, tools). `origin` names the source in errors.
    static bool LoadLocales(const std::string& json, const std::string& origin, std::string& error);
    static bool LoadTable(const std::string& name, const std::string& csv, const std::string& origin,
                          std::string& error);
    // Picks the default locale again among the loaded locales: the stored choice (see SetSelectionStore)
    // when it is offered, else the system's (LANG), else the first.
    static void SelectDefaultLocale();
    // Keeps the player's choice across runs: `load` gives the stored code ("" for none) whenever the
    // default is picked; `save` receives every code SetLocale selects. Reset forgets the store.
    static void SetSelectionStore(std::function<std::string()> load,
                                  std::function<void(const std::string&)> save);
    // Forgets tables, locales, the selection, the selection store and the once-per-key logs; subscriptions
    // stay.
    static void Reset();

    // Logs `message` only the first time `onceKey` is seen (since Reset).
    static void LogOnce(const std::string& onceKey, const std::string& message);

private:
    friend class LocalizationSubscription;
    static void Unsubscribe(uint64_t id);
};

} // namespace engine
