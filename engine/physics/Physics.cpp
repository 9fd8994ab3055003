#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Colliders that joined in OnEnable and have not left yet. Handles, so an entry that outlived its
// collider reads null instead of dangling.
std::vector<Handle<Collider>> g_colliders;

// The registered colliders on one layer, in registration order: the answer to the last query made
// for that layer alone. Kept up to date by Register and Unregister, and built again when any
// object's layer changed or a query asks for another layer.
struct LayerList {
    int layer = -1;
    uint64_t layerEpoch = 0;
    std::vector<Handle<Collider>> colliders;
};
LayerList g_layerList;

// The one layer in `layerMask`, or -1 when it holds none or several.
int SingleLayer(int layerMask) {
    const auto bits = static_cast<uint32_t>(layerMask);
    if (bits == 0 || (bits & (bits - 1)) != 0) return -1;
    return std::countr_zero(bits);
}

bool OnLayer(const Collider& c, int layer) {
    const GameObject* object = c.gameObject();
    return object && object->layer() == layer;
}

// The colliders a query with `layerMask` needs to look at, in registration order.
const std::vector<Handle<Collider>>& Candidates(int layerMask) {
    const int layer = SingleLayer(layerMask);
    if (layer < 0 || layer >= GameObject::kLayerCount) return g_colliders;
    if (g_layerList.layer != layer || g_layerList.layerEpoch != GameObject::layerEpoch()) {
        g_layerList.layer = layer;
        g_layerList.layerEpoch = GameObject::layerEpoch();
        g_layerList.colliders.clear();
        for (const auto& h : g_colliders)
            if (const Collider* c = h.Get(); c && OnLayer(*c, layer)) g_layerList.colliders.push_back(h);
    }
    return g_layerList.colliders;
}

} // namespace

bool Physics::s_queriesHitTriggers = true;

const std::vector<Handle<Collider>>& Physics::Registered() { return g_colliders; }

void Physics::Register(Collider& collider) {
    ++s_joinEpoch;
    ++s_registryEpoch;
    g_colliders.emplace_back(&collider);
    if (g_layerList.layer >= 0 && OnLayer(collider, g_layerList.layer)) g_layerList.colliders.emplace_back(&collider);
}

void Physics::Unregister(Collider& collider) {
    ++s_registryEpoch;
    const ObjectId id = collider.id();
    const auto gone = [id](const Handle<Collider>& h) { return h.id() == id || !h; };
    std::erase_if(g_colliders, gone);
    std::erase_if(g_layerList.colliders, gone);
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
    if (!Collider::RayCanHit(ray, maxDistance)) return false;
    bool found = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (const auto& h : Candidates(layerMask)) {
        const Collider* c = h.Get();
        if (!c || !Queryable(*c, layerMask)) continue;
        if (c->RaycastLive(ray, best, candidate) && (!found || candidate.distance < best)) {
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
    for (const auto& h : Candidates(layerMask))
        if (const Collider* c = h.Get(); c && Queryable(*c, layerMask) && c->Raycast(ray, maxDistance, candidate))
            hits.push_back(candidate);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f)) return out;
    for (const auto& h : Candidates(layerMask))
        if (Collider* c = h.Get(); c && Queryable(*c, layerMask) && c->OverlapsSphere(center, radius)) out.push_back(c);
    return out;
}

} // namespace engine
