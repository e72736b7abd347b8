#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

// Enough to step past names left by crashed writers of this process id without looping forever.
constexpr int MAX_NAME_ATTEMPTS = 100;

std::string ErrnoText(int err) { return std::system_category().message(err); }

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A new file beside `file` that nobody else writes: the process id keeps two processes apart,
// the counter two writes of one process, and O_EXCL anything left over from before.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        temp = TemporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& file) { return file.string() + ".tmp-"; }

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& out, int& err) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error) {
    // Write a full copy beside the file and rename it over: rename replaces atomically, so a
    // crash leaves the old file or the new one, never a mix.
    std::filesystem::path temp;
    const int fd = CreateTemporary(file, temp);
    // Errors name the step, not the temporary file: it is gone again, and its name changes at
    // every attempt while the reason stays the same.
    if (fd < 0) {
        error = "cannot create a temporary copy beside it (" + ErrnoText(errno) + ")";
        return false;
    }
    auto failAndRemove = [&](const std::string& step, int err) {
        ::unlink(temp.c_str());
        error = step + " failed (" + ErrnoText(err) + ")";
        return false;
    };
    if (!WriteAll(fd, data)) {
        const int err = errno;
        ::close(fd);
        return failAndRemove("writing the temporary copy", err);
    }
    // Without the flush the rename can reach the disk before the data does.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return failAndRemove("flushing the temporary copy", err);
    }
    if (::close(fd) != 0) return failAndRemove("closing the temporary copy", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return failAndRemove("renaming the temporary copy over it", errno);

    // Make the rename itself durable. Some file systems refuse fsync on a directory; the new
    // file is in place either way, so that is not a failure.
    const std::filesystem::path dir = file.parent_path();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
