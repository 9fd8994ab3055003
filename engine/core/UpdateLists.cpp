#include "engine/core/UpdateLists.h"

#include <algorithm>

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

bool Contains(const std::vector<Component*>& v, const Component* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// Adds `more` to the sorted `list`, keeping it sorted.
void MergeSorted(std::vector<Component*>& list, std::vector<Component*>& more) {
    if (more.empty()) return;
    std::stable_sort(more.begin(), more.end(), UpdateOrder);
    const size_t mid = list.size();
    list.insert(list.end(), more.begin(), more.end());
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(mid), list.end(), UpdateOrder);
}

} // namespace

void UpdateLists::Add(Component* c) { m_pendingAdd.push_back(c); }

void UpdateLists::NoteLive(Component* c) {
    if (!c->m_started && c->m_onUpdateList && !Contains(m_pendingStart, c)) m_pendingStart.push_back(c);
}

void UpdateLists::Join() {
    if (m_pendingAdd.empty()) return;
    std::vector<Component*> adds;
    adds.swap(m_pendingAdd);
    std::vector<Component*> upd, late;
    for (Component* c : adds) {
        if (c->IsDestroying()) continue;
        c->m_onUpdateList = true;
        if (c->type().hasUpdate) upd.push_back(c);
        if (c->type().hasLateUpdate) late.push_back(c);
        if (!c->m_started && c->m_enabledCalled && !Contains(m_pendingStart, c)) m_pendingStart.push_back(c);
    }
    MergeSorted(m_update, upd);
    MergeSorted(m_lateUpdate, late);
}

void UpdateLists::RunStarts() {
    std::vector<Component*> starting;
    starting.swap(m_pendingStart);
    std::sort(starting.begin(), starting.end(), UpdateOrder);
    for (Component* c : starting) {
        if (c->IsDestroying() || c->m_started) continue;
        if (!c->isActiveAndEnabled()) continue; // waits again when it becomes live
        c->m_started = true;
        CallHook(c, "Start", [&] { c->Start(); });
    }
}

void UpdateLists::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? m_lateUpdate : m_update;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (late && c->m_lateUpdateAsleep) continue;
        if (!c->m_started || c->IsDestroying() || !c->m_enabled || !c->m_gameObject->activeInHierarchy()) continue;
        if (late) CallHook(c, "LateUpdate", [&] { c->LateUpdate(); });
        else CallHook(c, "Update", [&] { c->Update(); });
    }
}

void UpdateLists::RemoveDestroying() {
    auto dead = [](const Component* c) { return c->IsDestroying(); };
    for (std::vector<Component*>* v : {&m_update, &m_lateUpdate, &m_pendingAdd, &m_pendingStart})
        v->erase(std::remove_if(v->begin(), v->end(), dead), v->end());
}

} // namespace engine
