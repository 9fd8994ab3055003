/*
 * Builds, combines, inverts and takes apart 4x4 transforms that act on column vectors, with
 * elements stored column by column. TRS is the base of Translate, Scale, Rotate and LookAt, and
 * puts the scaled axes in the first three columns and the position in the fourth; rotation() and
 * lossyScale() read those columns back. The determinant and the inverse share one set of 2x2
 * sub-determinants, computed in double to limit the rounding lost when large products cancel.
 */
#include "engine/math/Matrix4x4.h"

namespace engine {

namespace {
constexpr int N = Matrix4x4::kSize;

// The 3x3 rotation of a unit quaternion, as (row, col).
void RotationElements(const Quaternion& qIn, float r[3][3]) {
    // The formulas below hold only for unit length; without this step the quaternion's length
    // would leak into the matrix as scale.
    const Quaternion q = Quaternion::Normalize(qIn);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5: this gives 0, r[1][0] gives 1,
    // and the x axis turns onto y.
    r[0][0] = 1.0f - 2.0f * (yy + zz);
    r[0][1] = 2.0f * (xy - wz);
    r[0][2] = 2.0f * (xz + wy);
    r[1][0] = 2.0f * (xy + wz);
    r[1][1] = 1.0f - 2.0f * (xx + zz);
    r[1][2] = 2.0f * (yz - wx);
    r[2][0] = 2.0f * (xz - wy);
    r[2][1] = 2.0f * (yz + wx);
    r[2][2] = 1.0f - 2.0f * (xx + yy);
}

// 2x2 sub-determinants of the top two rows (s) and the bottom two rows (c), in double;
// the determinant and the inverse are built from them.
struct SubDeterminants {
    // The index names a column pair: 0 is (0,1), 1 is (0,2), 2 is (0,3), 3 is (1,2), 4 is (1,3)
    // and 5 is (2,3), the same for s and c.
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
    double det;
};

SubDeterminants ComputeSubDeterminants(const Matrix4x4& mat) {
    const auto a = [&mat](int row, int col) { return static_cast<double>(mat(row, col)); };
    SubDeterminants d{};
    d.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    d.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    d.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    d.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    d.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    d.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    d.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    d.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    d.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    d.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    d.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    d.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each s is multiplied by the c of the two columns it does not use, so s0 on (0,1) goes with
    // c5 on (2,3). The signs belong to that pairing and change if the numbering does.
    d.det = d.s0 * d.c5 - d.s1 * d.c4 + d.s2 * d.c3 + d.s3 * d.c2 - d.s4 * d.c1 + d.s5 * d.c0;
    return d;
}
} // namespace

Matrix4x4 Matrix4x4::Identity() {
    // Only the diagonal is written, so this depends on a new matrix starting as all zeros; the
    // builders below do too.
    Matrix4x4 r;
    for (int i = 0; i < N; ++i) r(i, i) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r;
    if (rot.x == 0.0f && rot.y == 0.0f && rot.z == 0.0f) {
        // No rotation (any w normalises to it): the scale on the diagonal, the position beside.
        r(0, 0) = scale.x;
        r(1, 1) = scale.y;
        r(2, 2) = scale.z;
        r(0, 3) = pos.x;
        r(1, 3) = pos.y;
        r(2, 3) = pos.z;
        r(3, 3) = 1.0f;
        return r;
    }
    float e[3][3];
    RotationElements(rot, e);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns applies scale before rotation, along the object's own axes. With x
        // scale 2 and a quarter turn about z, (1, 0, 0) goes to (0, 2, 0) before pos is added.
        for (int col = 0; col < 3; ++col) r(row, col) = e[row][col] * scale[col];
        r(row, 3) = pos[row];
    }
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::Identity(), Vector3::One()); }

Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::Zero(), Quaternion::Identity(), v); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }

// Maps the box to -1..1 on each axis; with left 0 and right 10, x = 5 lands on 0. The view looks
// down -z, so z = -zNear gives -1 and z = -zFar gives 1. The two limits of a pair must differ, or
// the division is by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

