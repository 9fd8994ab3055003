/*
 * Interpolates, converts and compares float colours. Byte conversion is left to Color32, so
 * clamping and rounding live in one place.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color32 Color::ToColor32() const { return Color32::FromColor(*this); }

Color Color::FromColor32(const Color32& c) { return c.ToColor(); }

// A NaN channel makes this false, since a comparison with NaN fails.
bool ApproxEqual(const Color& x, const Color& y, float eps) {
    return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps && std::fabs(x.b - y.b) <= eps &&
           std::fabs(x.a - y.a) <= eps;
}

} // namespace engine
