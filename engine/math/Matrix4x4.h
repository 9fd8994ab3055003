#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cassert>

namespace engine {

// A 4x4 float matrix stored column-major (m[col * 4 + row]); vectors are columns, so
// (A * B) * v applies B first. Projection matrices map to OpenGL-style clip space: x, y and z
// in [-1, 1] after the divide, with view space looking down -z (as a camera's view matrix gives).
class Matrix4x4 {
public:
    static constexpr int kSize = 4;
    static constexpr int kCount = kSize * kSize;

    float m[kCount] = {};

    // All zero.
    constexpr Matrix4x4() = default;

    static Matrix4x4 Zero() { return {}; }
    static Matrix4x4 Identity();
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Scale(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees, aspect = width / height. A view-space point at
    // z = -near maps to depth -1, at z = -far to +1.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Object-to-world matrix of something at from looking at to with the given up (its +z faces to).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // General inverse; a singular matrix gives Zero().
    Matrix4x4 inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    Matrix4x4 transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
    float determinant() const;
    bool isIdentity() const;

    float& operator()(int row, int col) {
        assert(InRange(row, col));
        return m[col * kSize + row];
    }
    float operator()(int row, int col) const {
        assert(InRange(row, col));
        return m[col * kSize + row];
    }
    Vector4 GetColumn(int col) const;
    void SetColumn(int col, const Vector4& v);
    Vector4 GetRow(int row) const;
    void SetRow(int row, const Vector4& v);

    // Full transform with the perspective divide by w (w of 0 leaves the result undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: the bottom row is ignored.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        const Matrix4x4& a = *this;
        return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    }
    // Direction transform: no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    // Position (column 3), and the rotation / lossy scale (column lengths) of a TRS matrix.
    // A negative scale or shear is not recovered; a zero column gives identity rotation.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;

private:
    static constexpr bool InRange(int row, int col) { return row >= 0 && row < kSize && col >= 0 && col < kSize; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

// Element-wise comparison within eps.
bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

} // namespace engine