// fovDeg is the full vertical angle; at 90 degrees f is 1. zNear must not be 0, or r(2, 3)
// vanishes and every depth comes out as 1.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, so the later division by w shrinks distant points. r(3, 3) has to stay
    // 0 for this.
    r(3, 2) = -1.0f;
    return r;
}

// Places an object at from, turned towards to. This is not a view matrix: mapping world points
// into that frame takes its inverse().
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::inverse() const {
    const auto a = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    const SubDeterminants d = ComputeSubDeterminants(*this);
    // An all-zero matrix is the sign of failure. The test is for exactly zero, so a nearly
    // singular matrix still gets an inverse, with very large elements.
    if (d.det == 0.0 || !std::isfinite(d.det)) return Zero();
    const double s0 = d.s0, s1 = d.s1, s2 = d.s2, s3 = d.s3, s4 = d.s4, s5 = d.s5;
    const double c0 = d.c0, c1 = d.c1, c2 = d.c2, c3 = d.c3, c4 = d.c4, c5 = d.c5;
    const double k = 1.0 / d.det;
    // The transposed cofactors: the left two columns use c, the right two s. For Scale(2, 2, 2)
    // the first element is 2 * 2 = 4 and det is 8, giving 0.5.
    const double b[N][N] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    Matrix4x4 r;
    for (int row = 0; row < N; ++row)
        for (int col = 0; col < N; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < N; ++row)
        for (int col = 0; col < N; ++col) r(row, col) = (*this)(col, row);
    return r;
}

float Matrix4x4::determinant() const { return static_cast<float>(ComputeSubDeterminants(*this).det); }

// Exact, so a matrix times its computed inverse may fail here; ApproxEqual suits that case.
bool Matrix4x4::isIdentity() const { return *this == Identity(); }

Vector4 Matrix4x4::GetColumn(int col) const {
    // Callers must keep col in range, as the assert is gone in builds with NDEBUG.
    assert(col >= 0 && col < N);
    return {m[col * N], m[col * N + 1], m[col * N + 2], m[col * N + 3]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    assert(col >= 0 && col < N);
    for (int row = 0; row < N; ++row) m[col * N + row] = v[row];
}

Vector4 Matrix4x4::GetRow(int row) const {
    assert(row >= 0 && row < N);
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    assert(row >= 0 && row < N);
    for (int col = 0; col < N; ++col) (*this)(row, col) = v[col];
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // Undoes the perspective scaling; for a TRS matrix w is 1 and nothing changes. With w = 0,
    // such as a point at z = 0 under Perspective, the undivided value is returned.
    if (r.w == 0.0f) return r.xyz();
    return r.xyz() / r.w;
}

// Leaves out the fourth column, so directions and offsets are turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 right = GetColumn(0).xyz().normalized();
    const Vector3 up = GetColumn(1).xyz().normalized();
    const Vector3 fwd = GetColumn(2).xyz().normalized();
    // An axis scaled to zero has no direction left to read. right serves only this check, so a
    // negative x scale does not affect the result.
    if (right == Vector3::Zero() || up == Vector3::Zero() || fwd == Vector3::Zero()) return Quaternion::Identity();
    return Quaternion::LookRotation(fwd, up);
}

// Lengths carry no sign: Scale((-2, 1, 1)) reads back as (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude()};
}

// The product applies b first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Column by column (the storage order), each element summed over k in order, so the compiler
    // works on whole columns at once.
    Matrix4x4 r;
    const float* am = a.m;
    for (int col = 0; col < N; ++col) {
        // Column col of the result is a applied to column col of b, whose four elements weight the
        // four columns of a.
        const float* bc = b.m + col * N;
        float* rc = r.m + col * N;
        for (int row = 0; row < N; ++row)
            rc[row] = am[row] * bc[0] + am[N + row] * bc[1] + am[2 * N + row] * bc[2] + am[3 * N + row] * bc[3];
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 r;
    for (int row = 0; row < N; ++row) r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < Matrix4x4::kCount; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// eps is absolute and the same for every element, so large positions are held to the same margin
// as rotation terms.
bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < Matrix4x4::kCount; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

} // namespace engine
