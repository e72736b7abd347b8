#pragma once
// Reading a whole content file into memory: the one place that opens files for the content
// readers (JSON, the term table, input maps, scenarios), so a missing or unreadable file reads
// the same whichever loader met it.
#include <filesystem>
#include <string>

namespace engine {

// On failure returns false and says why without naming the file ("cannot open file (No such
// file or directory)"), so the caller can put the name the file is known by in front.
bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
