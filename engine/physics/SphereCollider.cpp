/*
 * Answers overlap and ray questions for a sphere in world space. Each query first calls Refresh,
 * which runs Remake only when the transform's version, the local centre or the radius differs from
 * what the cached values were made from. The tests then read those cached values alone.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder& b) {
    Collider::Describe(b);
    b.Field("center", &SphereCollider::m_center);
    b.Field("radius", &SphereCollider::m_radius);
}

void SphereCollider::Remake() const {
    const Transform* t = transform();
    m_worldCenter = t->TransformPoint(m_center);
    const Vector3 s = t->lossyScale();
    const float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // Radius -0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    m_worldRadius = std::fabs(m_radius) * largest;
    m_madeFromCenter = m_center;
    m_madeFromRadius = m_radius;
    m_madeAtVersion = t->version();
    ++m_remakes;
}

Vector3 SphereCollider::worldCenter() const {
    Refresh();
    return m_worldCenter;
}

float SphereCollider::worldRadius() const {
    Refresh();
    return m_worldRadius;
}

bool SphereCollider::OverlapsSphere(const Vector3& c, float r) const {
    Refresh();
    const float reach = m_worldRadius + r;
    // Squares are compared to avoid a root; spheres that just touch count as overlapping.
    return (m_worldCenter - c).sqrMagnitude() <= reach * reach;
}

bool SphereCollider::OverlapsBox(const OrientedBox& box) const {
    Refresh();
    return box.IntersectsSphere(m_worldCenter, m_worldRadius);
}

bool SphereCollider::Overlaps(const Collider& other) const {
    Refresh();
    return other.OverlapsSphere(m_worldCenter, m_worldRadius);
}

bool SphereCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Refresh();
    const Vector3 c = m_worldCenter;
    const float r = m_worldRadius;
    const Vector3 oc = ray.origin - c;
    const float b = Vector3::Dot(oc, ray.direction);
    // Solves t*t + 2*b*t + cc = 0, which holds only for a unit-length direction. Starting 5 from
    // the centre of a radius 1 sphere and aimed at it: b = -5, cc = 24, disc = 1, t = 4.
    const float cc = oc.sqrMagnitude() - r * r;
    if (cc > 0.0f && b > 0.0f) return false; // outside and heading away
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false; // a ray starting inside does not hit
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // A zero radius has no outward direction to divide out, so the normal faces back along the
    // ray.
    hit.normal = r > 0.0f ? (hit.point - c) / r : -ray.direction;
    hit.textureCoord = Vector2::Zero();
    return true;
}

} // namespace engine
