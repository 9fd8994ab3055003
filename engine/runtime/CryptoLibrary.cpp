/*
 * Computes MD5 and SHA-1 digests with OpenSSL functions found at run time. Hash takes the function
 * table from Load, which fills it on the first call and keeps it, a failure included, so a missing
 * library is not looked for again.
 */
#include "engine/runtime/CryptoLibrary.h"

#include "engine/runtime/SharedLibrary.h"

#include <openssl/evp.h>

namespace engine {

namespace {

constexpr const char* kLibraryName = "libcrypto.so.3";

// The few entry points the game uses, found once.
struct Entries {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
    std::string error; // why they could not be found
};

const Entries& Load() {
    static const Entries entries = [] {
        Entries e;
        const SharedLibrary library = SharedLibrary::Open(kLibraryName, e.error);
        if (!library.IsOpen()) return e;
        // The digest pointer doubles as the flag that all three were found, so Hash needs to test
        // only this one.
        if (!library.Find("EVP_Digest", e.digest, e.error) || !library.Find("EVP_md5", e.md5, e.error) ||
            !library.Find("EVP_sha1", e.sha1, e.error))
            e.digest = nullptr;
        return e;
    }();
    return entries;
}

} // namespace

bool CryptoLibrary::Hash(Digest kind, const void* data, std::size_t size, std::vector<unsigned char>& out,
                         std::string& error) {
    out.clear();
    const Entries& e = Load();
    if (!e.digest) {
        error = e.error;
        return false;
    }
    // Sized for the longest digest OpenSSL makes; length comes back as 16 for MD5 and 20 for
    // SHA-1.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* type = kind == Digest::Md5 ? e.md5() : e.sha1();
    if (!type || e.digest(data, size, digest, &length, type, nullptr) != 1) {
        error = std::string(kind == Digest::Md5 ? "MD5" : "SHA-1") + " is not available from " + kLibraryName;
        return false;
    }
    out.assign(digest, digest + length);
    return true;
}

} // namespace engine
