#include "engine/runtime/CryptoLibrary.h"

#include <dlfcn.h>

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

template <class F>
bool Find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    if (!out && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}

const Entries& Load() {
    static const Entries entries = [] {
        Entries e;
        // Kept open for the rest of the run.
        void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            e.error = std::string(kLibraryName) + " cannot be loaded" + (why ? std::string(" (") + why + ")" : "");
            return e;
        }
        if (!Find(library, "EVP_Digest", e.digest, e.error) || !Find(library, "EVP_md5", e.md5, e.error) ||
            !Find(library, "EVP_sha1", e.sha1, e.error))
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
