/*
 * Keeps a mutex-guarded list of content paths with a check for each, and runs the checks against
 * the files under the content root. Add normalizes the path before it looks for an earlier entry,
 * so two spellings of one path share a slot. RunAll calls the checks without the lock, which lets
 * a check call Add; it stops at the first failure and leaves that message in error.
 */
#include "engine/content/ContentChecks.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {
namespace {

struct Registered {
    std::string contentPath;
    ContentChecks::Check check;
};

struct Registry {
    std::mutex mutex;
    std::vector<Registered> checks;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void ContentChecks::Add(const std::string& contentPath, Check check) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const std::string key = Assets::Normalize(contentPath);
    for (Registered& existing : r.checks) {
        if (existing.contentPath == key) {
            // The entry keeps its old place in the run order.
            existing.check = std::move(check);
            return;
        }
    }
    r.checks.push_back({key, std::move(check)});
}

bool ContentChecks::RunAll(std::string& error) {
    std::vector<Registered> checks;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        checks = r.checks;  // a check may register others; run a snapshot
    }
    for (const Registered& c : checks) {
        std::filesystem::path file;
        if (!Assets::Resolve(c.contentPath, file, error)) return false;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = c.contentPath + ": not found in the content folder";
            return false;
        }
        if (!c.check(file, c.contentPath, error)) return false;
    }
    return true;
}

void ContentChecks::Clear() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.checks.clear();
}

}  // namespace engine
