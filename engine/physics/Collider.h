#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Base of the shapes ray casts and triggers see. A collider takes part while it is enabled on an
// object active in the hierarchy and not marked for destruction: it joins the physics registry in
// OnEnable and leaves it in OnDisable (and on destruction). A trigger reports overlaps
// (OnTriggerEnter / OnTriggerExit to the components of both objects, through PhysicsSystem).
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    // Data field "isTrigger".
    static void Describe(TypeBuilder& b);

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger) { m_isTrigger = trigger; }

    // The world-space axis-aligned box around the shape, from the current transform.
    virtual Bounds bounds() const = 0;

    // Casts the ray against this collider alone (layers and triggers do not matter here). True on
    // a hit within maxDistance, with `hit` filled (its collider is this one). A collider that is
    // not enabled on an active object, a ray with a zero direction, or a negative maxDistance never
    // hit. Solid shapes (box, sphere) are not hit by a ray starting inside them.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity) const {
        return Raycast(ray, maxDistance, hit);
    }

    // Overlap tests in world space; touching counts. The defaults use bounds(); box and sphere
    // colliders test their exact shapes.
    virtual bool OverlapsSphere(const Vector3& center, float radius) const;
    virtual bool OverlapsBox(const OrientedBox& box) const;
    // Shape against shape: each class calls the other's test with its own shape.
    virtual bool Overlaps(const Collider& other) const;

    // Enabled on an active object and not marked for destruction.
    bool IsLive() const { return !IsDestroying() && isActiveAndEnabled(); }
    // A SphereCollider: its bounds hold its world centre and radius.
    bool IsSphere() const { return m_isSphere; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape's own test: `ray.direction` is unit length, maxDistance >= 0. Fill point, normal,
    // distance and textureCoord; the caller sets the collider.
    virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    bool m_isTrigger = false;
    bool m_isSphere = false;

private:
    friend class Physics;
    friend class PhysicsSystem;
    // Whether a ray can hit anything within maxDistance (a direction and a reach of zero or more).
    static bool RayCanHit(const Ray& ray, float maxDistance) {
        return maxDistance >= 0.0f && ray.direction.sqrMagnitude() != 0.0f;
    }
    // Raycast for a collider known to be live and a ray that can hit.
    bool RaycastLive(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool m_registered = false;
    // Which trigger hooks the object's components take, kept by the contact sweep until the
    // object's component list changes.
    uint64_t m_hooksVersion = 0;
    bool m_objectListens = false;
    bool m_objectTakesStay = false;
};

} // namespace engine
