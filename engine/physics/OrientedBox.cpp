#include "engine/physics/OrientedBox.h"

#include <cmath>

namespace engine {

namespace {

// Axes shorter than this (relative to the edges they come from) are parallel edges and tell
// nothing; the face axes cover those cases.
constexpr float kDegenerateAxisRatio = 1e-10f;

bool SeparatedOn(const OrientedBox& a, const OrientedBox& b, const Vector3& axis, float scaleSq) {
    const float lenSq = axis.sqrMagnitude();
    if (lenSq <= kDegenerateAxisRatio * scaleSq || lenSq == 0.0f) return false;
    const float gap = std::fabs(Vector3::Dot(b.center - a.center, axis));
    return gap > a.ProjectedRadius(axis) + b.ProjectedRadius(axis);
}

} // namespace

OrientedBox OrientedBox::FromBounds(const Bounds& b) {
    OrientedBox box;
    box.center = b.center;
    box.halfAxes[0] = {b.extents.x, 0.0f, 0.0f};
    box.halfAxes[1] = {0.0f, b.extents.y, 0.0f};
    box.halfAxes[2] = {0.0f, 0.0f, b.extents.z};
    return box;
}

Bounds OrientedBox::bounds() const {
    Bounds b;
    b.center = center;
    for (const Vector3& a : halfAxes) b.extents += Vector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z));
    return b;
}

float OrientedBox::ProjectedRadius(const Vector3& axis) const {
    float r = 0.0f;
    for (const Vector3& a : halfAxes) r += std::fabs(Vector3::Dot(a, axis));
    return r;
}

bool OrientedBox::Intersects(const OrientedBox& other) const {
    // Any axis that separates the shadows proves the boxes apart; testing more axes than needed
    // is harmless. Candidates: the edges themselves, the face normals of both, and the edge
    // cross products.
    const OrientedBox* boxes[2] = {this, &other};
    for (const OrientedBox* box : boxes) {
        for (int i = 0; i < kAxisCount; ++i) {
            const Vector3& e = box->halfAxes[i];
            if (SeparatedOn(*this, other, e, e.sqrMagnitude())) return false;
            const Vector3& f = box->halfAxes[(i + 1) % kAxisCount];
            const Vector3& g = box->halfAxes[(i + 2) % kAxisCount];
            if (SeparatedOn(*this, other, Vector3::Cross(f, g), f.sqrMagnitude() * g.sqrMagnitude())) return false;
        }
    }
    for (const Vector3& a : halfAxes)
        for (const Vector3& b : other.halfAxes)
            if (SeparatedOn(*this, other, Vector3::Cross(a, b), a.sqrMagnitude() * b.sqrMagnitude())) return false;
    return true;
}

Vector3 OrientedBox::ClosestPoint(const Vector3& point) const {
    const Vector3 d = point - center;
    Vector3 result = center;
    for (const Vector3& a : halfAxes) {
        const float lenSq = a.sqrMagnitude();
        if (lenSq == 0.0f) continue;
        const float t = Mathf::Clamp(Vector3::Dot(d, a) / lenSq, -1.0f, 1.0f);
        result += a * t;
    }
    return result;
}

bool OrientedBox::IntersectsSphere(const Vector3& sphereCenter, float radius) const {
    return (ClosestPoint(sphereCenter) - sphereCenter).sqrMagnitude() <= radius * radius;
}

} // namespace engine
