#pragma once
#include <cstring>
#include <type_traits>

namespace engine {

// Whether two values hold the same bits: unlike ==, -0 and 0 differ and a NaN equals itself. For
// telling that a write would change nothing at all.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace engine
