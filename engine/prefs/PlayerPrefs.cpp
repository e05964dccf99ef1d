#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Debug.h"
#include "engine/text/JsonWriter.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Values of the `type` column.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Int:
        return "an integer";
    case Kind::Float:
        return "a float";
    case Kind::String:
        return "a string";
    }
    return "a value";
}

struct Store {
    sqlite3* db = nullptr;
    std::string path; // empty for an in-memory store
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* all = nullptr;
    int writes = 0;
    std::set<std::string> reportedKeys; // keys whose bad read was logged already

    void Close() {
        for (sqlite3_stmt** stmt : {&get, &has, &set, &remove, &removeAll, &all}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
        path.clear();
        writes = 0;
        reportedKeys.clear();
    }
    ~Store() { Close(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string StoreName(const Store& store) {
    return store.path.empty() ? std::string("in-memory store") : "'" + store.path + "'";
}

// Resets a statement when the call that used it returns.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

enum class OpenOutcome { Ok, Corrupt, Unusable };

OpenOutcome Classify(int code) {
    code &= 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
}

// Opens `location` (a file or ":memory:"), checks it is a healthy store and prepares the statements.
OpenOutcome TryOpen(const std::string& location, bool inMemory, Store& store, std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenOutcome outcome, std::string why) {
        reason = std::move(why);
        sqlite3_close(db);
        return outcome;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, 2000);

    // Runs one statement to the end; the first row's first column goes to `firstText`.
    auto run = [&](const char* sql, std::string* firstText) {
        sqlite3_stmt* stmt = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        bool first = true;
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(stmt);
            if (code == SQLITE_ROW && first && firstText) *firstText = ColumnText(stmt, 0);
            if (code == SQLITE_ROW) first = false;
        }
        sqlite3_finalize(stmt);
        return code == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    };

    if (!inMemory) {
        std::string check;
        if (int code = run("PRAGMA quick_check", &check); code != SQLITE_OK)
            return fail(Classify(code), sqlite3_errmsg(db));
        if (check != "ok") return fail(OpenOutcome::Corrupt, "integrity check: " + check);
        if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenOutcome::Unusable, "the file is read-only");
        // A committed statement survives a crash of the game; NORMAL only risks the latest commits on power
        // loss.
        if (int code = run("PRAGMA journal_mode=WAL", nullptr); code != SQLITE_OK)
            return fail(Classify(code), sqlite3_errmsg(db));
        run("PRAGMA synchronous=NORMAL", nullptr);
    }
    if (int code = run(
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            nullptr);
        code != SQLITE_OK)
        return fail(Classify(code), sqlite3_errmsg(db));

    Store fresh;
    fresh.db = db;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&fresh.get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&fresh.has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&fresh.set, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&fresh.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&fresh.removeAll, "DELETE FROM prefs"},
        {&fresh.all, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) != SQLITE_OK) {
            // A prefs table of another layout: not a store of ours.
            reason = std::string("unexpected table layout: ") + sqlite3_errmsg(db);
            fresh.Close();
            return OpenOutcome::Corrupt;
        }
    }
    store.Close();
    std::swap(store.db, fresh.db);
    for (sqlite3_stmt* Store::*member :
         {&Store::get, &Store::has, &Store::set, &Store::remove, &Store::removeAll, &Store::all})
        std::swap(store.*member, fresh.*member);
    store.path = inMemory ? std::string() : location;
    return OpenOutcome::Ok;
}

void OpenMemoryStore() {
    std::string reason;
    if (TryOpen(":memory:", true, TheStore(), reason) != OpenOutcome::Ok)
        Debug::LogError("PlayerPrefs: cannot open an in-memory store (" + reason + ")");
}

// Moves a damaged store (and its journal files) to the first free "<file>.corrupt-<N>". Returns the new
// name, or an empty string when it could not be moved.
std::string MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string backup;
    for (int n = 1;; ++n) {
        backup = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(backup, ec) && !fs::exists(backup + "-wal", ec) &&
            !fs::exists(backup + "-journal", ec))
            break;
    }
    fs::rename(path, backup, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // Journals belong to the damaged file; left in place they would be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, backup + suffix, ec);
    return backup;
}

