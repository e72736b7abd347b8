#pragma once
// The player's small saved settings: one process-wide key-value store kept in a text file in
// the data directory. Main thread only.
//
// Each key holds an int, a float or a text value. Reading a key as another type than it holds
// gives the default, so a key that changed type between game versions falls back cleanly.
//
// The file is read on first access. Save() replaces it atomically, so a crash leaves either the
// old file or the new one. A damaged file is moved aside next to the original (nothing is lost),
// one warning names it and the bad line, and the store starts empty.
//
// One game writes a data directory at a time: the store locks the directory as it first loads
// (or, for a directory not there yet, as the first save creates it). A second game on the same
// directory reads the saved values, plays, and never writes; a directory that cannot be read or
// written is the same. Either is said once in the log, and Save then returns false quietly.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    Preferences() = delete;

    static bool HasKey(std::string_view key);

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");

    // Setting a key replaces its value and its type.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the store when it changed since the last load or save. On failure logs the reason
    // (once: a failure for the reason told last is quiet), keeps every value in memory and
    // returns false, so a later Save can retry.
    static bool Save();

    // Re-reads the file, dropping unsaved changes. A missing file gives an empty store.
    static void Load();

    // Forgets every value in memory and that the file was read, and gives up the directory's
    // lock; the next access reads (and locks) again. For tests and for switching the data directory.
    static void Reset();

    // Every value in memory in the file's own form (what Save would write now), for tools that
    // compare or carry a player's preferences.
    static std::string Text();

    // DataDir()/prefs.txt. Save writes a temporary file of its own beside it first and renames it over.
    static std::filesystem::path FilePath();
};

}  // namespace engine
