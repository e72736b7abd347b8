/*
 * Backs the fuzz targets with log control, a per-process scratch directory and the content path;
 * WriteScratch goes through ScratchDir, so the directory exists before the first file is written.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

void QuietLog() { engine::Log::SetEcho(false); }

void EndInput() { engine::Log::ClearLines(); }

namespace {
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        // Memory-backed when the machine has it: some targets write and flush a file per input.
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        // ec is still clear when /dev/shm is writable, so /tmp is used only if temp_directory_path
        // fails.
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        // The process id keeps targets running side by side out of each other's files.
        dir = base / ("ironbloom-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

const std::filesystem::path& ScratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
    std::filesystem::path file = ScratchDir() / name;
    // Truncating stops a short input from keeping the tail of a longer one; out closes on return,
    // before the caller reads.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::filesystem::path ContentDir() {
    // A variable set to nothing counts as unset.
    if (const char* dir = std::getenv("IB_FUZZ_CONTENT"); dir != nullptr && *dir != '\0') return dir;
    return IB_SOURCE_CONTENT_DIR;
}

}  // namespace fuzz
