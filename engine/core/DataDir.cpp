#include "engine/core/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

struct DataDirState {
    std::filesystem::path override;
    std::filesystem::path resolved;
};

DataDirState& State() {
    static DataDirState state;
    return state;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would move with the working
    // directory, so it is ignored rather than trusted.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "ironbloom";
    }
    if (const char* home = NonEmptyEnv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "ironbloom";
    }
    return std::filesystem::path(".") / "ironbloom-data";
}

void SetDataDir(std::filesystem::path dir) { State().override = std::move(dir); }

const std::filesystem::path& DataDir() {
    DataDirState& s = State();
    if (!s.override.empty()) return s.override;
    s.resolved = DefaultDataDir();
    return s.resolved;
}

bool CanWriteDataDir(const std::filesystem::path& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::path existing = dir.empty() ? std::filesystem::path(".") : dir;
    while (!std::filesystem::exists(existing, ec)) {
        if (!existing.has_relative_path()) break;
        existing = existing.has_parent_path() && existing.parent_path() != existing ? existing.parent_path() : std::filesystem::path(".");
    }
    if (!std::filesystem::is_directory(existing, ec)) {
        why = existing.string() + " is not a folder";
        return false;
    }
    // A save creates files and renames them in the folder: it needs to write and to enter it.
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        why = existing.string() + (errno == EROFS ? " is read-only" : " cannot be written (" + std::string(std::strerror(errno)) + ")");
        return false;
    }
    return true;
}

}  // namespace engine
