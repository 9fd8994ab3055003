/*
 * Copies an nlohmann document into JsonValues whose storage comes from an arena. Assign resets the
 * document, then Copy walks the source recursively, taking item arrays and texts from the arena
 * through Values and Text. The arena hands out memory by moving a pointer through its current
 * block and gives blocks back only all together, so the pointers inside the values hold until
 * then.
 */
#include "engine/core/JsonDocument.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr std::size_t kMinBlock = 4096;
constexpr std::size_t kAlign = alignof(JsonValue);

// A value of nlohmann's document, its texts, items and members copied into `doc`.
JsonValue Copy(const nlohmann::json& j, JsonDocument& doc) {
    using Kind = JsonValue::Kind;
    switch (j.type()) {
    case nlohmann::json::value_t::boolean: return JsonValue::MakeBoolean(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return JsonValue::MakeInteger(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return JsonValue::MakeUnsigned(j.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: return JsonValue::MakeFloat(j.get<double>());
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        return JsonValue::MakeString(doc.Text(s), static_cast<std::uint32_t>(s.size()));
    }
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object: {
        // The whole array is taken before any child is copied, so siblings lie side by side, as
        // iteration and find need.
        JsonValue* items = doc.Values(j.size());
        std::size_t i = 0;
        // nlohmann's object walks its keys in sorted order, as a JsonValue keeps them.
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            items[i] = Copy(it.value(), doc);
            // Set after the assignment above, which replaces the whole value, key included.
            if (j.is_object()) items[i].SetKey(doc.Text(it.key()), static_cast<std::uint32_t>(it.key().size()));
        }
        return JsonValue::MakeContainer(j.is_array() ? Kind::Array : Kind::Object, items,
                                        static_cast<std::uint32_t>(j.size()));
    }
    default: return JsonValue::MakeNull();
    }
}
} // namespace

void JsonArena::Expect(std::size_t bytes) {
    m_nextBlock = std::max(m_nextBlock, (bytes + kAlign - 1) / kAlign * kAlign);
}

void JsonArena::Clear() {
    m_blocks.clear();
    m_at = nullptr;
    m_left = 0;
    m_nextBlock = 0;
}

void* JsonArena::Take(std::size_t bytes) {
    // Rounding up keeps m_at aligned for the next value: with an alignment of 8, 13 bytes take 16.
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (bytes > m_left) {
        // Each new block is at least twice the last, so an arena takes few of them.
        const std::size_t size = std::max({bytes, m_nextBlock, kMinBlock});
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        m_at = m_blocks.back().get();
        m_left = size;
        m_nextBlock = size * 2;
    }
    void* at = m_at;
    m_at += bytes;
    m_left -= bytes;
    return at;
}

void JsonDocument::Reset(std::size_t expectBytes) {
    if (!m_shared) m_own.Clear();
    // Must follow Clear, which zeroes m_nextBlock and would lose the hint.
    Arena().Expect(expectBytes);
    m_root = JsonValue();
}

void JsonDocument::Assign(const nlohmann::json& json) {
    // Room for four values per top-level item, so 100 items ask for 9600 bytes; deeper content
    // that needs more makes Take add blocks.
    Reset(json.is_structured() ? json.size() * sizeof(JsonValue) * 4 : 0);
    m_root = Copy(json, *this);
}

const char* JsonDocument::Text(std::string_view text) {
    if (text.empty()) return "";
    char* at = static_cast<char*>(Arena().Take(text.size()));
    // No terminating zero is written: the length travels in the value or key.
    std::memcpy(at, text.data(), text.size());
    return at;
}

} // namespace engine
