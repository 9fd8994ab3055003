#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonDocument;

// One value of a JSON document that DataFile read into a JsonDocument (which owns it, and every
// value and text inside it, in a few large blocks). Scenes and templates are read this way: a
// document costs a handful of allocations instead of one per value and key.
//
// It reads with the names nlohmann::json reads with (the part of them data readers use), so that a
// reader written as a template takes either kind of document. It reads as nlohmann's document of the
// same text would: the same number types (a whole number without a sign is unsigned, with one
// signed, anything with a fraction or an exponent a double), and an object's keys in the same,
// sorted, order. Unlike nlohmann's, asking a value for what it is not (an item of a text, a key of a
// list) gives a null value instead of failing, and a text is read as a std::string_view.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    // Walks a list's items, or an object's values (with their keys).
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = JsonValue;
        using difference_type = std::ptrdiff_t;
        using pointer = const JsonValue*;
        using reference = const JsonValue&;

        Iterator() = default;
        explicit Iterator(const JsonValue* at) : m_at(at) {}
        const JsonValue& operator*() const { return *m_at; }
        const JsonValue* operator->() const { return m_at; }
        const JsonValue& value() const { return *m_at; }
        // An object member's key (empty for a list's item).
        std::string_view key() const { return m_at->key(); }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_at++); }
        Iterator& operator+=(difference_type n) {
            m_at += n;
            return *this;
        }
        Iterator operator+(difference_type n) const { return Iterator(m_at + n); }
        difference_type operator-(const Iterator& o) const { return m_at - o.m_at; }
        bool operator==(const Iterator& o) const { return m_at == o.m_at; }
        bool operator!=(const Iterator& o) const { return m_at != o.m_at; }

    private:
        const JsonValue* m_at = nullptr;
    };
    using const_iterator = Iterator;

    // An object's member as items() gives it: a copy of its key, and its value.
    struct Member {
        std::string key;
        const JsonValue& value;
    };
    // Walks an object's members as (key, value), as nlohmann's items() does (nothing for any other
    // value).
    class Members {
    public:
        class Iterator {
        public:
            explicit Iterator(const JsonValue* at) : m_at(at) {}
            Member operator*() const { return Member{std::string(m_at->key()), *m_at}; }
            Iterator& operator++() {
                ++m_at;
                return *this;
            }
            bool operator!=(const Iterator& o) const { return m_at != o.m_at; }

        private:
            const JsonValue* m_at;
        };
        explicit Members(const JsonValue& object) : m_object(object) {}
        Iterator begin() const { return Iterator(m_object.is_object() ? m_object.m_v.items : nullptr); }
        Iterator end() const { return Iterator(m_object.is_object() ? m_object.m_v.items + m_object.m_size : nullptr); }

    private:
        const JsonValue& m_object;
    };

    JsonValue() = default;

    Kind kind() const { return m_kind; }
    bool is_null() const { return m_kind == Kind::Null; }
    bool is_boolean() const { return m_kind == Kind::Boolean; }
    bool is_number() const { return m_kind == Kind::Integer || m_kind == Kind::Unsigned || m_kind == Kind::Float; }
    // True for signed and unsigned whole numbers alike (as nlohmann's).
    bool is_number_integer() const { return m_kind == Kind::Integer || m_kind == Kind::Unsigned; }
    bool is_number_unsigned() const { return m_kind == Kind::Unsigned; }
    bool is_number_float() const { return m_kind == Kind::Float; }
    bool is_string() const { return m_kind == Kind::String; }
    bool is_array() const { return m_kind == Kind::Array; }
    bool is_object() const { return m_kind == Kind::Object; }

    // Items of a list, members of an object; 0 for null and 1 for any other value (as nlohmann's).
    std::size_t size() const {
        if (m_kind == Kind::Array || m_kind == Kind::Object) return m_size;
        return m_kind == Kind::Null ? 0 : 1;
    }
    bool empty() const { return size() == 0; }

    // A list's item (a null value past its end or on what is not a list).
    const JsonValue& operator[](std::size_t i) const {
        return m_kind == Kind::Array && i < m_size ? m_v.items[i] : Null();
    }
    const JsonValue& operator[](int i) const { return i < 0 ? Null() : (*this)[static_cast<std::size_t>(i)]; }
    // An object's member of that key (a null value when there is none or this is not an object).
    const JsonValue& operator[](std::string_view key) const {
        const Iterator it = find(key);
        return it == end() ? Null() : *it;
    }
    const JsonValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // The member of that key, or end().
    Iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }

    // A list's items or an object's values; nothing for any other value.
    Iterator begin() const { return Iterator(IsContainer() ? m_v.items : nullptr); }
    Iterator end() const { return Iterator(IsContainer() ? m_v.items + m_size : nullptr); }

    // An object's members (nothing for any other value).
    Members items() const { return Members(*this); }

    // The text of a text value (empty for any other value).
    std::string_view text() const { return m_kind == Kind::String ? std::string_view(m_v.text, m_size) : ""; }
    // This value's key in its object (empty for anything else).
    std::string_view key() const { return std::string_view(m_key, m_keySize); }

    // The value as a number, a truth value or a copy of its text, converted as nlohmann's get
    // converts; a value of another kind reads as 0, false or an empty text.
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text());
        } else if constexpr (std::is_same_v<T, bool>) {
            return m_kind == Kind::Boolean && m_v.boolean;
        } else {
            static_assert(std::is_arithmetic_v<T>, "a JSON value reads as a number, a truth value or a text");
            switch (m_kind) {
            case Kind::Boolean: return static_cast<T>(m_v.boolean);
            case Kind::Integer: return static_cast<T>(m_v.integer);
            case Kind::Unsigned: return static_cast<T>(m_v.whole);
            case Kind::Float: return static_cast<T>(m_v.number);
            default: return T{};
            }
        }
    }

    // ---- made by the readers of a document ----
    static JsonValue MakeNull() { return JsonValue(); }
    static JsonValue MakeBoolean(bool b) {
        JsonValue v(Kind::Boolean);
        v.m_v.boolean = b;
        return v;
    }
    static JsonValue MakeInteger(std::int64_t i) {
        JsonValue v(Kind::Integer);
        v.m_v.integer = i;
        return v;
    }
    static JsonValue MakeUnsigned(std::uint64_t u) {
        JsonValue v(Kind::Unsigned);
        v.m_v.whole = u;
        return v;
    }
    static JsonValue MakeFloat(double d) {
        JsonValue v(Kind::Float);
        v.m_v.number = d;
        return v;
    }
    // Texts, items and members are held by the document; `size` is their count.
    static JsonValue MakeString(const char* text, std::uint32_t size) {
        JsonValue v(Kind::String);
        v.m_v.text = text;
        v.m_size = size;
        return v;
    }
    static JsonValue MakeContainer(Kind kind, const JsonValue* items, std::uint32_t size) {
        assert(kind == Kind::Array || kind == Kind::Object);
        JsonValue v(kind);
        v.m_v.items = items;
        v.m_size = size;
        return v;
    }
    // A key holds at most kMaxKeyBytes (a document holds at most 16 MB).
    static constexpr std::uint32_t kMaxKeyBytes = (1u << 24) - 1;
    void SetKey(const char* key, std::uint32_t size) {
        assert(size <= kMaxKeyBytes);
        m_key = key;
        m_keySize = size & kMaxKeyBytes;
    }

    // The value read for what is not there.
    static const JsonValue& Null() {
        static const JsonValue null;
        return null;
    }

private:
    explicit JsonValue(Kind kind) : m_kind(kind) {}
    bool IsContainer() const { return m_kind == Kind::Array || m_kind == Kind::Object; }

    const char* m_key = nullptr;
    union Payload {
        bool boolean;
        std::int64_t integer;
        std::uint64_t whole;
        double number;
        const char* text;
        const JsonValue* items; // a list's items, an object's members sorted by key
    } m_v{};
    std::uint32_t m_size = 0; // a text's bytes, a list's items, an object's members
    std::uint32_t m_keySize : 24 = 0;
    Kind m_kind : 8 = Kind::Null;
};
static_assert(sizeof(JsonValue) == 24, "a value is three words");

inline JsonValue::Iterator JsonValue::find(std::string_view key) const {
    if (m_kind != Kind::Object) return end();
    // Members are sorted by key: a binary search.
    const JsonValue* lo = m_v.items;
    std::size_t count = m_size;
    while (count > 0) {
        const std::size_t half = count / 2;
        if (lo[half].key() < key) {
            lo += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return lo != m_v.items + m_size && lo->key() == key ? Iterator(lo) : end();
}

} // namespace engine
