#pragma once
// An advisory lock on a directory, held while this process writes into it: a second game on the
// same data directory finds it taken and leaves the files there alone. The lock goes with the
// process however it ends (the kernel drops it with the descriptor), so a crash never leaves a
// stale one behind. Other programs are not kept out; only those that ask for the lock.
#include <filesystem>
#include <string>

namespace engine {

class DirectoryLock {
public:
    enum class Result {
        Held,           // this process holds it now
        HeldElsewhere,  // another process holds it
        NoDirectory,    // the directory is not there (yet)
        Unreadable,     // the directory is there but cannot be opened: see `why`
        Unsupported,    // the file system has no locks: see `why`
    };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Takes the lock on `dir`, giving up one held on another directory. Never waits.
    Result Acquire(const std::filesystem::path& dir, std::string& why);
    void Release();

    bool Holds(const std::filesystem::path& dir) const { return _fd >= 0 && _dir == dir; }

private:
    int _fd = -1;
    std::filesystem::path _dir;
};

}  // namespace engine
