#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The components that take part in the frame. A new component waits until the next Join; then it
// is on the update list if its class overrides Update, on the late-update list if it overrides
// LateUpdate, and waits for its Start once it is live (enabled on an active object). Both lists
// and the starts run in update order: the class's execution order (lower first), then the order in
// which components were made. Components are observed, never owned; a destroyed one must be taken
// off with RemoveDestroying before it is freed.
class UpdateLists {
public:
    // A new component: it joins at the next Join.
    void Add(Component* c);
    // A listed component that became live and has not started: it starts at the next RunStarts.
    void NoteLive(Component* c);
    // Moves the waiting components onto the lists, in order.
    void Join();
    // Starts the live components that wait for it, in order. Components made by a Start start in
    // the next frame.
    void RunStarts();
    // Calls Update (or LateUpdate) of every started component that is enabled on an active object
    // and not being destroyed. Components listed during the pass are first called next frame.
    void RunUpdates(bool late);
    // Takes every component that is being destroyed off the lists.
    void RemoveDestroying();

    size_t updatingCount() const { return m_update.size(); }

private:
    std::vector<Component*> m_pendingAdd; // not yet on the lists
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_update; // in update order
    std::vector<Component*> m_lateUpdate;
};

} // namespace engine
