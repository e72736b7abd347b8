#pragma once
// Reading a whole content file into memory: the one place that opens files for the content
// readers (JSON, the term table, input maps, scenarios), so a missing or unreadable file reads
// the same whichever loader met it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Content files are read whole, and a scene's objects are built from the parsed document, so a
// file far beyond any real one (ours are under 64 KB) would take a phone's memory and minutes to
// load before it failed. A larger file is refused with a message that says so.
inline constexpr size_t CONTENT_FILE_MAX_BYTES = 16u * 1024u * 1024u;

// On failure returns false and says why without naming the file ("cannot open file (No such
// file or directory)", "file is larger than 16 MB, ..."), so the caller can put the name the file
// is known by in front.
bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
