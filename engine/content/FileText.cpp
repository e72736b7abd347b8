/*
 * Reads a whole file in 64 KB pieces into a local string and moves it to the caller's at the end,
 * so a failed read leaves `out` untouched. Folders are turned away first, because on Linux fopen
 * can open one and the failure would come only with the first read.
 */
#include "engine/content/FileText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot read file (it is a folder)";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = std::string("cannot open file (") + std::strerror(errno) + ")";
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        text.append(buffer, n);
        // Tested after each piece, so reading stops at most one buffer past the limit.
        if (text.size() > CONTENT_FILE_MAX_BYTES) {
            error = "file is larger than " + std::to_string(CONTENT_FILE_MAX_BYTES / (1024 * 1024)) +
                    " MB, the most a content file may be";
            return false;
        }
    }
    if (std::ferror(f.get())) {
        error = std::string("cannot read file (") + std::strerror(errno) + ")";
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace engine
