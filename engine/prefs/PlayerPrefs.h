#pragma once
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
// Using the store before Open (or after Close) logs an error and opens an in-memory store, so the game
// keeps running without saving. Main thread only.
class PlayerPrefs {
public:
    // Opens (creating it and its parent directories when missing) the store file. A file that is not a
    // readable store is logged, moved aside to "<file>.corrupt-<N>" (kept, never deleted) and replaced by a
    // fresh empty store. Returns true when the file store is open; when the file cannot be used at all
    // (no permission, a directory in the way) the error is logged, an in-memory store is opened instead and
    // the result is false.
    static bool Open(const std::string& filePath);
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();
    // The file of the open store; empty for an in-memory one.
    static std::string FilePath();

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

    // "$XDG_DATA_HOME/lane-battle/", or "~/.local/share/lane-battle/" when that is unset (trailing slash).
    static std::string DefaultDirectory();
};

} // namespace engine
