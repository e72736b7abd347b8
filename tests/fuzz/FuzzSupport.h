#pragma once
// Small things every fuzz target needs: the input as text, a log that neither prints nor grows,
// a scratch directory for parsers that only read files, and the shipped content.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Turns the log's echo off: a parser that reports every bad input would otherwise spend the
// run printing. Call from a target's setup.
void QuietLog();
// Drops the lines the last input logged. Call at the end of every input.
void EndInput();

// A directory of this process's own, made on first use and removed at exit.
const std::filesystem::path& ScratchDir();
// Writes `bytes` to ScratchDir()/name and returns the path.
std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes);

// The game's own content folder: IB_FUZZ_CONTENT when set, else the source tree's.
std::filesystem::path ContentDir();

}  // namespace fuzz