Store& OpenStore() {
    Store& store = TheStore();
    if (!store.db) {
        Debug::LogError(
            "PlayerPrefs used before Open; preferences are kept in memory for this run and not saved");
        OpenMemoryStore();
    }
    return store;
}

struct Entry {
    Kind kind = Kind::Int;
    int storage = SQLITE_NULL; // SQLite storage class of the value
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// Reads the current row of `stmt` (type at `column`, value after it); nullopt when the row is not one
// this store writes (an edited file).
std::optional<Entry> ReadEntry(sqlite3_stmt* stmt, int column) {
    Entry entry;
    entry.kind = static_cast<Kind>(sqlite3_column_int(stmt, column));
    entry.storage = sqlite3_column_type(stmt, column + 1);
    switch (entry.kind) {
    case Kind::Int:
        if (entry.storage != SQLITE_INTEGER) return std::nullopt;
        entry.integer = sqlite3_column_int64(stmt, column + 1);
        if (entry.integer < INT_MIN || entry.integer > INT_MAX) return std::nullopt;
        return entry;
    case Kind::Float:
        // NaN is stored as NULL by SQLite.
        if (entry.storage == SQLITE_NULL)
            entry.real = std::numeric_limits<double>::quiet_NaN();
        else if (entry.storage == SQLITE_FLOAT || entry.storage == SQLITE_INTEGER)
            entry.real = sqlite3_column_double(stmt, column + 1);
        else
            return std::nullopt;
        return entry;
    case Kind::String:
        if (entry.storage != SQLITE_TEXT) return std::nullopt;
        entry.text = ColumnText(stmt, column + 1);
        return entry;
    }
    return std::nullopt;
}

void ReportBadRead(Store& store, const std::string& key, const std::string& problem) {
    if (store.reportedKeys.insert(key).second)
        Debug::LogError("PlayerPrefs " + StoreName(store) + ": key '" + key + "' " + problem +
                        "; using the default");
}

// Looks the key up; nullopt when absent or unreadable (the latter is logged).
std::optional<Entry> Lookup(Store& store, const std::string& key) {
    StatementUse use{store.get};
    BindText(store.get, 1, key);
    int rc = sqlite3_step(store.get);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        ReportBadRead(store, key, std::string("could not be read (") + sqlite3_errmsg(store.db) + ")");
        return std::nullopt;
    }
    auto entry = ReadEntry(store.get, 0);
    if (!entry) ReportBadRead(store, key, "holds a value this store does not write");
    return entry;
}

template <class Bind>
void Write(const char* what, const std::string& key, sqlite3_stmt* Store::*statement, Bind bind) {
    Store& store = OpenStore();
    sqlite3_stmt* stmt = store.*statement;
    StatementUse use{stmt};
    bind(stmt);
    ++store.writes;
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Debug::LogError("PlayerPrefs " + StoreName(store) + ": could not " + what + " key '" + key + "' (" +
                        sqlite3_errmsg(store.db) + ")");
    store.reportedKeys.erase(key);
}

template <class T>
void SetValue(const std::string& key, Kind kind, T value) {
    Write("write", key, &Store::set, [&](sqlite3_stmt* stmt) {
        BindText(stmt, 1, key);
        sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
        if constexpr (std::is_same_v<T, int>)
            sqlite3_bind_int(stmt, 3, value);
        else if constexpr (std::is_same_v<T, float>)
            sqlite3_bind_double(stmt, 3, static_cast<double>(value));
        else
            BindText(stmt, 3, value);
    });
}

} // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
    Store& store = TheStore();
    store.Close();

    std::error_code ec;
    fs::path parent = fs::path(filePath).parent_path();
    std::string directoryProblem;
    if (!parent.empty() && !fs::create_directories(parent, ec) && ec)
        directoryProblem = "; cannot create '" + parent.string() + "': " + ec.message();

    std::string reason;
    OpenOutcome outcome = TryOpen(filePath, false, store, reason);
    if (outcome == OpenOutcome::Corrupt) {
        std::string moveError;
        std::string backup = MoveAside(filePath, moveError);
        if (backup.empty()) {
            reason += "; could not move it aside: " + moveError;
            outcome = OpenOutcome::Unusable;
        } else {
            Debug::LogError("PlayerPrefs: '" + filePath + "' is not a readable preference store (" + reason +
                            "); kept it as '" + backup + "' and started a fresh store");
            outcome = TryOpen(filePath, false, store, reason);
        }
    }
    if (outcome == OpenOutcome::Ok) return true;

    Debug::LogError("PlayerPrefs: cannot open '" + filePath + "' (" + reason + directoryProblem +
                    "); preferences are kept in memory for this run and not saved");
    OpenMemoryStore();
    return false;
}

