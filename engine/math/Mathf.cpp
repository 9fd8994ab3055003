/*
 * Implements the scalar helpers that need more than one expression: rounding, angle handling,
 * easing, wrapping and powers of two. The angle functions all rest on DeltaAngle, which reduces a
 * difference to the shortest turn through Repeat, and then continue from the current angle, so
 * their results are not wrapped back into one turn.
 */
#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kMinSmoothTime = 0.0001f;
// Approximately: relative tolerance, and an absolute floor for values near zero.
constexpr float kApproxRelative = 1e-6f;
constexpr float kApproxFloorFactor = 8.0f;
constexpr int kLargestIntPowerOfTwo = 1 << 30;
} // namespace

float Mathf::Round(float f) {
    const float lower = std::floor(f);
    const float diff = f - lower;
    // The tie is decided by whether lower is even: 2.5 stays at 2, 3.5 goes to 4 and -1.5 to -2.
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::ToIntSaturated(float integral) {
    // 2^31 is exactly representable; anything at or above it does not fit.
    constexpr float kIntLimit = 2147483648.0f;
    if (!(integral == integral)) return 0;
    if (integral >= kIntLimit) return std::numeric_limits<int>::max();
    // Strictly less, because -2^31 itself fits in an int.
    if (integral < -kIntLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

float Mathf::InverseLerp(float a, float b, float v) {
    // Avoids dividing by zero. Reversed ranges work: a = 10, b = 0, v = 2.5 gives 0.75.
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself lets callers test for arrival with ==. A negative maxDelta moves
    // away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// From 350 towards 10 by 5 the delta is 20, so the result is 355; by 15 it is 365.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 Repeat gives 340, which becomes -20; exactly 180 stays positive.
    float delta = Repeat(target - current, kFullTurn);
    if (delta > kHalfTurn) delta -= kFullTurn;
    return delta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negated test so that a NaN step also returns here.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps the division for omega away from zero.
    smoothTime = Max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate for the small steps a frame takes.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // maxSpeed works by limiting the distance the spring sees; target is then moved to match,
    // which is why originalTarget is kept for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Moves target to within half a turn of current, so the spring takes the short way.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (tiny negative t); that is the start of the next lap.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = Repeat(t, length * 2.0f);
    // Folds a lap of twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(kApproxRelative * Max(std::fabs(a), std::fabs(b)), Epsilon * kApproxFloorFactor);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value >= kLargestIntPowerOfTwo) return kLargestIntPowerOfTwo;
    // Subtracting 1 first keeps exact powers unchanged. For 5, 4 (binary 100) fills to 7, and
    // adding 1 gives 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1u;
    v |= v >> 2u;
    v |= v >> 4u;
    v |= v >> 8u;
    v |= v >> 16u;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    const int prev = next >> 1;
    if (prev == 0) return next;
    // Ties go up: 6 is 2 away from both 4 and 8 and gives 8.
    return (value - prev < next - value) ? prev : next;
}

} // namespace engine
