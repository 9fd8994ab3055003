/*
 * Ties a collider's enabled state to the physics registry and supplies the shared ray and overlap
 * paths. Raycast filters out dead colliders and impossible rays, then RaycastLive runs the shape's
 * own test; the default overlap tests fall back on bounds().
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Collider::~Collider() {
    // Covers destruction without a prior OnDisable, which would have cleared the flag.
    if (m_registered) Physics::Unregister(*this);
}

void Collider::Describe(TypeBuilder& b) { b.Field("isTrigger", &Collider::m_isTrigger); }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!IsLive() || !RayCanHit(ray, maxDistance)) return false;
    return RaycastLive(ray, maxDistance, hit);
}

bool Collider::RaycastLive(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Filled locally so that a miss leaves the caller's hit unchanged.
    RaycastHit found;
    if (!RaycastShape(ray, maxDistance, found) || found.distance > maxDistance) return false;
    found.collider = const_cast<Collider*>(this);
    hit = found;
    return true;
}

bool Collider::OverlapsSphere(const Vector3& center, float radius) const {
    return bounds().SqrDistance(center) <= radius * radius;
}

bool Collider::OverlapsBox(const OrientedBox& box) const { return OrientedBox::FromBounds(bounds()).Intersects(box); }

bool Collider::Overlaps(const Collider& other) const { return other.OverlapsBox(OrientedBox::FromBounds(bounds())); }

void Collider::OnEnable() {
    // The flag keeps repeated calls from registering twice.
    if (m_registered) return;
    m_registered = true;
    Physics::Register(*this);
}

void Collider::OnDisable() {
    if (!m_registered) return;
    m_registered = false;
    Physics::Unregister(*this);
    PhysicsSystem::ColliderLeft(*this);
}

} // namespace engine
