#include "engine/core/UpdateLists.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookCall.h"

namespace engine {

namespace {

bool UpdateOrder(const Component* a, const Component* b) {
    if (a->type().executionOrder != b->type().executionOrder)
        return a->type().executionOrder < b->type().executionOrder;
    return a->GetInstanceID() < b->GetInstanceID();
}

// Adds `more` to the sorted `list`, keeping it sorted.
void MergeSorted(std::vector<Component*>& list, std::vector<Component*>& more) {
    if (more.empty()) return;
    std::stable_sort(more.begin(), more.end(), UpdateOrder);
    const size_t mid = list.size();
    list.insert(list.end(), more.begin(), more.end());
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(), UpdateOrder);
}

// How many components ahead of the pass the prefetch runs.
constexpr size_t kPrefetchAhead = 4;

} // namespace

void UpdateLists::Add(Component* c) { m_pendingAdd.push_back(c); }

void UpdateLists::NoteLive(Component* c) {
    if (c->IsDestroying()) return;
    NoteAwake(c);
    if (!c->m_started && c->m_onUpdateList) QueueStart(c);
}

void UpdateLists::QueueStart(Component* c) {
    if (c->m_startPending) return;
    c->m_startPending = true;
    m_pendingStart.push_back(c);
}

void UpdateLists::NoteAwake(Component* c) {
    if (c->IsDestroying()) return;
    if (c->m_updateDormant) {
        c->m_updateDormant = false;
        Reinsert(m_update, c);
    }
    if (c->m_lateUpdateDormant) {
        c->m_lateUpdateDormant = false;
        Reinsert(m_lateUpdate, c);
    }
}

void UpdateLists::Reinsert(std::vector<Component*>& list, Component* c) {
    const auto at = std::lower_bound(list.begin(), list.end(), c, UpdateOrder);
    const auto index = static_cast<size_t>(at - list.begin());
    list.insert(at, c);
    if (m_running != &list) return;
    if (index <= m_cursor) ++m_cursor;
    for (Found& f : m_found)
        if (f.index >= index) ++f.index;
}

bool UpdateLists::SetAside(Component* c, bool late) {
    if (c->IsDestroying()) return false;
    const bool live = c->m_enabledCalled || (c->m_enabled && c->m_gameObject->activeInHierarchy());
    if (live && !(late ? c->m_lateUpdateAsleep : c->m_updateAsleep)) return false;
    (late ? c->m_lateUpdateDormant : c->m_updateDormant) = true;
    return true;
}

void UpdateLists::SetAsideSleepers(std::vector<Component*>& list, bool late) {
    bool hold = m_foundHold;
    for (const Found& f : m_found)
        if (f.index >= list.size() || list[f.index] != f.c) hold = false;
    if (!hold) {
        std::erase_if(list, [late](Component* c) { return SetAside(c, late); });
        return;
    }
    // Only the found places are looked at; the runs between them slide down whole.
    size_t write = 0;
    size_t read = 0;
    for (const Found& f : m_found) {
        if (!SetAside(f.c, late)) continue;
        if (write != read)
            std::copy(list.begin() + static_cast<std::ptrdiff_t>(read),
                      list.begin() + static_cast<std::ptrdiff_t>(f.index),
                      list.begin() + static_cast<std::ptrdiff_t>(write));
        write += f.index - read;
        read = f.index + 1;
    }
    if (read == 0) return;
    std::copy(list.begin() + static_cast<std::ptrdiff_t>(read), list.end(),
              list.begin() + static_cast<std::ptrdiff_t>(write));
    list.resize(write + (list.size() - read));
}

void UpdateLists::Join() {
    if (m_pendingAdd.empty()) return;
    // The waiting list and the scratch list trade buffers, so a warm frame allocates nothing.
    std::vector<Component*>& adds = m_joining;
    adds.clear();
    adds.swap(m_pendingAdd);
    std::vector<Component*>& upd = m_joinUpdate;
    std::vector<Component*>& late = m_joinLate;
    upd.clear();
    late.clear();
    for (Component* c : adds) {
        if (c->IsDestroying()) continue;
        c->m_onUpdateList = true;
        if (c->type().hasUpdate) upd.push_back(c);
        if (c->type().hasLateUpdate) late.push_back(c);
        if (!c->m_started && c->m_enabledCalled) QueueStart(c);
    }
    MergeSorted(m_update, upd);
    MergeSorted(m_lateUpdate, late);
    adds.clear();
}

void UpdateLists::RunStarts() {
    // The waiting list's buffer and this one's trade places, so neither is allocated again.
    m_starting.clear();
    m_starting.swap(m_pendingStart);
    // Off the queue: a Start below may queue any of them again, for the next RunStarts.
    for (Component* c : m_starting) c->m_startPending = false;
    std::sort(m_starting.begin(), m_starting.end(), UpdateOrder);
    for (Component* c : m_starting) {
        if (c->IsDestroying() || c->m_started) continue;
        if (!c->isActiveAndEnabled()) continue; // waits again when it becomes live
        c->m_started = true;
        CallHook(c, "Start", [&] { c->Start(); });
    }
    m_starting.clear();
}

void UpdateLists::RunUpdates(bool late) {
    if (late) RunPass<true>(m_lateUpdate);
    else RunPass<false>(m_update);
}

template <bool Late>
void UpdateLists::RunPass(std::vector<Component*>& list) {
    // Only components put back during the pass can lengthen the list; components that join the
    // lists during it wait for the next Join.
    m_running = &list;
    m_found.clear();
    m_foundHold = true;
    // Room for every component of the list, so a pass allocates only when its list has grown.
    if (m_found.capacity() < list.size()) m_found.reserve(list.size() * 2);
    for (m_cursor = 0; m_cursor < list.size(); ++m_cursor) {
        // The components are scattered on the heap: the lines a later one's checks and call read
        // are asked for ahead, so they are on their way while this one runs (a hint; it reads
        // nothing).
        if (m_cursor + kPrefetchAhead < list.size()) {
            const Component* ahead = list[m_cursor + kPrefetchAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->m_lateUpdateAsleep);
        }
        Component* c = list[m_cursor];
        if (Late ? c->m_lateUpdateAsleep : c->m_updateAsleep) {
            m_found.push_back({m_cursor, c});
            continue;
        }
        // A component whose OnEnable ran is enabled on an active object (going inactive or disabled
        // calls its OnDisable at once), so its object is read only for one that is not live.
        if (!c->m_enabledCalled) {
            m_found.push_back({m_cursor, c});
            if (!c->m_enabled || !c->m_gameObject->activeInHierarchy()) continue;
        }
        assert(c->m_enabled && c->m_gameObject->activeInHierarchy());
        if (!c->m_started || c->IsDestroying()) continue;
        if constexpr (Late) CallHook(c, "LateUpdate", [&] { c->LateUpdate(); });
        else CallHook(c, "Update", [&] { c->Update(); });
    }
    m_running = nullptr;
    if (!m_found.empty()) SetAsideSleepers(list, Late);
    m_found.clear();
}

void UpdateLists::RemoveDestroying() {
    // Inside a pass (a flush asked for by an update) the places the pass found no longer hold.
    if (m_running) m_foundHold = false;
    for (Component* c : m_pendingStart)
        if (c->IsDestroying()) c->m_startPending = false;
    auto dead = [](const Component* c) { return c->IsDestroying(); };
    for (std::vector<Component*>* v : {&m_update, &m_lateUpdate, &m_pendingAdd, &m_pendingStart})
        v->erase(std::remove_if(v->begin(), v->end(), dead), v->end());
}

} // namespace engine
