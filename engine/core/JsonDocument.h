#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/JsonValue.h"

namespace engine {

// The blocks a document's values, keys and texts are taken from. Documents kept together (a cache
// of them) may share one, so that they lie packed in few pages; what is taken is given back only
// with the arena.
class JsonArena {
public:
    JsonArena() = default;
    // A moved-from arena is empty (its blocks went with the move).
    JsonArena(JsonArena&& other) noexcept { *this = std::move(other); }
    JsonArena& operator=(JsonArena&& other) noexcept {
        m_blocks = std::move(other.m_blocks);
        m_at = std::exchange(other.m_at, nullptr);
        m_left = std::exchange(other.m_left, 0);
        m_nextBlock = std::exchange(other.m_nextBlock, 0);
        other.m_blocks.clear();
        return *this;
    }
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;

    // Room for `bytes`, aligned for a JsonValue.
    void* Take(std::size_t bytes);
    // The next block holds at least `bytes` (when a new one is needed).
    void Expect(std::size_t bytes);
    void Clear();

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_at = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlock = 0;
};

// A JSON document read by DataFile: its root value, and the arena that holds every value, key and
// text of it (its own, or one it shares with other documents that outlives it). Values never move,
// so the document may be moved (not copied) and its values stay where they are; they live as long
// as the document (and a shared arena).
class JsonDocument {
public:
    JsonDocument() = default;
    // A document whose values are taken from `shared`, which must outlive it.
    explicit JsonDocument(JsonArena& shared) : m_shared(&shared) {}
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return m_root; }

    // Makes this the same document as nlohmann's (for what the quick reader leaves to it).
    void Assign(const nlohmann::json& json);

    // ---- for the readers that fill a document ----
    // An empty document taking its values where this one does.
    JsonDocument Sibling() const { return m_shared ? JsonDocument(*m_shared) : JsonDocument(); }
    // Drops what the document held (its own arena; a shared one keeps it); `expectBytes` sizes the
    // next block.
    void Reset(std::size_t expectBytes);
    void SetRoot(const JsonValue& root) { m_root = root; }
    // Room for `count` values, and a copy of a text, in the document's arena.
    JsonValue* Values(std::size_t count) { return static_cast<JsonValue*>(Arena().Take(count * sizeof(JsonValue))); }
    const char* Text(std::string_view text);

private:
    JsonArena& Arena() { return m_shared ? *m_shared : m_own; }

    JsonArena m_own;
    JsonArena* m_shared = nullptr;
    JsonValue m_root;
};

} // namespace engine
