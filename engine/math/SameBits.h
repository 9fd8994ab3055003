#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

// Whether two values hold the same bits: unlike ==, -0 and 0 differ and a NaN equals itself. For
// telling that a write would change nothing at all.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) % sizeof(uint64_t) == 0) {
        // Whole 64-bit words compared inline: a larger value would otherwise cost a call to memcmp.
        uint64_t diff = 0;
        for (size_t i = 0; i < sizeof(T); i += sizeof(uint64_t)) {
            uint64_t x, y;
            std::memcpy(&x, reinterpret_cast<const char*>(&a) + i, sizeof x);
            std::memcpy(&y, reinterpret_cast<const char*>(&b) + i, sizeof y);
            diff |= x ^ y;
        }
        return diff == 0;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

} // namespace engine
