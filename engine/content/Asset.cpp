/*
 * Keeps loaded assets in one process-wide cache behind one mutex, and turns content paths into
 * file paths. Load, in the header, normalizes the path, asks Find, and on a miss calls Resolve,
 * runs the type's loader and hands the result to Store. The loader runs without the lock, so two
 * threads may load the same path at once; Store settles which copy is shared. Dropped entries are
 * destroyed after the mutex is released, since an asset's destructor may run code of its own.
 */
#include "engine/content/Asset.h"

#include <malloc.h>

#include <map>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct Cache {
    std::mutex mutex;
    // The type is part of the key, so one path loaded as two types gives two entries, and the
    // static cast in Load gets back the type that was stored.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> entries;
    std::filesystem::path root = "content";
    std::filesystem::path canonicalRoot;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& p) {
    auto r = root.begin();
    auto q = p.begin();
    // Compares whole path elements, not characters: "/game/content2" is not inside
    // "/game/content".
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

}  // namespace

void Assets::SetContentRoot(const std::filesystem::path& root) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.root = root;
    std::error_code ec;
    c.canonicalRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) c.canonicalRoot = std::filesystem::absolute(root, ec);
}

const std::filesystem::path& Assets::ContentRoot() { return TheCache().root; }

std::string Assets::Normalize(std::string_view contentPath) {
    std::string out;
    out.reserve(contentPath.size());
    for (char ch : contentPath) out += ch == '\\' ? '/' : ch;
    while (out.rfind("./", 0) == 0) out.erase(0, 2);
    // Erasing two characters at "/./" keeps one slash, so "a/./b" becomes "a/b".
    size_t pos;
    while ((pos = out.find("/./")) != std::string::npos) out.erase(pos, 2);
    while ((pos = out.find("//")) != std::string::npos) out.erase(pos, 1);
    return out;
}

bool Assets::Resolve(std::string_view contentPath, std::filesystem::path& out, std::string& error) {
    std::string path = Normalize(contentPath);
    if (path.empty()) {
        error = "empty content path";
        return false;
    }
    std::filesystem::path relative(path);
    if (relative.is_absolute() || path.front() == '/') {
        error = "content path \"" + path + "\" must be relative to content/";
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            error = "content path \"" + path + "\" leaves content/";
            return false;
        }
    }
    Cache& c = TheCache();
    std::filesystem::path root;
    std::filesystem::path canonicalRoot;
    {
        // The roots are copied so that the file system calls below run without the lock.
        std::lock_guard lock(c.mutex);
        root = c.root;
        canonicalRoot = c.canonicalRoot;
    }
    std::filesystem::path full = root / relative;
    std::error_code ec;
    // The ".." test above sees just the text; resolving links as well catches a link under
    // content/ that points elsewhere.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(full, ec);
    if (!ec && !canonicalRoot.empty() && !IsWithin(canonicalRoot, canonical)) {
        error = "content path \"" + path + "\" leaves content/";
        return false;
    }
    out = full;
    return true;
}

std::shared_ptr<Asset> Assets::Find(const std::string& key, std::type_index type) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    auto it = c.entries.find({key, type});
    return it == c.entries.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Assets::Store(const std::string& key, std::type_index type, std::shared_ptr<Asset> asset) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    // emplace leaves an existing entry alone, so callers must go on with the returned pointer, not
    // the one they passed in.
    auto [it, inserted] = c.entries.emplace(std::make_pair(key, type), asset);
    return it->second;  // another thread may have stored it first: share that one
}

size_t Assets::ReleaseUnused() {
    size_t released = 0;
    for (;;) {
        // A pass can free assets that held others. If A holds B and nothing else holds either,
        // pass one drops A, pass two drops B, pass three finds nothing, and the result is 2.
        std::vector<std::shared_ptr<Asset>> dropped;  // destroyed outside the lock
        {
            Cache& c = TheCache();
            std::lock_guard lock(c.mutex);
            for (auto it = c.entries.begin(); it != c.entries.end();) {
                if (it->second.use_count() == 1) {
                    dropped.push_back(std::move(it->second));
                    it = c.entries.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (dropped.empty()) break;
        released += dropped.size();
    }
    return released;
}

void Assets::CollectGarbage() {
    ReleaseUnused();
    malloc_trim(0);
}

size_t Assets::LoadedCount() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    return c.entries.size();
}

size_t Assets::MemoryBytes() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    size_t total = 0;
    // The overrides run with the mutex held and must not call back into Assets, because std::mutex
    // is not recursive.
    for (const auto& [key, asset] : c.entries) total += asset->MemoryBytes();
    return total;
}

void Assets::Clear() {
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> old;
    {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        old.swap(c.entries);
    }
}

}  // namespace engine
