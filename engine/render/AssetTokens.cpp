/*
 * Gives live shared objects numbered text tokens and turns a token back into the same object. One
 * process-wide table, guarded by its mutex, maps ids to weak references and addresses to ids, so a
 * token does not keep its asset alive. Ids count upward and are not handed out again after an
 * asset is freed.
 */
#include "engine/render/AssetTokens.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Entry {
    std::weak_ptr<void> asset;
    const void* typeKey = nullptr;
};

struct Table {
    std::mutex mutex;
    std::map<uint64_t, Entry> byId;
    std::map<const void*, uint64_t> byAddress;
    uint64_t next = 1;
};

Table& GetTable() {
    static Table t;
    return t;
}

// Drops entries whose asset is gone (keeps the table small over long runs).
void Prune(Table& t) {
    for (auto it = t.byAddress.begin(); it != t.byAddress.end();) {
        auto e = t.byId.find(it->second);
        if (e == t.byId.end() || e->second.asset.expired()) {
            if (e != t.byId.end()) t.byId.erase(e);
            it = t.byAddress.erase(it);
        } else {
            ++it;
        }
    }
}

constexpr size_t kPruneEvery = 256;

} // namespace

std::string AssetTokens::TokenFor(const std::shared_ptr<void>& asset, const void* typeKey) {
    if (!asset) return {};
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto found = t.byAddress.find(asset.get());
    if (found != t.byAddress.end()) {
        Entry& e = t.byId[found->second];
        // The same address may belong to a new asset once the old one is gone.
        if (!e.asset.expired() && e.asset.lock() == asset && e.typeKey == typeKey)
            return kPrefix + std::to_string(found->second);
        // A stale entry is replaced under a new id. The same happens when a live asset is asked
        // for under another type key, which retires its earlier token.
        t.byId.erase(found->second);
        t.byAddress.erase(found);
    }
    // Sweeps just before an insertion that would bring the count to a multiple of 256, so the cost
    // of the walk is spread over many registrations.
    if (t.byId.size() % kPruneEvery == kPruneEvery - 1) Prune(t);
    const uint64_t id = t.next++;
    t.byId[id] = Entry{asset, typeKey};
    t.byAddress[asset.get()] = id;
    return kPrefix + std::to_string(id);
}

std::shared_ptr<void> AssetTokens::Resolve(const std::string& token, const void* typeKey) {
    if (!IsToken(token)) return nullptr;
    const std::string digits = token.substr(std::char_traits<char>::length(kPrefix));
    // `std::stoull` would accept leading spaces and signs, so only plain digits pass; the catch
    // below then covers numbers too large to fit.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    uint64_t id = 0;
    try {
        id = std::stoull(digits);
    } catch (...) {
        return nullptr;
    }
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.byId.find(id);
    if (it == t.byId.end() || it->second.typeKey != typeKey) return nullptr;
    return it->second.asset.lock();
}

} // namespace engine
