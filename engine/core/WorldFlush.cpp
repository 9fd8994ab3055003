// The end-of-frame flush of World: delayed destroys that are due, scene unloads, destroys, and
// queued scene loads, pass after pass until nothing is queued.
#include <algorithm>
#include <vector>

#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A flush that does not settle within this many passes is an endless chain of destroys or loads.
constexpr int kMaxFlushPasses = 64;

// The queued roots that are not inside another queued root (those go with it), into `out`. Every
// object of a queued root's subtree was marked as destroying when it was queued, so a root is
// inside another when one of its parents is being destroyed. Walks up every root's parents, so the
// cost grows with the objects times their depth.
void OutermostRoots(const std::vector<GameObject*>& roots, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* r : roots) {
        bool inner = false;
        for (Transform* p = r->transform()->parent(); p && !inner; p = p->parent())
            inner = p->gameObject()->IsDestroying();
        if (!inner) out.push_back(r);
    }
}

// Every object of the subtrees, roots included, into `out` (`stack` is working room).
void Subtrees(const std::vector<GameObject*>& roots, std::vector<GameObject*>& stack, std::vector<GameObject*>& out) {
    out.clear();
    stack.assign(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        for (Transform* t : g->transform()->children()) stack.push_back(t->gameObject());
    }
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
    DestroyScratch& s = m_destroyScratch;
    // The queues trade buffers with the working lists, so neither is allocated again.
    s.roots.clear();
    s.roots.swap(m_destroyQueue);
    s.lone.clear(); // components destroyed without their object
    s.lone.swap(m_componentDestroyQueue);
    std::erase_if(s.lone, [](const Component* c) { return c->m_gameObject->m_destroying; }); // go with it

    OutermostRoots(s.roots, s.doomed);
    for (GameObject* r : s.doomed) CallDestroyHooks(r);
    for (Component* c : s.lone) CallDestroyHooks(c);

    Subtrees(s.doomed, s.walk, s.leaving);
    DetachLeaving(s.leaving, s.lone);
    FreeLeaving(s.doomed, s.leaving, s.lone);
    s.roots.clear();
    s.lone.clear();
    s.doomed.clear();
    s.leaving.clear();
}

void World::CallDestroyHooks(GameObject* go) {
    // Children first, so each hook still sees its parent. The children are those the object had
    // when the walk reached it (a hook may change the list), kept on one stack for the whole walk.
    std::vector<GameObject*>& children = m_destroyScratch.hookChildren;
    const size_t first = children.size();
    for (Transform* t : go->m_transform->children()) children.push_back(t->gameObject());
    const size_t end = children.size();
    for (size_t i = first; i < end; ++i) CallDestroyHooks(children[i]);
    children.resize(first);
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
    DestroyScratch& s = m_destroyScratch;
    s.leavingRoots.clear();
    s.parents.clear();
    for (GameObject* r : doomed) {
        s.leavingRoots.push_back(r->transform());
        if (Transform* p = r->transform()->parent()) s.parents.push_back(p);
    }
    std::sort(s.leavingRoots.begin(), s.leavingRoots.end());
    std::sort(s.parents.begin(), s.parents.end());
    s.parents.erase(std::unique(s.parents.begin(), s.parents.end()), s.parents.end());
    for (Transform* p : s.parents) {
        std::erase_if(p->m_children, [&](const Transform* t) {
            return std::binary_search(s.leavingRoots.begin(), s.leavingRoots.end(), t);
        });
        p->NoteChildren();
    }
    // The world owns every object: freeing one is dropping it from the list. A process that is
    // ending only drops them, and leaves their memory to the system.
    // Only the list from the first object freed on moves (the newest objects, freed most often,
    // are at its end).
    size_t first = m_objects.size();
    for (GameObject* g : objects) first = std::min(first, g->m_worldIndex);
    if (m_leaveMemory)
        for (GameObject* g : objects) (void)m_objects[g->m_worldIndex].release();
    else
        for (GameObject* g : objects) m_objects[g->m_worldIndex].reset();
    const auto from = m_objects.begin() + static_cast<std::ptrdiff_t>(first);
    m_objects.erase(std::remove(from, m_objects.end(), nullptr), m_objects.end());
    for (size_t i = first; i < m_objects.size(); ++i) m_objects[i]->m_worldIndex = i;
}

} // namespace engine
