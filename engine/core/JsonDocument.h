#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/JsonValue.h"

namespace engine {

// A JSON document read by DataFile: its root value, and the blocks that hold every value, key and
// text of it. Values point into the blocks, which never move, so the document may be moved (not
// copied) and its values stay where they are; they live as long as the document.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& root() const { return m_root; }

    // Makes this the same document as nlohmann's (for what the quick reader leaves to it).
    void Assign(const nlohmann::json& json);

    // ---- for the readers that fill a document ----
    // Drops what the document held; `expectBytes` sizes its first block.
    void Reset(std::size_t expectBytes);
    void SetRoot(const JsonValue& root) { m_root = root; }
    // Room for `count` values, and a copy of a text, in the document's blocks.
    JsonValue* Values(std::size_t count) { return static_cast<JsonValue*>(Take(count * sizeof(JsonValue))); }
    const char* Text(std::string_view text);

private:
    void* Take(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_at = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlock = 0;
    JsonValue m_root;
};

} // namespace engine
