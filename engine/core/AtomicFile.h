#pragma once
// Whole-file reads and crash-safe whole-file writes, for the small files the game keeps for the
// player. POSIX only: the steps below are what make a replacement atomic there.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class ReadResult { Ok, Missing, Failed };

// Reads all of `file` into `out`. Missing when it (or a directory on its way) is not there;
// Failed with the errno in `err` when it is there but cannot be read.
ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& out, int& err);

// Replaces `file` with `data` so that a crash leaves either the old file or the new one, never a
// mix. The data goes to a temporary file of its own beside `file` (a unique name per write, so
// two writers never share one), which is removed again if any step fails. The directory must
// exist. False with the step and the reason in `error`.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error);

// The temporary files WriteFileAtomically makes for `file` start with this (a crash can leave one).
std::string TemporaryPrefix(const std::filesystem::path& file);

}  // namespace engine
