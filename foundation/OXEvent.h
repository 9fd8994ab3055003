#pragma once
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"

// An event kept by value in the object (or class) that raises it: a list of listeners, in the order
// they were added. The list is made by the first AddEvent or RemoveEvent; copies made after that
// share it, so a listener added through any copy is seen by all. Subscribe with
// `ev = ev + listener` (or `ev += listener`), unsubscribe with `ev = ev - listener`.
//
// OXEvent<> takes no argument; OXEvent<T>, OXEvent<T1, T2> and so on pass their arguments unchanged
// to every listener. Main thread only.
template <class... Args>
class OXEvent {
public:
    using Listener = engine::Callback<Args...>;

    // True when the list exists and holds at least one listener.
    bool HasListeners() const { return m_vEvents && !m_vEvents->empty(); }

    // Makes the list if absent; appends the listener unless an equal one is already there.
    void AddEvent(const Listener& ev2) {
        List& list = EnsureList();
        for (const auto& l : list)
            if (*l == ev2) return;
        list.push_back(std::make_shared<Listener>(ev2));
    }

    // Makes the list if absent; removes the first listener equal to `ev2`, if any.
    void RemoveEvent(const Listener& ev2) {
        List& list = EnsureList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (**it == ev2) {
                list.erase(it);
                return;
            }
    }

    // A copy of `ev1` with `ev2` added; the owner stores it back into its field.
    friend OXEvent operator+(const OXEvent& ev1, const Listener& ev2) {
        OXEvent copy = ev1;
        copy.AddEvent(ev2);
        return copy;
    }
    // A copy of `ev1` with `ev2` removed.
    friend OXEvent operator-(const OXEvent& ev1, const Listener& ev2) {
        OXEvent copy = ev1;
        copy.RemoveEvent(ev2);
        return copy;
    }
    OXEvent& operator+=(const Listener& ev2) { return *this = *this + ev2; }
    OXEvent& operator-=(const Listener& ev2) { return *this = *this - ev2; }

    // Calls every listener in order. The list is read live: the count is read again before each
    // call, so a listener added during the firing is called in it, and a listener that removes
    // itself makes the one that moves into its place miss this firing. An exception thrown by a
    // listener leaves the firing. Makes no copy of the list and allocates nothing.
    void FastInvoke(Args... args) const {
        if (!HasListeners()) return;
        // Holds the list and the running listener, in case a listener replaces the event or
        // removes itself.
        const std::shared_ptr<List> hold = m_vEvents;
        const List& list = *hold;
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<Listener> current = list[i];
            (*current)(args...);
        }
    }
    void FastInvokeEvent(Args... args) const { FastInvoke(args...); }

    // Like FastInvoke, but a listener without a live target is skipped and an exception thrown by
    // a listener is caught; both are logged at information level and the firing goes on.
    void SafeInvoke(Args... args) const {
        if (!HasListeners()) return;
        const std::shared_ptr<List> hold = m_vEvents;
        const List& list = *hold;
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<Listener> current = list[i];
            // Callbacks carry no names: the listener is named by its place in the list.
            const std::string name = "Error Invoke -> listener " + std::to_string(i) +
                                     " -> Type = " + (current->target() ? "bound" : "free function");
            if (!current->target() || !current->IsAlive()) {
                engine::Log::Info(name + " -> Target Equals Null!");
                continue;
            }
            try {
                (*current)(args...);
            } catch (const std::exception& e) {
                engine::Log::Info(name + " -> Exception = " + e.what());
            } catch (...) {
                engine::Log::Info(name + " -> Exception = unknown exception");
            }
        }
    }
    void SafeInvokeEvent(Args... args) const { SafeInvoke(args...); }

    // Empties the list when it holds listeners; the list itself stays, still shared by copies.
    void Dispose() {
        if (HasListeners()) m_vEvents->clear();
    }

private:
    using List = std::vector<std::shared_ptr<Listener>>;
    List& EnsureList() {
        if (!m_vEvents) m_vEvents = std::make_shared<List>();
        return *m_vEvents;
    }

    std::shared_ptr<List> m_vEvents;
};
