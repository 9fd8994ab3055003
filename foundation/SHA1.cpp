/*
 * Turns bytes into SHA-1 text through the engine's crypto library. Hash passes its own setting
 * name to SaltedHash, which reads the salt from Settings, puts it before the data and hands the
 * joined text to Encode. Settings must therefore be loaded before a salted digest is asked for.
 */
#include "foundation/SHA1.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/CryptoLibrary.h"
#include "foundation/Settings.h"

std::string SHA1::Encode(std::string_view unhashed) {
    std::vector<unsigned char> digest;
    if (std::string why; !engine::CryptoLibrary::Hash(engine::CryptoLibrary::Digest::Sha1, unhashed.data(),
                                                      unhashed.size(), digest, why)) {
        engine::Log::Error("SHA1: the digest failed (" + why + ")");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        // High half first: byte 0x3a gives '3', then 'a'.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

std::optional<std::string> SHA1::SaltedHash(const char* saltSetting, const char* who, std::string_view data) {
    const std::string salt = Settings::GetString(saltSetting);
    // A missing setting and one that is not a text both read as empty, so both end here.
    if (salt.empty()) {
        engine::Log::Error(std::string(who) + ": the setting \"" + saltSetting +
                           "\" is not set (content/settings.json or the user's settings.json); nothing is signed");
        return std::nullopt;
    }
    std::string salted = salt;
    salted.append(data);
    return Encode(salted);
}

std::optional<std::string> SHA1::Hash(std::string_view data) { return SaltedHash(kSaltSetting, "SHA1", data); }
