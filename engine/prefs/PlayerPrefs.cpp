/*
 * Keeps typed key-value preferences in one SQLite table, behind a single process-wide Store.
 * Setters and deletes build a PendingWrite and pass it through Write and Apply; typed getters go
 * through Lookup and ReadEntry and fall back to the caller's default. Open tries the file for
 * writing, moves a damaged one aside, then falls back to a memory copy of a file it can only read,
 * or to an empty in-memory store. When the file later refuses a write, StopSaving swaps in a
 * memory copy and replays the open transaction, so callers carry on.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Debug.h"
#include "engine/text/JsonWriter.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <pwd.h>
#include <set>
#include <unistd.h>
#include <vector>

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

// One Set/Delete, kept while its transaction is open so it can be replayed into memory when the file
// stops taking writes.
struct PendingWrite {
    enum class Type { Set, Remove, RemoveAll } type = Type::Set;
    // Bound for Set and Remove; RemoveAll carries one only for the observer and the messages.
    std::string key;
    Kind kind = Kind::Int;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// The open database with its prepared statements, plus bookkeeping that outlives a change of
// database: Install replaces only the handles, so writes, reportedKeys, the transaction depth and
// pending carry over when StopSaving moves to memory. Owns db and the statements; a null db means
// not open.
struct Store {
    sqlite3* db = nullptr;
    std::string path;    // the file the values come from; empty for a store that started in memory
    bool saving = false; // writes reach `path`
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* all = nullptr;
    int writes = 0;
    std::set<std::string> reportedKeys; // keys whose bad read was logged already
    // Nested BeginTransaction calls still open; only the outermost pair reaches SQLite.
    int transactionDepth = 0;
    std::vector<PendingWrite> pending; // writes of the open transaction
    // Not cleared by Close, so it stays in place across a reopen.
    std::function<void(const std::string&)> observer;

    void CloseDatabase() {
        // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
        // Finalizing a null statement does nothing, so a partly prepared store can be closed too.
        for (sqlite3_stmt** stmt : {&get, &has, &set, &remove, &removeAll, &all}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    void Close() {
        // Autocommit off means a transaction is still open; closing the connection would roll its
        // writes back.
        if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        CloseDatabase();
        path.clear();
        saving = false;
        writes = 0;
        reportedKeys.clear();
        transactionDepth = 0;
        pending.clear();
    }
    ~Store() { Close(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string StoreName(const Store& store) {
    if (store.path.empty()) return "in-memory store";
    return store.saving ? "'" + store.path + "'" : "'" + store.path + "' (copy in memory)";
}

// Resets a statement when the call that used it returns.
struct StatementUse {
    sqlite3_stmt* stmt;
    // The reset also ends the read that a stepped SELECT holds open, and clearing the bindings
    // lets go of the bound text. Results must be copied out before this runs, since column
    // pointers die with the reset.
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the step. The
    // explicit length keeps embedded zero bytes.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length, because the fetch may convert the value and
    // sqlite3_column_bytes must measure the converted form. A NULL column gives a null pointer and
    // so an empty string.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Ok: open for saving. ReadOnly: a readable store that cannot be written. Corrupt: not a store of ours.
enum class OpenOutcome { Ok, ReadOnly, Corrupt, Unusable };

OpenOutcome Classify(int code) {
    // Extended codes carry the primary code in the low byte: 267 & 0xFF = 11, which is
    // SQLITE_CORRUPT.
    code &= 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
}

// Runs one statement to the end; the first row's first column goes to `firstText`.
int RunStatement(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    bool first = true;
    // SQLITE_OK is only the successful prepare; after that each SQLITE_ROW steps on until done or
    // an error. A failed prepare skips the loop and leaves stmt null.
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW && first && firstText) *firstText = ColumnText(stmt, 0);
        if (code == SQLITE_ROW) first = false;
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// Creates the table when missing, prepares the statements and makes `db` the store's database (closing
// the one it had). On failure `db` is closed.
OpenOutcome Install(sqlite3* db, Store& store, std::string& reason) {
    if (RunStatement(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                         "NULL, value)") != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        const OpenOutcome outcome = Classify(sqlite3_errcode(db));
        sqlite3_close(db);
        // Anything but damage counts as read-only, so Open goes on to try a memory copy of the
        // values.
        return outcome == OpenOutcome::Corrupt ? outcome : OpenOutcome::ReadOnly;
    }
    // A scratch Store owns the new handles until all six statements are ready, so a failure leaves
    // the database the store already had untouched.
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
            fresh.CloseDatabase();
            return OpenOutcome::Corrupt;
        }
    }
    // Only now is the old database let go. It may be the very one InstallCopy copied from, which
    // works because the backup is finished by then. The swaps hand fresh the null handles, which
    // its destructor ignores.
    store.CloseDatabase();
    std::swap(store.db, fresh.db);
    for (sqlite3_stmt* Store::*member :
         {&Store::get, &Store::has, &Store::set, &Store::remove, &Store::removeAll, &Store::all})
        std::swap(store.*member, fresh.*member);
    return OpenOutcome::Ok;
}

// Opens `location` (a file or ":memory:") for writing, checks it is a healthy store and installs it.
OpenOutcome TryOpen(const std::string& location, bool inMemory, Store& store, std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The reason is taken as a std::string so that the message is copied out of the connection
    // before it is closed; sqlite3_close accepts null.
    auto fail = [&](OpenOutcome outcome, std::string why) {
        reason = std::move(why);
        sqlite3_close(db);
        return outcome;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, 2000);

    if (!inMemory) {
        // quick_check returns the single row "ok" for a healthy file, otherwise descriptions of
        // the damage, of which the first is kept.
        std::string check;
        if (int code = RunStatement(db, "PRAGMA quick_check", &check); code != SQLITE_OK)
            return fail(Classify(code), sqlite3_errmsg(db));
        if (check != "ok") return fail(OpenOutcome::Corrupt, "integrity check: " + check);
        // SQLite falls back to a read-only connection when the file permissions forbid writing,
        // without failing the open, so it has to be asked.
        if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenOutcome::ReadOnly, "the file is read-only");
        // A committed statement survives a crash of the game; NORMAL only risks the latest commits on power
        // loss.
        if (int code = RunStatement(db, "PRAGMA journal_mode=WAL"); code != SQLITE_OK) {
            // Turning on WAL may need to write, so a failure other than damage is taken as a store
            // that can be read but not written.
            const OpenOutcome outcome = Classify(code);
            return fail(outcome == OpenOutcome::Corrupt ? outcome : OpenOutcome::ReadOnly,
                        sqlite3_errmsg(db));
        }
        RunStatement(db, "PRAGMA synchronous=NORMAL");
    }
    const OpenOutcome outcome = Install(db, store, reason);
    if (outcome != OpenOutcome::Ok) return inMemory ? OpenOutcome::Unusable : outcome;
    store.path = inMemory ? std::string() : location;
    store.saving = !inMemory;
    return OpenOutcome::Ok;
}

// "file:" URI of a path, for the read-only open flags.
std::string FileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The path is made absolute and each byte outside the listed set is escaped, so a '?' or '#'
    // in a folder name cannot end the path early. A space, 0x20, becomes %20: high nibble 2, low
    // nibble 0.
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Copies the committed values of `source` into a new in-memory database and installs it.
bool InstallCopy(sqlite3* source, Store& store, std::string& reason) {
    sqlite3* memory = nullptr;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        reason = "cannot open memory";
        sqlite3_close(memory);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errstr(rc);
        sqlite3_close(memory);
        return false;
    }
    // On success Install closes the database the store had. In StopSaving that is source itself,
    // so source must not be used there afterwards.
    return Install(memory, store, reason) == OpenOutcome::Ok;
}

// Reads a store that cannot be written into memory: read-only, then (a folder where the journal's index
// cannot be made) as an unchanging file.
bool CopyReadOnly(const std::string& path, Store& store, std::string& reason) {
    // immutable=1 tells SQLite that nobody changes the file, so it takes no locks and looks for no
    // journal. It comes second because values still in a WAL are missed that way.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string check;
        if (rc == SQLITE_OK) rc = RunStatement(db, "PRAGMA quick_check", &check);
        if (rc == SQLITE_OK && check == "ok" && InstallCopy(db, store, reason)) {
            sqlite3_close(db);
            return true;
        }
        if (reason.empty()) reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
    }
    return false;
}

void ReportCannotSave(const Store& store, const std::string& reason) {
    Debug::LogError("PlayerPrefs: progress cannot be saved to '" + store.path + "' (" + reason +
                    "); playing on with the progress it holds, without saving");
}

void Apply(Store& store, const PendingWrite& write, int& code);

// The file stopped taking writes: go on in memory from its committed values plus the writes of the open
// transaction, saying so once.
void StopSaving(Store& store, const std::string& reason) {
    // Saved first because the fallback TryOpen below clears store.path.
    const std::string path = store.path;
    // Goes back to the committed values, since pending is replayed over them below. SQLite may
    // have rolled back by itself on some errors, hence the autocommit test.
    if (!sqlite3_get_autocommit(store.db)) sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
    std::string copyError;
    if (!InstallCopy(store.db, store, copyError)) {
        std::string ignored;
        TryOpen(":memory:", true, store, ignored);
        Debug::LogError("PlayerPrefs: could not copy '" + path + "' into memory (" + copyError + ")");
    }
    store.path = path;
    store.saving = false;
    ReportCannotSave(store, reason);
    for (const PendingWrite& write : store.pending) {
        int code = SQLITE_OK;
        Apply(store, write, code);
    }
    // The caller is still inside its transaction, so one is opened in memory for its
    // CommitTransaction to close; pending is kept until then.
    if (store.transactionDepth > 0)
        sqlite3_exec(store.db, "BEGIN", nullptr, nullptr, nullptr);
    else
        store.pending.clear();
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
    // With ".corrupt-1" taken the loop goes on to ".corrupt-2". Leftover journal names count as
    // taken too, so SQLite cannot pair an old journal with the moved file.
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

// Lets the getters and setters work without Open: the first such call logs and creates a memory
// store, after which db is set and the message is not repeated.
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
        // Refused rather than cut: 3000000000 is above INT_MAX, 2147483647, and would not survive
        // the cast in GetInt.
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
    // insert reports true just the first time, so a key read every frame logs one line. Write
    // erases the key, which lets a new problem be reported.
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

// Binds and steps one write, with no logging or retry; success leaves SQLITE_DONE in code. Shared
// by Write and by the replay in StopSaving.
void Apply(Store& store, const PendingWrite& write, int& code) {
    sqlite3_stmt* stmt = write.type == PendingWrite::Type::Set      ? store.set
                         : write.type == PendingWrite::Type::Remove ? store.remove
                                                                    : store.removeAll;
    StatementUse use{stmt};
    if (write.type != PendingWrite::Type::RemoveAll) BindText(stmt, 1, write.key);
    if (write.type == PendingWrite::Type::Set) {
        sqlite3_bind_int(stmt, 2, static_cast<int>(write.kind));
        if (write.kind == Kind::Int)
            sqlite3_bind_int64(stmt, 3, write.integer);
        else if (write.kind == Kind::Float)
            sqlite3_bind_double(stmt, 3, write.real);
        else
            BindText(stmt, 3, write.text);
    }
    code = sqlite3_step(stmt);
}

// The one path for all changes: apply, remember the write if a transaction is open, then handle
// failure. The count and the observer include writes that failed.
void Write(const PendingWrite& write) {
    Store& store = OpenStore();
    ++store.writes;
    int code = SQLITE_OK;
    Apply(store, write, code);
    const bool written = code == SQLITE_DONE;
    // Pushed after Apply but before StopSaving, so the replay includes this write even when it was
    // the one that failed.
    if (store.transactionDepth > 0) store.pending.push_back(write);
    if (!written) {
        const std::string what = write.type == PendingWrite::Type::Set ? "write" : "delete";
        // Built now, because StopSaving closes the connection that owns the message.
        const std::string reason =
            "could not " + what + " key '" + write.key + "': " + sqlite3_errmsg(store.db);
        if (store.saving) {
            // Outside a transaction nothing has queued the failed write yet, so it is put in for
            // StopSaving to replay; that call clears the list afterwards.
            if (store.transactionDepth == 0) store.pending.push_back(write);
            StopSaving(store, reason);
        } else
            Debug::LogError("PlayerPrefs " + StoreName(store) + ": " + reason);
    }
    if (write.type == PendingWrite::Type::RemoveAll)
        store.reportedKeys.clear();
    else
        store.reportedKeys.erase(write.key);
    if (store.observer) store.observer(write.key);
}

PendingWrite SetWrite(const std::string& key, Kind kind) {
    PendingWrite write;
    write.key = key;
    write.kind = kind;
    return write;
}

} // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
    Store& store = TheStore();
    store.Close();

    std::error_code ec;
    fs::path parent = fs::path(filePath).parent_path();
    std::string directoryProblem;
    // A failure is only noted: the SQLite open below decides, and this text is added to the final
    // error.
    if (!parent.empty() && !fs::create_directories(parent, ec) && ec)
        directoryProblem = "; cannot create '" + parent.string() + "': " + ec.message();

    std::string reason;
    OpenOutcome outcome = TryOpen(filePath, false, store, reason);
    if (outcome == OpenOutcome::Corrupt) {
        std::string moveError;
        std::string backup = MoveAside(filePath, moveError);
        if (backup.empty()) {
            reason += "; could not move it aside: " + moveError;
            // Unusable rather than Corrupt, so the read-only copy below is still tried on the file
            // left in place.
            outcome = OpenOutcome::Unusable;
        } else {
            Debug::LogError("PlayerPrefs: '" + filePath + "' is not a readable preference store (" + reason +
                            "); kept it as '" + backup + "' and started a fresh store");
            // The damaged file is gone from this path, so this creates a new one. It runs once; a
            // second failure goes to the fallbacks below.
            outcome = TryOpen(filePath, false, store, reason);
        }
    }
    if (outcome == OpenOutcome::Ok) return true;
    // A file we may read but not write (read-only, in a read-only folder, on a full disk) keeps its progress.
    if (outcome == OpenOutcome::ReadOnly ||
        (outcome == OpenOutcome::Unusable && fs::is_regular_file(filePath, ec))) {
        std::string readError;
        if (CopyReadOnly(filePath, store, readError)) {
            store.path = filePath;
            store.saving = false;
            ReportCannotSave(store, reason);
            return true;
        }
        reason += "; reading it: " + readError;
    }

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
bool PlayerPrefs::CanSave() {
    return TheStore().db && TheStore().saving;
}

void PlayerPrefs::BeginTransaction() {
    Store& store = OpenStore();
    // The depth rises for nested calls too, so each Begin needs its own Commit. For two Begins it
    // goes 0, 1, 2 and the SQL BEGIN runs for the first alone.
    if (store.transactionDepth++ > 0) return;
    store.pending.clear();
    // IMMEDIATE takes the write lock now, so no write of the action finds the file locked midway.
    if (sqlite3_exec(store.db, store.saving ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr) ==
        SQLITE_OK)
        return;
    const std::string reason = std::string("could not start a transaction: ") + sqlite3_errmsg(store.db);
    if (store.saving)
        StopSaving(store, reason);
    else
        Debug::LogError("PlayerPrefs " + StoreName(store) + ": " + reason);
}

void PlayerPrefs::CommitTransaction() {
    Store& store = TheStore();
    // Close sets the depth to 0, so a transaction cut short by Close or a reopen lands here at its
    // commit.
    if (store.transactionDepth == 0 || !store.db) {
        Debug::LogError("PlayerPrefs: a transaction ended that was never begun");
        return;
    }
    if (--store.transactionDepth > 0) return;
    // pending still holds the whole transaction here, so a failed commit is replayed in memory.
    // The depth is 0 by then, and StopSaving opens no new transaction.
    if (sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = std::string("could not commit: ") + sqlite3_errmsg(store.db);
        if (store.saving)
            StopSaving(store, reason);
        else
            Debug::LogError("PlayerPrefs " + StoreName(store) + ": " + reason);
    }
    store.pending.clear();
}

void PlayerPrefs::SetWriteObserver(std::function<void(const std::string& key)> observer) {
    TheStore().observer = std::move(observer);
}

// Also true for a row whose value cannot be read, where the getters return the default.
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
    // Integers are accepted here, though GetInt refuses floats. Above 2^24 the result may be
    // rounded: 16777217 reads as 16777216.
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
    PendingWrite write = SetWrite(key, Kind::Int);
    write.integer = value;
    Write(write);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PendingWrite write = SetWrite(key, Kind::Float);
    // Every float is exact as a double, so GetFloat gets the same value back.
    write.real = static_cast<double>(value);
    Write(write);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PendingWrite write = SetWrite(key, Kind::String);
    write.text = value;
    Write(write);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PendingWrite write;
    write.type = PendingWrite::Type::Remove;
    write.key = key;
    Write(write);
}

void PlayerPrefs::DeleteAll() {
    PendingWrite write;
    write.type = PendingWrite::Type::RemoveAll;
    // The observer is told "*" in place of a key when everything is deleted.
    write.key = "*";
    Write(write);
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
        // Column 0 is the key here, so the type is at 1 and the value at 2; in Lookup they are at
        // 0 and 1.
        auto entry = ReadEntry(store.all, 1);
        if (!entry) {
            ReportBadRead(store, key, "holds a value this store does not write");
            // The key has been written already, so a value must follow to keep the JSON well
            // formed.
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

// The result ends in '/' on every path. XDG_DATA_HOME=/data gives /data/lane-battle/; without it,
// HOME=/home/u gives /home/u/.local/share/lane-battle/.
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
        // With no home directory at all, the result is relative to the working directory.
        if (!home || !*home) return "lane-battle/";
        base = std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/share";
    }
    if (!base.ends_with('/')) base += '/';
    return base + "lane-battle/";
}

} // namespace engine
