/*
 * Implements the 2D vector operations that are not inline in the class. Lengths are compared with
 * a small epsilon before dividing, so normalising or projecting onto a near zero vector gives
 * zero, and an angle with one gives 0. SmoothDamp has no 2D version of the maths and borrows the
 * one in Vector3.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Vector3.h"

namespace engine {

namespace {
// Below this length a vector counts as zero when normalising.
constexpr float kNormalizeEpsilon = 1e-5f;
} // namespace

Vector2 Vector2::FromVector3(const Vector3& v) { return {v.x, v.y}; }

Vector3 Vector2::ToVector3(float zv) const { return {x, y, zv}; }

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float dist = delta.magnitude();
    // The zero test matters when maxDistanceDelta is negative, where the first test fails and the
    // division would be 0 / 0.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < kNormalizeEpsilon * kNormalizeEpsilon) return 0.0f;
    // Rounding can push the ratio of parallel vectors just past 1, and acos would then return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives +90, the reverse -90.
    // Opposite vectors have a cross product of zero and count as +180.
    const float sign = (from.x * to.y - from.y * to.x) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector2 Vector2::Project(const Vector2& v, const Vector2& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return Zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4) onto (2, 0) is (2, 0)
    // * 6 / 4 = (3, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Mirrors correctly for a unit inNormal only: (1, -1) off (0, 1) becomes (1, 1).
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    Vector3 velocity3 = velocity.ToVector3();
    const Vector3 out =
        Vector3::SmoothDamp(current.ToVector3(), target.ToVector3(), velocity3, smoothTime, maxSpeed, deltaTime);
    // velocity carries the motion from one call to the next, so the caller must keep it between
    // steps.
    velocity = {velocity3.x, velocity3.y};
    return {out.x, out.y};
}

bool ApproxEqual(const Vector2& a, const Vector2& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

} // namespace engine
