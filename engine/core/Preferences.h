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

    // Writes the store when it changed since the last load or save. On failure logs an error with
    // the reason, keeps every value in memory and returns false, so a later Save can retry.
    static bool Save();

    // Re-reads the file, dropping unsaved changes. A missing file gives an empty store.
    static void Load();

    // Forgets every value in memory and that the file was read; the next access reads it again.
    // For tests and for switching the data directory.
    static void Reset();

    // DataDir()/prefs.txt. Save writes FilePath() + ".tmp" first and renames it over.
    static std::filesystem::path FilePath();
};

}  // namespace engine
