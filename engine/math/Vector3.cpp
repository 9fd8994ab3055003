/*
 * Computes lengths, interpolation, angles, projections and damped motion for three-float vectors.
 * The functions keep no state of their own; SmoothDamp carries its state in the caller's velocity.
 * Several are layered: Lerp clamps t for LerpUnclamped, SignedAngle puts a sign on Angle, and
 * ProjectOnPlane subtracts Project.
 */
#include "engine/math/Vector3.h"

namespace engine {

namespace {
// Floor for smoothTime, which SmoothDamp divides by; zero would make omega infinite.
constexpr float kMinSmoothTime = 0.0001f;
} // namespace

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float dist = delta.magnitude();
    // The zero test covers a negative maxDistanceDelta, where the first test fails and the
    // division below would be by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // denom is a product of two lengths, hence the squared limit.
    if (denom < kNormalizeEpsilon * kNormalizeEpsilon) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Turning from x to y gives a cross product along +z, so axis (0, 0, 1) yields +90 and (0, 0,
    // -1) yields -90. A zero dot product counts as positive.
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return Zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // For (1, -1, 0) and normal (0, 1, 0) the dot product is -1, so the result is (1, 1, 0).
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The negated test also catches a NaN deltaTime; velocity is left untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate for the small steps a frame takes.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    // Limiting the gap limits the speed; the target is then moved to match the shortened gap.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        // The output has passed the target as seen from current. Clearing velocity stops the next
        // call from carrying on beyond it.
        output = originalTarget;
        velocity = Zero();
    }
    return output;
}

bool ApproxEqual(const Vector3& a, const Vector3& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

} // namespace engine
