#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// The assets of one type read from content files, kept by file path: a file is read once and
// every later load of it gets the same object, until Clear. Safe to use from several threads.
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
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_byPath.clear();
    }

private:
    AssetCache() = default;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<T>> m_byPath;
};

} // namespace engine
