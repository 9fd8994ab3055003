/*
 * Shapes a 0..1 value into easing curves and offers a few geometry, comparison and angle helpers.
 * The functions keep no state. Hermite, Sinerp and Coserp bend the value first and leave the
 * clamping to Clamped.
 */
#include "foundation/Mathfx.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::Vector3;

namespace {

float Clamped(float start, float end, float t) { return start + (end - start) * Mathf::Clamp01(t); }

} // namespace

float Mathfx::Hermite(float start, float end, float value) {
    // The clamp applies to the shaped t, so value should already be in 0..1: 0.25 gives 0.15625,
    // but 2 gives -4, which clamps to 0 and returns start.
    return Clamped(start, end, value * value * (3.0f - 2.0f * value));
}

float Mathfx::Sinerp(float start, float end, float value) {
    return Clamped(start, end, std::sin(value * Mathf::PI * 0.5f));
}

float Mathfx::Coserp(float start, float end, float value) {
    return Clamped(start, end, 1.0f - std::cos(value * Mathf::PI * 0.5f));
}

float Mathfx::Berp(float start, float end, float value) {
    const float v = Mathf::Clamp01(value);
    // The power factor fades the swing out and the last factor adds the overshoot. At v = 0.5 the
    // result is about 1.05, past the end; at v = 1 both extras vanish and it is exactly 1. This is
    // why it bypasses Clamped, which would cut off the overshoot.
    const float shaped = (std::sin(v * Mathf::PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, kBerpDamping) + v) *
                         (1.0f + kBerpOvershoot * (1.0f - v));
    return start + (end - start) * shaped;
}

float Mathfx::SmoothStep(float x, float min, float max) {
    // Equal bounds would divide by zero below.
    if (min == max) return x < min ? 0.0f : 1.0f;
    // Reversed bounds work too, since only the clamp needs them in order: x 7.5 with min 10 and
    // max 0 gives v = 0.25.
    const float v = (Mathf::Clamp(x, std::fmin(min, max), std::fmax(min, max)) - min) / (max - min);
    return -2.0f * v * v * v + 3.0f * v * v;
}

float Mathfx::Lerp(float start, float end, float value) { return (1.0f - value) * start + value * end; }

Vector3 Mathfx::NearestPoint(const Vector3& lineStart, const Vector3& lineEnd, const Vector3& point) {
    const Vector3 direction = (lineEnd - lineStart).normalized();
    return lineStart + direction * Vector3::Dot(point - lineStart, direction);
}

Vector3 Mathfx::NearestPointStrict(const Vector3& lineStart, const Vector3& lineEnd, const Vector3& point) {
    const Vector3 full = lineEnd - lineStart;
    const Vector3 direction = full.normalized();
    const float along = Vector3::Dot(point - lineStart, direction);
    // On a segment of length 10, a projection at 12 is pulled back to 10 and one at -3 to 0.
    // Coinciding ends leave a length of 0 and so give lineStart.
    return lineStart + direction * Mathf::Clamp(along, 0.0f, full.magnitude());
}

float Mathfx::Bounce(float x) { return std::fabs(std::sin(kBounceFrequency * (x + 1.0f) * (x + 1.0f)) * (1.0f - x)); }

// The comparison is strict, so a range of 0 rejects even equal values.
bool Mathfx::Approx(float val, float about, float range) { return std::fabs(val - about) < range; }

bool Mathfx::Approx(const Vector3& val, const Vector3& about, float range) {
    return (val - about).sqrMagnitude() < range * range;
}

float Mathfx::Clerp(float start, float end, float value) {
    const float d = end - start;
    // Crosses 360 upwards: 350 to 10 has d = -340, so the step is 360 - 350 + 10 = 20 and value
    // 0.5 gives 360.
    if (d < -kHalfTurn) return start + (kFullTurn - start + end) * value;
    // The mirror case goes down through 0: 10 to 350 moves by -20, so value 0.5 gives 0. A
    // difference of exactly 180 takes the direct path.
    if (d > kHalfTurn) return start - (kFullTurn - end + start) * value;
    return start + d * value;
}
