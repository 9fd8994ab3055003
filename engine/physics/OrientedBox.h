#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

// A box in world space: its centre and three half-edge vectors. Under a sheared parent transform
// the edges need not be perpendicular (a parallelepiped); the overlap test stays exact for that,
// the closest-point query is exact only for perpendicular edges.
struct OrientedBox {
    static constexpr int kAxisCount = 3;

    Vector3 center;
    Vector3 halfAxes[kAxisCount] = {Vector3::Right() * 0.5f, Vector3::Up() * 0.5f, Vector3::Forward() * 0.5f};

    // The axis-aligned box as an oriented one.
    static OrientedBox FromBounds(const Bounds& b);

    // The smallest axis-aligned box around it.
    Bounds bounds() const;
    // Half the length of the box's shadow on the line along `axis` (in units of axis's length).
    float ProjectedRadius(const Vector3& axis) const;
    // True when the boxes overlap or touch (separating axis test).
    bool Intersects(const OrientedBox& other) const;
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // True when the sphere overlaps or touches the box.
    bool IntersectsSphere(const Vector3& sphereCenter, float radius) const;
};

} // namespace engine
