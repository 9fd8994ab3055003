/*
 * Out-of-line math for four-float vectors, with w treated like the other components, so lengths,
 * distances and projections include it. Lerp clamps t and hands over to LerpUnclamped, and near
 * zero vectors are caught before a division.
 */
#include "engine/math/Vector4.h"

namespace engine {

namespace {
// Below this length a vector counts as zero when normalising.
constexpr float kNormalizeEpsilon = 1e-5f;
} // namespace

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeEpsilon ? *this / mag : Zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float dist = delta.magnitude();
    // Returning target itself prevents overshoot: with the target 10 away, a step of 4 moves 4 and
    // a step of 12 lands on it.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDistanceDelta;
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return Zero();
    // Dividing by the squared length lets onNormal have another length than 1: (3, 4, 0, 0) onto
    // (2, 0, 0, 0) scales it by 6 / 4, giving (3, 0, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

bool ApproxEqual(const Vector4& a, const Vector4& b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}

} // namespace engine
