#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/SameBits.h"

namespace engine {

namespace {

constexpr float kHalf = 0.5f;
constexpr int kAxes = 3;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

} // namespace

void BoxCollider::Describe(TypeBuilder& b) {
    Collider::Describe(b);
    b.Field("center", &BoxCollider::m_center);
    b.Field("size", &BoxCollider::m_size);
}

void BoxCollider::Refresh() const {
    const Transform* t = transform();
    // Compared bit for bit: a NaN matches itself, and -0 does not match 0.
    if (m_madeAtVersion == t->version() && SameBits(m_madeFromCenter, m_center) && SameBits(m_madeFromSize, m_size))
        return;
    const Matrix4x4& m = t->localToWorldMatrix();
    const Vector3 half = Abs(m_size) * kHalf;
    m_worldBox.center = m.MultiplyPoint3x4(m_center);
    m_worldBox.halfAxes[0] = m.MultiplyVector({half.x, 0.0f, 0.0f});
    m_worldBox.halfAxes[1] = m.MultiplyVector({0.0f, half.y, 0.0f});
    m_worldBox.halfAxes[2] = m.MultiplyVector({0.0f, 0.0f, half.z});
    m_worldBounds = m_worldBox.bounds();
    m_madeFromCenter = m_center;
    m_madeFromSize = m_size;
    m_madeAtVersion = t->version();
}

const OrientedBox& BoxCollider::worldBox() const {
    Refresh();
    return m_worldBox;
}

Bounds BoxCollider::bounds() const {
    Refresh();
    return m_worldBounds;
}

bool BoxCollider::OverlapsSphere(const Vector3& c, float radius) const {
    return worldBox().IntersectsSphere(c, radius);
}

bool BoxCollider::OverlapsBox(const OrientedBox& box) const { return worldBox().Intersects(box); }

bool BoxCollider::Overlaps(const Collider& other) const { return other.OverlapsBox(worldBox()); }

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    if (toLocal.determinant() == 0.0f) return false; // a zero scale leaves no box to hit
    // A local point o + t*d maps to the world point at distance t along the unit world ray.
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    const Vector3 half = Abs(m_size) * kHalf;
    const Vector3 lo = m_center - half, hi = m_center + half;
    float tNear = Mathf::NegativeInfinity, tFar = Mathf::Infinity;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int i = 0; i < kAxes; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        float sign = -1.0f; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false; // behind, inside, or too far
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    // Normals go through the inverse transpose: row `nearAxis` of the world-to-local matrix.
    const Vector4 row = toLocal.GetRow(nearAxis);
    hit.normal = (Vector3(row.x, row.y, row.z) * nearSign).normalized();
    hit.textureCoord = Vector2::Zero();
    return true;
}

} // namespace engine
