#pragma once

namespace engine {

// Registers the collider classes by data name: "BoxCollider", "SphereCollider", "MeshCollider".
// Safe to call more than once.
void RegisterPhysicsTypes();

} // namespace engine
