#include "foundation/SHA1.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"
#include "foundation/Settings.h"

std::string SHA1::Encode(std::string_view unhashed) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(unhashed.data(), unhashed.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
        engine::Log::Error("SHA1: the digest failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

std::optional<std::string> SHA1::SaltedHash(const char* saltSetting, const char* who, std::string_view data) {
    const std::string salt = Settings::GetString(saltSetting);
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
