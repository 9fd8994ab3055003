#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Message digests from the system's crypto library. The library is mapped when a digest is first
// asked for, not when the program starts: most runs hash nothing, and mapping it is a large part of
// a short run's start-up.
class CryptoLibrary {
public:
    CryptoLibrary() = delete;

    enum class Digest { Md5, Sha1 };

    // The digest of the bytes. False, with `error` saying why, when the library cannot be loaded
    // or the digest fails.
    static bool Hash(Digest kind, const void* data, std::size_t size, std::vector<unsigned char>& out,
                     std::string& error);
};

} // namespace engine
