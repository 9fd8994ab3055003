// The end-of-frame flush of World: delayed destroys that are due, scene unloads, destroys, and
// queued scene loads, pass after pass until nothing is queued.
#include <algorithm>
#include <unordered_set>

#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A flush that does not settle within this many passes is an endless chain of destroys or loads.
constexpr int kMaxFlushPasses = 64;

// The queued roots that are not inside another queued root (those go with it), each once. Walks
// up every root's parents, so the cost grows with the objects times their depth.
std::vector<GameObject*> OutermostRoots(const std::vector<GameObject*>& roots) {
    const std::unordered_set<const GameObject*> queued(roots.begin(), roots.end());
    std::unordered_set<const GameObject*> kept;
    std::vector<GameObject*> out;
    for (GameObject* r : roots) {
        bool inner = false;
        for (Transform* p = r->transform()->parent(); p && !inner; p = p->parent())
            inner = queued.count(p->gameObject()) > 0;
        if (!inner && kept.insert(r).second) out.push_back(r);
    }
    return out;
}

// Every object of the subtrees, roots included.
std::vector<GameObject*> Subtrees(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
    }
    return out;
}

} // namespace

void World::Flush() {
    for (int pass = 0; pass < kMaxFlushPasses; ++pass)
        if (!FlushOnce()) return;
    Log::Error("end-of-frame flush did not settle: objects keep destroying or loading others");
}

bool World::FlushOnce() {
    if (m_flushing) {
        Log::Error("World: a flush was asked for inside a flush; refused (the running flush goes on)");
        return false;
    }
    m_flushing = true;
    struct EndOfFlush {
        bool& flag;
        ~EndOfFlush() { flag = false; }
    } endOfFlush{m_flushing};
    MarkDueDestroys();
    bool worked = UnloadQueuedScenes();
    if (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        DestroyQueued();
        worked = true;
    }
    if (!m_pendingLoads.empty()) ProcessPendingLoads();
    // Hooks and loads of this pass may have queued more.
    return worked || !m_destroyQueue.empty() || !m_componentDestroyQueue.empty() || !m_unloadQueue.empty();
}

void World::MarkDueDestroys() {
    if (m_delayedDestroys.empty()) return;
    const double now = Time::timeAsDouble();
    // Those due are marked; the rest keep their order, in place.
    size_t kept = 0;
    for (size_t i = 0; i < m_delayedDestroys.size(); ++i) {
        if (m_delayedDestroys[i].due > now) {
            if (kept != i) m_delayedDestroys[kept] = m_delayedDestroys[i];
            ++kept;
        } else if (GameObject* g = m_delayedDestroys[i].object.Get()) {
            MarkDestroy(g);
        }
    }
    m_delayedDestroys.resize(kept);
}

bool World::UnloadQueuedScenes() {
    if (m_unloadQueue.empty()) return false;
    std::vector<uint32_t> ids;
    ids.swap(m_unloadQueue);
    for (uint32_t id : ids)
        for (auto& s : m_scenes)
            if (s->id() == id) UnloadNow(s.get());
    return true;
}

void World::DestroyQueued() {
    std::vector<GameObject*> roots;
    roots.swap(m_destroyQueue);
    std::vector<Component*> lone; // components destroyed without their object
    lone.swap(m_componentDestroyQueue);
    std::erase_if(lone, [](const Component* c) { return c->m_gameObject->m_destroying; }); // go with it

    const std::vector<GameObject*> doomed = OutermostRoots(roots);
    for (GameObject* r : doomed) CallDestroyHooks(r);
    for (Component* c : lone) CallDestroyHooks(c);

    const std::vector<GameObject*> leaving = Subtrees(doomed);
    DetachLeaving(leaving, lone);
    FreeLeaving(doomed, leaving, lone);
}

void World::CallDestroyHooks(GameObject* go) {
    // Children first, so each hook still sees its parent.
    const auto children = go->m_transform->children();
    for (Transform* t : children) CallDestroyHooks(t->gameObject());
    for (auto& c : go->m_components) {
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            CallHook(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : go->m_components)
        if (c->m_awoken) CallHook(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
}

void World::CallDestroyHooks(Component* c) {
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        CallHook(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->m_awoken) CallHook(c, "OnDestroy", [&] { c->OnDestroy(); });
}

void World::DetachLeaving(const std::vector<GameObject*>& objects, const std::vector<Component*>& lone) {
    // Components added by the hooks above leave with their objects too.
    auto leave = [this](Component* c) {
        m_routines.Stop(*c, {});
        c->m_destroying = true;
    };
    for (GameObject* g : objects)
        for (auto& c : g->m_components) leave(c.get());
    for (Component* c : lone) leave(c);
    m_lists.RemoveDestroying();
    m_routines.EndDestroyingHosts();
}

void World::FreeLeaving(const std::vector<GameObject*>& doomed, const std::vector<GameObject*>& objects,
                        const std::vector<Component*>& lone) {
    for (Component* c : lone) {
        GameObject* owner = c->m_gameObject;
        std::erase_if(owner->m_components, [c](const auto& p) { return p.get() == c; });
        ++owner->m_componentsVersion;
    }
    // Off their parents' child lists: one pass per parent, so many siblings cost no more than one.
    const std::unordered_set<const Transform*> leavingRoots = [&] {
        std::unordered_set<const Transform*> s;
        for (GameObject* r : doomed) s.insert(r->transform());
        return s;
    }();
    std::unordered_set<Transform*> parents;
    for (GameObject* r : doomed)
        if (Transform* p = r->transform()->parent()) parents.insert(p);
    for (Transform* p : parents) std::erase_if(p->m_children, [&](Transform* t) { return leavingRoots.count(t) > 0; });
    // The world owns every object: freeing one is dropping it from the list.
    for (GameObject* g : objects) m_objects[g->m_worldIndex].reset();
    std::erase(m_objects, nullptr);
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_worldIndex = i;
}

} // namespace engine
