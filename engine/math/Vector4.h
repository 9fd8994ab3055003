/*
 * Four-float value type whose operators, dot product and length treat w as an ordinary component,
 * with no homogeneous divide. Small operations are defined here and the longer ones only declared.
 * Compound operators and Normalize modify the object, while the free arithmetic operators return
 * new values and are constexpr.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cassert>

namespace engine {

// A 4D vector (homogeneous points, shader parameters). Equality is exact.
struct Vector4 {
    // The initialisers make a default-constructed vector all zero, w included.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // z and w may be left out and are then 0, so a homogeneous point needs its w of 1 passed
    // explicitly.
    constexpr Vector4(float xv, float yv, float zv = 0.0f, float wv = 0.0f) : x(xv), y(yv), z(zv), w(wv) {}
    // Explicit widening from 3D with the given w.
    constexpr explicit Vector4(const Vector3& v, float wv = 0.0f) : x(v.x), y(v.y), z(v.z), w(wv) {}

    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    Vector3 xyz() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // The assert is the only range check; with NDEBUG defined, an index outside 0..3 selects w.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Counts w as well: (1, 2, 2, 4) gives 25, so magnitude() is 5, while its xyz part alone has
    // length 3.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; a (near) zero vector gives zero.
    Vector4 normalized() const;
    // Scales all four components, so w changes too; this is not the same as normalising xyz.
    void Normalize() { *this = normalized(); }

    Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // A zero s is not checked for and leaves infinite or NaN components.
    Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // Equals the 3D dot product of the xyz parts when either w is 0 and the other is finite.
    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    // Projects v onto the line along onNormal, which need not be unit length; a near zero onNormal
    // gives zero.
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
// Subtracting two vectors that both have w 1 leaves w 0, the homogeneous form of a direction.
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Float equality per component: 0 matches -0, and a NaN in either vector makes the result false.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// Component-wise comparison within eps.
bool ApproxEqual(const Vector4& a, const Vector4& b, float eps = 1e-5f);

} // namespace engine
