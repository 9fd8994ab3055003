#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace OXUtils {

// The same digests as SHA1, behind a salt of its own: the setting "UtilSHA1Salt" (a 42-character
// printable ASCII text), never logged.
class UtilSHA1 {
public:
    UtilSHA1() = delete;

    static constexpr const char* kSaltSetting = "UtilSHA1Salt";

    static std::string Encode(std::string_view unhashed);
    static std::string HashPure(std::string_view data) { return Encode(data); }
    // None, with an error logged, when the salt setting is empty.
    static std::optional<std::string> Hash(std::string_view data);
};

} // namespace OXUtils
