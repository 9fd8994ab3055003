/*
 * Builds, grows and queries axis-aligned boxes stored as a centre and half-size. The queries work
 * from the two corners and treat each axis on its own, while SetMinMax turns corners back into the
 * stored form for both Encapsulate overloads.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

namespace {
// Ray components smaller than this are treated as parallel to the slab.
constexpr float kParallelEpsilon = 1e-12f;
} // namespace

// The corners are not sorted: mn must be <= mx on every axis, or extents go negative and Contains
// rejects every point.
void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// Half goes to each side: amount 2 adds 1 to extents, so the size grows by 2 about a fixed centre.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 mn = min();
    const Vector3 mx = max();
    return point.x >= mn.x && point.x <= mx.x && point.y >= mn.y && point.y <= mx.y && point.z >= mn.z &&
           point.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 mn = min(), mx = max(), omn = other.min(), omx = other.max();
    return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z && mx.z >= omn.z;
}

bool Bounds::IntersectRay(const Vector3& origin, const Vector3& dir, float& distance) const {
    const Vector3 mn = min();
    const Vector3 mx = max();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dir[axis]) < kParallelEpsilon) {
            // With no movement along this axis the ray stays in or out of the slab for good, so
            // origin alone decides.
            if (origin[axis] < mn[axis] || origin[axis] > mx[axis]) return false;
            continue;
        }
        // Slab -1..1, origin -3 and dir 2 give t1 = 1 and t2 = 2; a negative dir reverses them,
        // hence the swap.
        float t1 = (mn[axis] - origin[axis]) / dir[axis];
        float t2 = (mx[axis] - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // The whole overlap lies behind origin. On a miss, distance keeps the caller's value.
    if (tFar < 0.0f) return false;
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 mn = min();
    const Vector3 mx = max();
    return {Mathf::Clamp(point.x, mn.x, mx.x), Mathf::Clamp(point.y, mn.y, mx.y), Mathf::Clamp(point.z, mn.z, mx.z)};
}

// Gives 0 for a point inside; compare it with a squared radius.
float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

} // namespace engine
