#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the standard alphabet and "=" padding (RFC 4648), without line breaks.
class Base64 {
public:
    Base64() = delete;

    static std::string Encode(const uint8_t* data, size_t size);
    static std::string Encode(const std::vector<uint8_t>& data) { return Encode(data.data(), data.size()); }
    // The bytes the text holds; blanks and line breaks are skipped. None when the text holds
    // another character, is not a whole number of four-character groups, or its padding is wrong.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};
