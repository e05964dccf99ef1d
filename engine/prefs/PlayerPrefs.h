#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The game's key-value preference store: integers, floats and strings by key, kept in one SQLite file.
//
// Every Set/Delete is one atomic SQLite statement, so a crash or power cut leaves either the old or the new
// value, never a damaged file. Values are written through at once; when they reach the disk is SQLite's
// affair (WAL journal).
//
// Reading a key of another kind: an integer read as a float converts; every other mismatch (a string read
// as a number, a float read as an integer, a number read as a string) returns the default and logs an
// error naming the store and the key, once per key. A float NaN is kept (SQLite itself stores it as NULL).
//
// The writes of one player action go into one transaction (PrefsTransaction): a crash leaves all of them
// or none.
//
// A store that can be read but not written (a read-only file or folder, a full disk, a write that fails
// mid-session) keeps what it holds: its committed values are copied into memory, the error is logged once
// ("progress cannot be saved"), and the session plays on from the copy without saving.
//
// Using the store before Open (or after Close) logs an error and opens an in-memory store, so the game
// keeps running without saving. Main thread only.
class PlayerPrefs {
public:
    // Opens (creating it and its parent directories when missing) the store file. A file that is not a
    // readable store is logged, moved aside to "<file>.corrupt-<N>" (kept, never deleted) and replaced by a
    // fresh empty store. Returns true when the file's progress is available: open for saving, or read into
    // memory when it cannot be written (CanSave() tells which). When the file cannot be used at all (a
    // directory in the way, no permission to read) the error is logged, an empty in-memory store is opened
    // instead and the result is false.
    static bool Open(const std::string& filePath);
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();
    // The file the open store's values come from; empty for a store that started in memory.
    static std::string FilePath();
    // True while writes reach the file.
    static bool CanSave();

    // Transactions nest: only the outermost one commits. Prefer PrefsTransaction to calling these.
    static void BeginTransaction();
    static void CommitTransaction();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Every key, sorted bytewise.
    static std::vector<std::string> Keys();
    // Compact JSON object of every entry, sorted by key: integers as integers, floats in the game's float
    // convention, strings as JSON strings.
    static std::string DumpJson();
    // Set*/Delete* statements executed since the store was opened.
    static int WriteCount();
    // Called after every Set*/Delete* statement with its key ("*" for DeleteAll), inside the transaction
    // when there is one. For crash tests that stop the game between the writes of one action.
    static void SetWriteObserver(std::function<void(const std::string& key)> observer);

    // "$XDG_DATA_HOME/lane-battle/", or "~/.local/share/lane-battle/" when that is unset (trailing slash).
    static std::string DefaultDirectory();
};

} // namespace engine
