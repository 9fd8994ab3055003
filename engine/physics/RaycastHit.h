#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

// What a ray cast found: the world-space point and surface normal, the distance along the ray,
// the collider hit, and the texture coordinate there (mesh colliders with UVs; zero otherwise).
// The collider pointer is valid for the frame of the query; keep a Handle to hold on longer.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Vector2 textureCoord;

    // The transform of the collider's object, or null for an empty hit.
    Transform* transform() const;
};

} // namespace engine