void PlayerPrefs::OpenInMemory() {
    OpenMemoryStore();
}
void PlayerPrefs::Close() {
    TheStore().Close();
}
bool PlayerPrefs::IsOpen() {
    return TheStore().db != nullptr;
}
std::string PlayerPrefs::FilePath() {
    return TheStore().path;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& store = OpenStore();
    StatementUse use{store.has};
    BindText(store.has, 1, key);
    return sqlite3_step(store.has) == SQLITE_ROW;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    Store& store = OpenStore();
    auto entry = Lookup(store, key);
    if (!entry) return defaultValue;
    if (entry->kind == Kind::Int) return static_cast<int>(entry->integer);
    ReportBadRead(store, key, std::string("holds ") + KindName(entry->kind) + ", read as an integer");
    return defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    Store& store = OpenStore();
    auto entry = Lookup(store, key);
    if (!entry) return defaultValue;
    if (entry->kind == Kind::Float) return static_cast<float>(entry->real);
    if (entry->kind == Kind::Int) return static_cast<float>(entry->integer);
    ReportBadRead(store, key, std::string("holds ") + KindName(entry->kind) + ", read as a float");
    return defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& store = OpenStore();
    auto entry = Lookup(store, key);
    if (!entry) return defaultValue;
    if (entry->kind == Kind::String) return entry->text;
    ReportBadRead(store, key, std::string("holds ") + KindName(entry->kind) + ", read as a string");
    return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    SetValue(key, Kind::Int, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    SetValue(key, Kind::Float, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue(key, Kind::String, value);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Write("delete", key, &Store::remove, [&](sqlite3_stmt* stmt) { BindText(stmt, 1, key); });
}

void PlayerPrefs::DeleteAll() {
    Write("delete", "*", &Store::removeAll, [](sqlite3_stmt*) {});
    TheStore().reportedKeys.clear();
}

std::vector<std::string> PlayerPrefs::Keys() {
    Store& store = OpenStore();
    StatementUse use{store.all};
    std::vector<std::string> keys;
    while (sqlite3_step(store.all) == SQLITE_ROW) keys.push_back(ColumnText(store.all, 0));
    return keys;
}

std::string PlayerPrefs::DumpJson() {
    Store& store = OpenStore();
    StatementUse use{store.all};
    JsonWriter json;
    json.BeginObject();
    while (sqlite3_step(store.all) == SQLITE_ROW) {
        std::string key = ColumnText(store.all, 0);
        json.Key(key);
        auto entry = ReadEntry(store.all, 1);
        if (!entry) {
            ReportBadRead(store, key, "holds a value this store does not write");
            json.Null();
        } else if (entry->kind == Kind::Int) {
            json.Value(static_cast<int64_t>(entry->integer));
        } else if (entry->kind == Kind::Float) {
            json.Value(static_cast<float>(entry->real));
        } else {
            json.Value(entry->text);
        }
    }
    json.EndObject();
    return json.Take();
}

int PlayerPrefs::WriteCount() {
    return TheStore().writes;
}

std::string PlayerPrefs::DefaultDirectory() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg; // the base directory rules ignore relative paths
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !*home) return "lane-battle/";
        base = std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/share";
    }
    if (!base.ends_with('/')) base += '/';
    return base + "lane-battle/";
}

} // namespace engine
