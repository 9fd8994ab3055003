#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers with the usual game-engine semantics. Angles are in degrees unless a name says
// otherwise. Static only.
class Mathf {
public:
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive (denormal) float.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float v) { return std::fabs(v); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // Trigonometry in radians.
    static float Sin(float rad) { return std::sin(rad); }
    static float Cos(float rad) { return std::cos(rad); }
    static float Tan(float rad) { return std::tan(rad); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // The *ToInt conversions saturate: values beyond the int range give INT_MIN / INT_MAX,
    // NaN gives 0 (never undefined behaviour on bad data).
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
    // Drops the fraction (towards zero), as a C cast would for values in range.
    static int TruncToInt(float f) { return ToIntSaturated(std::trunc(f)); }
    // Rounds to the nearest integer; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2).
    static float Round(float f);
    static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }
    // An integral float converted to int, saturating as described above.
    static int ToIntSaturated(float integral);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    // a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float v);
    // Lerp along the shortest way round the circle (degrees).
    static float LerpAngle(float a, float b, float t);
    // Moves current towards target by at most maxDelta, never overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Hermite ease between from and to with t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; updates velocity. maxSpeed limits the rate;
    // deltaTime is the step (a step <= 0 returns current and leaves velocity alone). Never
    // overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    // t wrapped into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length);
    // t bouncing between 0 and length (0 when length <= 0).
    static float PingPong(float t, float length);
    // True when a and b differ by less than a relative tolerance (with a tiny absolute floor).
    static bool Approximately(float a, float b);
    // Smallest power of two >= value; 0 for value <= 0, capped at 2^30.
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
};

} // namespace engine
