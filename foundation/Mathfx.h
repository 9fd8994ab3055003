#pragma once
#include "engine/math/Vector3.h"

// Curve functions. A clamped interpolation is start + (end - start) x t with t first clamped to
// 0..1.
class Mathfx {
public:
    Mathfx() = delete;

    static constexpr float kBounceFrequency = 6.28f;
    static constexpr float kBerpOvershoot = 1.2f;
    static constexpr float kBerpDamping = 2.2f;
    static constexpr float kHalfTurn = 180.0f;
    static constexpr float kFullTurn = 360.0f;

    // Clamped interpolation with t = value^2 x (3 - 2 x value): eases in and out.
    static float Hermite(float start, float end, float value);
    // Clamped interpolation with t = sin(value x pi / 2): eases out.
    static float Sinerp(float start, float end, float value);
    // Clamped interpolation with t = 1 - cos(value x pi / 2): eases in.
    static float Coserp(float start, float end, float value);
    // Overshoots the end and settles on it; start at value 0 and end at value 1 exactly (value is
    // clamped to 0..1).
    static float Berp(float start, float end, float value);
    // -2v^3 + 3v^2 with x clamped to min..max and v = (x - min) / (max - min); 0 or 1 (x below or
    // not below min) when min and max are equal.
    static float SmoothStep(float x, float min, float max);
    // (1 - value) x start + value x end, not clamped.
    static float Lerp(float start, float end, float value);
    // The projection of the point onto the infinite line through the two points (lineStart when
    // they coincide).
    static engine::Vector3 NearestPoint(const engine::Vector3& lineStart, const engine::Vector3& lineEnd,
                                        const engine::Vector3& point);
    // The projection clamped to the segment.
    static engine::Vector3 NearestPointStrict(const engine::Vector3& lineStart, const engine::Vector3& lineEnd,
                                              const engine::Vector3& point);
    // |sin(6.28 x (x + 1)^2) x (1 - x)|.
    static float Bounce(float x);
    // |val - about| < range.
    static bool Approx(float val, float about, float range);
    // The squared length of val - about < range^2.
    static bool Approx(const engine::Vector3& val, const engine::Vector3& about, float range);
    // Angles in degrees on 0..360 interpolated the short way round; the result may leave 0..360
    // (350 to 10 at 1 gives 370).
    static float Clerp(float start, float end, float value);
};
