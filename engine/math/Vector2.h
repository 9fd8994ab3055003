/*
 * Two-float value type with its operators and the declarations of its longer helpers. The small
 * operations are defined here, and the free arithmetic and equality operators are constexpr so
 * they can take part in constant expressions. Compound operators, Set and Normalize change the
 * object in place, while the free arithmetic operators return a new value.
 */
#pragma once

#include "engine/math/Mathf.h"

#include <cassert>

namespace engine {

// A forward declaration is enough because Vector3 appears here only by reference or as a declared
// return type. Vector3.h includes this header, so including it back would form a cycle.
struct Vector3;

// A 2D vector or point. Equality is exact; use ApproxEqual for tolerance.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xv, float yv) : x(xv), y(yv) {}

    // Drops z.
    static Vector2 FromVector3(const Vector3& v);
    // Callers must include Vector3.h, since the result is returned by value and the type is
    // incomplete here.
    Vector3 ToVector3(float z = 0.0f) const;

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // The assert is the only range check; with NDEBUG defined, an index other than 0 selects y.
    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Avoids the square root, so it suits comparisons against a squared limit: (3, 4) gives 25
    // here and 5 from magnitude().
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; a (near) zero vector gives zero.
    Vector2 normalized() const;
    // Follows the zero rule of normalized(), so a near zero vector becomes zero.
    void Normalize() { *this = normalized(); }
    void Set(float xv, float yv) {
        x = xv;
        y = yv;
    }

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // There is no check for a zero s; by IEEE rules the components then become infinite or NaN.
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Multiplies per component and keeps a vector: (2, 3) and (4, 5) give (8, 15), where Dot gives
    // 23.
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector2& from, const Vector2& to);
    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Project(const Vector2& v, const Vector2& onNormal);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // A quarter turn counter-clockwise that keeps the length: (1, 0) gives (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // velocity is a non-const reference, so the caller owns it and can hand the same variable to
    // the next call.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Follows float equality: 0 equals -0, and a vector holding a NaN is not equal even to itself.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// Component-wise comparison within eps.
bool ApproxEqual(const Vector2& a, const Vector2& b, float eps = 1e-5f);

} // namespace engine
