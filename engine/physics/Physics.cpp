#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Colliders that joined in OnEnable and have not left yet. Handles, so an entry that outlived its
// collider reads null instead of dangling.
std::vector<Handle<Collider>> g_colliders;

} // namespace

bool Physics::s_queriesHitTriggers = true;

void Physics::Register(Collider& collider) { g_colliders.emplace_back(&collider); }

void Physics::Unregister(Collider& collider) {
    const ObjectId id = collider.id();
    g_colliders.erase(std::remove_if(g_colliders.begin(), g_colliders.end(),
                                     [id](const Handle<Collider>& h) { return h.id() == id || !h; }),
                      g_colliders.end());
}

bool Physics::LayerInMask(int layer, int layerMask) {
    if (layer < 0 || layer >= GameObject::kLayerCount) return false;
    return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

bool Physics::Queryable(const Collider& collider, int layerMask) {
    // The layer first: it is the cheapest test and turns most colliders away.
    const GameObject* object = collider.gameObject();
    return object && LayerInMask(object->layer(), layerMask) && collider.IsLive() &&
           (s_queriesHitTriggers || !collider.isTrigger());
}

std::vector<Collider*> Physics::ActiveColliders() {
    std::vector<Collider*> out;
    ActiveColliders(out);
    return out;
}

void Physics::ActiveColliders(std::vector<Collider*>& out) {
    out.clear();
    out.reserve(g_colliders.size());
    for (const auto& h : g_colliders)
        if (Collider* c = h.Get(); c && c->IsLive()) out.push_back(c);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // The shape tests run no game code, so the registry is walked as it stands.
    bool found = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (const auto& h : g_colliders) {
        const Collider* c = h.Get();
        if (!c || !Queryable(*c, layerMask)) continue;
        if (c->Raycast(ray, best, candidate) && (!found || candidate.distance < best)) {
            best = candidate.distance;
            hit = candidate;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit unused;
    return Raycast(ray, unused, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    RaycastHit candidate;
    for (const auto& h : g_colliders)
        if (const Collider* c = h.Get(); c && Queryable(*c, layerMask) && c->Raycast(ray, maxDistance, candidate))
            hits.push_back(candidate);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f)) return out;
    for (const auto& h : g_colliders)
        if (Collider* c = h.Get(); c && Queryable(*c, layerMask) && c->OverlapsSphere(center, radius)) out.push_back(c);
    return out;
}

} // namespace engine
