#pragma once
// Assets: designer data loaded from content/ and shared through one cache.
//
// Any type with a static
//   std::shared_ptr<T> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error)
// can be loaded with Assets::Load<T>. The cache keeps one copy per content path; ReleaseUnused()
// drops every asset that nothing outside the cache references. Loading is thread-safe, so scenes can
// be prepared on a worker thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return _path; }
    // Rough size in memory, for the memory counters.
    virtual size_t MemoryBytes() const { return 0; }

private:
    friend class Assets;
    std::string _path;
};

class Assets {
public:
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // Turns a content path ("sounds/click.wav") into a file path under the content root. Absolute
    // paths, ".." and anything that resolves outside the root (links included) are refused.
    static bool Resolve(std::string_view contentPath, std::filesystem::path& out, std::string& error);
    // Normal form of a content path: forward slashes, no "./" parts.
    static std::string Normalize(std::string_view contentPath);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view contentPath, std::string& error) {
        std::string key = Normalize(contentPath);
        if (auto cached = Find(key, typeid(T))) return std::static_pointer_cast<T>(cached);
        std::filesystem::path file;
        if (!Resolve(key, file, error)) return nullptr;
        std::shared_ptr<T> loaded = T::LoadAsset(file, key, error);
        if (!loaded) return nullptr;
        loaded->_path = key;
        return std::static_pointer_cast<T>(Store(key, typeid(T), loaded));
    }
    // Puts an asset made in code under a name, e.g. generated textures.
    template <class T>
    static std::shared_ptr<T> Put(std::string_view name, std::shared_ptr<T> asset) {
        asset->_path = std::string(name);
        return std::static_pointer_cast<T>(Store(std::string(name), typeid(T), asset));
    }

    // Drops every cached asset nothing else holds, repeatedly (assets hold other assets).
    static size_t ReleaseUnused();
    // ReleaseUnused, then hands freed memory back to the system.
    static void CollectGarbage();
    static size_t LoadedCount();
    static size_t MemoryBytes();
    static void Clear();

private:
    static std::shared_ptr<Asset> Find(const std::string& key, std::type_index type);
    static std::shared_ptr<Asset> Store(const std::string& key, std::type_index type, std::shared_ptr<Asset> asset);
};

}  // namespace engine
