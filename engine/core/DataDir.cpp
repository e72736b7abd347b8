#include "engine/core/DataDir.h"

#include <cstdlib>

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

}  // namespace engine
