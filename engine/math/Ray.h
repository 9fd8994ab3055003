#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // The direction is normalized; a (near) zero direction stays zero, and such a ray hits nothing.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}

    // The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
