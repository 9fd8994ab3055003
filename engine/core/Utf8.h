#pragma once
#include <cstdint>
#include <string>

namespace engine {

// UTF-8 helpers shared by text code.
class Utf8 {
public:
    // Appends one code point as UTF-8 (1 to 4 bytes).
    static void Append(std::string& out, uint32_t codePoint);
};

} // namespace engine
