#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local space (centre and full edge sizes), carried by the object's whole
// transform: position, rotation and scale, its parents' included. Data fields "center", "size",
// "isTrigger".
class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder& b);

    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& c) { m_center = c; }
    // Full edge lengths in local units; a negative size counts as its magnitude.
    const Vector3& size() const { return m_size; }
    void SetSize(const Vector3& s) { m_size = s; }

    // The box in world space (kept until the transform, the centre or the size changes).
    const OrientedBox& worldBox() const;

    Bounds bounds() const override;
    bool OverlapsSphere(const Vector3& center, float radius) const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool Overlaps(const Collider& other) const override;

protected:
    // The slab test in the box's local space, so rotation and non-uniform scale are exact.
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    void Refresh() const;

    Vector3 m_center;
    Vector3 m_size = Vector3::One();
    // The world box and its bounds, and what they were made from.
    mutable OrientedBox m_worldBox;
    mutable Bounds m_worldBounds;
    mutable Vector3 m_madeFromCenter;
    mutable Vector3 m_madeFromSize;
    mutable uint64_t m_madeAtVersion = 0;
};

} // namespace engine
