#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/render/ContentFiles.h"

namespace engine {

// The assets of one type read from content files, kept by file path: a file is read once and
// every later load of it gets the same object, until Clear. Safe to use from several threads.
//
// Beside the paths, the assets are also kept by the name they were asked for under a content root,
// so that a name asked for again (every object made from a template names its assets) is answered
// without making its file path, which allocates.
template <class T>
class AssetCache {
public:
    static AssetCache& Instance() {
        static AssetCache cache;
        return cache;
    }

    // The asset kept under the key, or null.
    std::shared_ptr<T> Find(const std::string& key) {
        std::lock_guard lock(m_mutex);
        auto it = m_byPath.find(key);
        return it == m_byPath.end() ? nullptr : it->second;
    }
    // Keeps the asset under the key and returns what is kept (an asset kept under it first wins).
    std::shared_ptr<T> Keep(const std::string& key, std::shared_ptr<T> asset) {
        std::lock_guard lock(m_mutex);
        return m_byPath.emplace(key, std::move(asset)).first->second;
    }
    // The asset under the key, made by `make` (under the lock) when there is none.
    template <class Make>
    std::shared_ptr<T> FindOrMake(const std::string& key, Make make) {
        std::lock_guard lock(m_mutex);
        std::shared_ptr<T>& slot = m_byPath[key];
        if (!slot) slot = make();
        return slot;
    }
    // The asset last kept under this name for this content root, or null. Allocates nothing.
    std::shared_ptr<T> FindNamed(std::string_view name, const std::filesystem::path& root) {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(name);
        if (it == m_byName.end() || it->second.root.native() != root.native()) return nullptr;
        return it->second.asset;
    }
    // Remembers that `name` under `root` is `asset` (kept under its path too); returns the asset.
    std::shared_ptr<T> KeepNamed(std::string_view name, const std::filesystem::path& root, std::shared_ptr<T> asset) {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(name);
        if (it == m_byName.end()) it = m_byName.emplace(std::string(name), Named{}).first;
        it->second.root = root;
        it->second.asset = asset;
        return asset;
    }
    // The asset `name` of a content folder (folder/name + extension under the content root): from
    // memory when this name was asked for under this root before, or when its file was read under
    // another name; else `read(path, key)` reads the file, answering null when it cannot, and what
    // it reads is kept under its path and its name. `path` is left empty when the name is no file
    // of the folder (nothing is read then); after a failed read it is the file's path.
    template <class Read>
    std::shared_ptr<T> FindOrRead(const std::string& name, const std::string& folder, const std::string& extension,
                                  std::filesystem::path& path, Read read) {
        const std::filesystem::path& root = ContentFiles::Root();
        if (auto kept = FindNamed(name, root)) return kept;
        path = ContentFiles::Path(folder, name, extension);
        if (path.empty()) return nullptr;
        const std::string key = path.string();
        if (auto kept = Find(key)) return KeepNamed(name, root, kept);
        std::shared_ptr<T> asset = read(path, key);
        if (!asset) return nullptr;
        return KeepNamed(name, root, Keep(key, std::move(asset)));
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_byPath.clear();
        m_byName.clear();
    }

private:
    struct Named {
        std::filesystem::path root;
        std::shared_ptr<T> asset;
    };
    AssetCache() = default;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<T>> m_byPath;
    std::map<std::string, Named, std::less<>> m_byName;
};

} // namespace engine
