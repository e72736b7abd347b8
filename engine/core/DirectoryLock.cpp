#include "engine/core/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace engine {

DirectoryLock::~DirectoryLock() { Release(); }

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _dir(std::move(other._dir)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
        _dir = std::move(other._dir);
    }
    return *this;
}

DirectoryLock::Result DirectoryLock::Acquire(const std::filesystem::path& dir, std::string& why) {
    if (Holds(dir)) return Result::Held;
    Release();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR: a file stands where a folder on the way should be; the folder is not there either.
        if (err == ENOENT || err == ENOTDIR) return Result::NoDirectory;
        why = std::system_category().message(err);
        return Result::Unreadable;
    }
    // flock, not fcntl: its lock belongs to this descriptor, so nothing else in the process that
    // opens and closes files in the directory can drop it by accident.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        why = std::system_category().message(err);
        return Result::Unsupported;
    }
    _fd = fd;
    _dir = dir;
    return Result::Held;
}

void DirectoryLock::Release() {
    if (_fd >= 0) ::close(_fd);  // closing the descriptor drops the lock
    _fd = -1;
    _dir.clear();
}

}  // namespace engine
