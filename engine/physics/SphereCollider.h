#pragma once
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local centre. Its world radius is `radius` times the largest magnitude of
// the object's lossy scale, so it stays round under any scale. Data fields "center", "radius",
// "isTrigger".
class SphereCollider : public Collider {
public:
    SphereCollider() { m_isSphere = true; }
    static void Describe(TypeBuilder& b);

    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& c) { m_center = c; }
    // In local units; a negative radius counts as its magnitude.
    float radius() const { return m_radius; }
    void SetRadius(float r) { m_radius = r; }

    // Kept until the transform, the centre or the radius changes.
    Vector3 worldCenter() const;
    float worldRadius() const;
    // Changes whenever the world centre and radius are worked out again (after the transform, the
    // centre or the radius changed): while it stays, so do they.
    uint64_t worldShapeSerial() const {
        Refresh();
        return m_remakes;
    }

    Bounds bounds() const override {
        Refresh();
        Bounds b;
        b.center = m_worldCenter;
        b.extents = {m_worldRadius, m_worldRadius, m_worldRadius};
        return b;
    }
    bool OverlapsSphere(const Vector3& center, float radius) const override;
    bool OverlapsBox(const OrientedBox& box) const override;
    bool Overlaps(const Collider& other) const override;

protected:
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    static constexpr float kDefaultRadius = 0.5f;
    // Brings the world centre and radius in line with the transform, the centre and the radius.
    // Compared bit for bit: a NaN matches itself, and -0 does not match 0.
    void Refresh() const {
        if (m_madeAtVersion == transform()->version() && SameBits(m_madeFromCenter, m_center) &&
            SameBits(m_madeFromRadius, m_radius))
            return;
        Remake();
    }
    void Remake() const;

    Vector3 m_center;
    float m_radius = kDefaultRadius;
    // The world centre and radius, and what they were made from.
    mutable Vector3 m_worldCenter;
    mutable float m_worldRadius = 0.0f;
    mutable Vector3 m_madeFromCenter;
    mutable float m_madeFromRadius = 0.0f;
    mutable uint64_t m_madeAtVersion = 0;
    mutable uint64_t m_remakes = 0;
};

} // namespace engine
