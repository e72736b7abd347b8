#pragma once
// A digest of everything in a content directory (each file's path under it and its bytes), so a
// replay can tell up front that the content is not what the recording was made with.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Files are taken in path order, so the digest is the same however the directory lists them.
// False with a message when the directory cannot be walked or a file cannot be read.
bool ContentFingerprint(const std::filesystem::path& contentDir, uint64_t& out, std::string& error);

// 16 hexadecimal digits, for messages.
std::string FingerprintText(uint64_t fingerprint);

}  // namespace engine
