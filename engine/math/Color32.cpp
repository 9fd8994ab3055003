#include "engine/math/Color32.h"

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kByteMax = 255.0f;

std::uint8_t ToByte(float channel) {
    // NaN fails both comparisons in Clamp01's sense; treat it as 0.
    if (!(channel == channel)) return 0;
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * kByteMax));
}
} // namespace

Color Color32::ToColor() const { return {r / kByteMax, g / kByteMax, b / kByteMax, a / kByteMax}; }

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

} // namespace engine
