#pragma once
#include <optional>
#include <string>
#include <string_view>

// SHA-1 digests (FIPS 180) as 40 lowercase hexadecimal digits, plain or behind the salt shared with
// the statistics server. The salt is the setting "SHA1Salt" (a 41-character printable ASCII text);
// it is never logged.
class SHA1 {
public:
    SHA1() = delete;

    static constexpr const char* kSaltSetting = "SHA1Salt";

    // The digest of the text's UTF-8 bytes.
    static std::string Encode(std::string_view unhashed);
    static std::string HashPure(std::string_view data) { return Encode(data); }
    // The digest of the salt followed directly by the data. None, with an error logged, when the
    // salt setting is empty: nothing may be signed without it.
    static std::optional<std::string> Hash(std::string_view data);

    // The digest of `salt` + `data` where the salt comes from the named setting; shared with the
    // other salted digests.
    static std::optional<std::string> SaltedHash(const char* saltSetting, const char* who, std::string_view data);
};
