#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Scene queries against every live collider (enabled, on an object active in the hierarchy, not
// marked for destruction). A layer mask has bit i set to include layer i. Triggers are hit while
// queriesHitTriggers() is true (the default).
class Physics {
public:
    Physics() = delete;

    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer except "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // The nearest hit within maxDistance; false (and `hit` untouched) when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers);
    // Every collider hit within maxDistance (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = kAllLayers);
    // Every collider overlapping or touching the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers);

    static bool queriesHitTriggers() { return s_queriesHitTriggers; }
    static void SetQueriesHitTriggers(bool hit) { s_queriesHitTriggers = hit; }

    // True when layer (0..31) is in the mask.
    static bool LayerInMask(int layer, int layerMask);
    // Every live collider, in registration order.
    static std::vector<Collider*> ActiveColliders();
    // The same into `out` (emptied first; no allocation once it has grown).
    static void ActiveColliders(std::vector<Collider*>& out);
    // Changes whenever a collider joins (becomes enabled and active).
    static uint64_t joinEpoch() { return s_joinEpoch; }
    // Changes whenever a collider joins or leaves: while it stays, every collider in Registered()
    // is still registered (and so still exists).
    static uint64_t registryEpoch() { return s_registryEpoch; }
    // The registered colliders, in registration order (an entry may read null or not be live).
    static const std::vector<Handle<Collider>>& Registered();

private:
    friend class Collider;
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    // Live, in the mask, and a trigger only when queries hit triggers.
    static bool Queryable(const Collider& collider, int layerMask);

    static bool s_queriesHitTriggers;
    static inline uint64_t s_joinEpoch = 0;
    static inline uint64_t s_registryEpoch = 0;
};

} // namespace engine
