#pragma once
#include <memory>
#include <vector>

#include "engine/core/Callback.h"

// A class-wide listener list of gameplay events (the static `Event...` fields; their handler types
// are the `delegateEv...` names). Handlers are engine::Callback values: one made from the same
// target and method as a listed one is a duplicate, so adding it again does nothing and removing it
// finds the listed one.
//
// Invoke calls the handlers that were listed when it began, in the order they were added: a handler
// added during a call is first called by the next one, and a handler removed during a call is
// still called by it (the list a call walks never changes under it). A handler whose component has
// been freed is never called, and dead handlers are dropped at the next add or remove, so a
// listener that forgot to unsubscribe costs nothing once it is gone. Main thread only.
//
// Adding or removing while no call is walking the list changes it in place, so a listener that
// comes and goes (a pooled object) allocates nothing once the list has grown; only a change made
// during a call copies the list.
template <class... Args>
class Delegate {
public:
    using Handler = engine::Callback<Args...>;

    // True when at least one handler is listed.
    bool HasListeners() const { return m_list && !m_list->empty(); }
    size_t Count() const { return m_list ? m_list->size() : 0; }
    // True when a handler equal to this one is listed; allocates nothing.
    bool Contains(const Handler& handler) const {
        if (!m_list) return false;
        for (const Handler& h : *m_list)
            if (h == handler) return true;
        return false;
    }

    // Appends the handler unless an equal one is listed; an empty handler is ignored.
    void Add(const Handler& handler) {
        if (!handler || Contains(handler)) return;
        List& list = Writable();
        std::erase_if(list, [](const Handler& h) { return !h.IsAlive(); });
        list.push_back(handler);
    }

    // Removes the handler equal to this one, if listed.
    void Remove(const Handler& handler) {
        if (!m_list) return;
        List& list = Writable();
        std::erase_if(list, [&](const Handler& h) { return h == handler || !h.IsAlive(); });
    }

    Delegate& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    Delegate& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    // Calls every handler listed now, in order; allocates nothing.
    void Invoke(Args... args) const {
        if (!HasListeners()) return;
        const std::shared_ptr<const List> hold = m_list;
        for (const Handler& h : *hold) h(args...);
    }

    // Forgets every handler.
    void Clear() { m_list.reset(); }

private:
    using List = std::vector<Handler>;

    // The list to change: this one when nothing else holds it (no call is walking it), else a
    // copy that replaces it, so the walking call keeps the list it began with.
    List& Writable() {
        if (!m_list) m_list = std::make_shared<List>();
        else if (m_list.use_count() > 1) m_list = std::make_shared<List>(*m_list);
        return *m_list;
    }

    std::shared_ptr<List> m_list;
};
