#pragma once
// Where the game keeps what it writes for the player (preferences, progress). Nothing here
// touches the disk: whoever writes a file creates the directory when it first needs it.
#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/ironbloom when XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/ironbloom, else ./ironbloom-data. Read from the environment on each call.
std::filesystem::path DefaultDataDir();

// Overrides the data directory (the --data-dir flag). An empty path goes back to the default.
// Stores that already loaded from the old directory keep their values until they are reset.
void SetDataDir(std::filesystem::path dir);

// The override when one is set, else DefaultDataDir(). Main thread only: the reference stays
// valid until the next call to DataDir() or SetDataDir().
const std::filesystem::path& DataDir();

// Whether the game could save in `dir`: it is a folder that takes new files, or the nearest folder
// above it that exists is one (the save creates the rest). Writes nothing. On false, `why` says
// what stands in the way ("... is read-only", "... is not a folder").
bool CanWriteDataDir(const std::filesystem::path& dir, std::string& why);

}  // namespace engine
