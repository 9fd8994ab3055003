/*
 * Builds, combines, interpolates and takes apart rotations stored as quaternions. Directions
 * become rotations through FromBasis or FromToRotation, angles through AngleAxis, and Euler
 * multiplies three AngleAxis turns that eulerAngles later undoes. Degenerate input, such as a zero
 * axis or direction, falls back to identity before a division could produce NaN. The interpolators
 * normalise what they return, but the product and Inverse do not, so long chains of products need
 * normalising by the caller.
 */
#include "engine/math/Quaternion.h"

namespace engine {

namespace {
// Length below which Normalize gives identity. Inverse squares it, because it compares a squared
// length.
constexpr float kNormalizeEpsilon = 1e-5f;
// Cosine above which two rotations are treated as the same (Angle, Slerp fallback).
constexpr float kSameRotationDot = 1.0f - 1e-6f;
// |sin| of the X angle beyond which the Euler decomposition is in gimbal lock.
constexpr float kGimbalLockSin = 0.999999f;
constexpr float kFullTurn = 360.0f;

float WrapDegrees(float deg) {
    float w = Mathf::Repeat(deg, kFullTurn);
    if (w == 0.0f) w = 0.0f; // no -0
    return w;
}

// Quaternion of the rotation whose matrix has the given (orthonormal) columns.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& fwd) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = fwd.x, m12 = fwd.y, m22 = fwd.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // For a rotation the trace is 4 * w * w - 1, so s is 4w in this branch. Each branch solves
    // first for a component that cannot be near zero, which keeps the divisions by s stable.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. A half turn about X has the diagonal (1, -1, -1), so s is 4 and x comes
        // out as 1.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    // This order must match the matrix that eulerAngles takes apart, or the round trip breaks.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::Zero()) return Identity();
    // Quaternions hold the half angle: 90 degrees about Y gives (0, 0.707, 0, 0.707).
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::Zero()) return Identity();
    // Swapping the operands would flip right and, through it, up, rolling the result by half a
    // turn.
    const Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::Zero()) return FromToRotation(Vector3::Forward(), f);
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= kSameRotationDot) return Identity();
    // Opposite directions have a zero cross product, so a perpendicular axis is picked for the
    // half turn. If a lies along X, the cross with Right vanishes too and Up takes over.
    if (d <= -kSameRotationDot) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.sqrMagnitude() < kNormalizeEpsilon) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle); normalising that pair
    // yields the sine and cosine of the half angle without any trigonometric call.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < kNormalizeEpsilon * kNormalizeEpsilon) return Identity();
    // Dividing by the squared length also inverts non-unit input: (0, 0, 0, 2) gives w = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // pushing acos out of its domain.
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (d > kSameRotationDot) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float d = Dot(a, b);
    // Negating one end keeps its rotation but selects the shorter arc.
    if (d < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sinTheta would be close to zero here, so blend linearly instead of dividing by it.
    if (d > kSameRotationDot) {
        return Normalize(
            {a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t, a.w + (end.w - a.w) * t});
    }
    const float theta = std::acos(Mathf::Min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle reports differences under about 0.16 degrees as exactly 0, so this also guards the
    // division below.
    if (angle == 0.0f) return to;
    // With 40 degrees to go and a limit of 10, t is 0.25; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < kNormalizeEpsilon) return Identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // Rotation matrix elements (row, column) needed for R = Ry * Rx * Rz.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    // In this rotation order m12 is -sin(X). Rounding can carry it slightly past 1, where asin
    // would give NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) < kGimbalLockSin) {
        ex = std::asin(sinX);
        // Both arguments carry the factor cos(X), which is positive in this branch and cancels
        // out.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        ex = sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With Z taken as 0, m20 is -sin(Y) and m00 is cos(Y).
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

// The sign of w is kept, so the angle spans 0 to 360: the negated quaternion of a 90 degree turn
// reports 270 about the opposite axis. Near 0 or 360 the axis is undefined and Right stands in.
void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - w * w);
    axis = s < kNormalizeEpsilon ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds for a unit q only; another
// length distorts the result.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps) {
    const auto close = [eps](const Quaternion& p, float sign, const Quaternion& r) {
        return std::fabs(p.x - sign * r.x) <= eps && std::fabs(p.y - sign * r.y) <= eps &&
               std::fabs(p.z - sign * r.z) <= eps && std::fabs(p.w - sign * r.w) <= eps;
    };
    return close(a, 1.0f, b) || close(a, -1.0f, b);
}

} // namespace engine
