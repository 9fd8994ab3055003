#pragma once

#include <cstdint>

namespace engine {

struct Color;

// An 8-bit-per-channel RGBA colour (texture pixels).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t rv, std::uint8_t gv, std::uint8_t bv, std::uint8_t av = 255)
        : r(rv), g(gv), b(bv), a(av) {}

    // Each byte divided by 255.
    Color ToColor() const;
    // Channels clamped to 0..1 and rounded to the nearest byte.
    static Color32 FromColor(const Color& c);
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

} // namespace engine
