/*
 * Holds a float colour with its named constants, arithmetic and conversions to and from bytes. The
 * arithmetic treats alpha like the other channels and does not clamp, so intermediate results may
 * leave 0..1 until ToColor32 limits them.
 */
#pragma once

#include "engine/math/Color32.h"

namespace engine {

// A linear RGBA colour with float channels, normally 0..1 (values outside are kept).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default Color equals Black().
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure (1, 1, 0): green is 235/255 and blue 4/255.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    // Becomes byte 128 (127.5 rounded up), which converts back to about 0.502, not 0.5.
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    // Its colour is black, so halfway from Clear to White is (0.5, 0.5, 0.5, 0.5), not a
    // half-transparent white.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Channel-wise interpolation, t clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    // t outside [0, 1] extrapolates: 0 to 1 at t = 1.5 gives 1.5.
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // Channels clamped to 0..1 and rounded to bytes.
    Color32 ToColor32() const;
    static Color FromColor32(const Color32& c);
    // Perceived brightness 0..1.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// The sum of two opaque colours has alpha 2.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha too: half of an opaque colour is half transparent.
constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, const Color& x) { return x * s; }
constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Exact comparison; use ApproxEqual for computed colours.
constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Channel-wise comparison within eps.
bool ApproxEqual(const Color& x, const Color& y, float eps = 1e-5f);

} // namespace engine
