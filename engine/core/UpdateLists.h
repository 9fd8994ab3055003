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
//
// A listed component that is not live (a pooled object put away, a disabled component), or whose
// update (late update) sleeps, is set aside after the pass that finds it so, and costs the passes nothing
// until it goes live again (NoteLive) or wakes (NoteAwake), when it goes back to its place in the
// order. One that goes live during a pass, at a place the pass
// has not reached yet, is still called in that pass, as if it had never been set aside.
class UpdateLists {
public:
    // A new component: it joins at the next Join.
    void Add(Component* c);
    // A component that became live: one set aside goes back on its lists; one not started yet
    // starts at the next RunStarts.
    void NoteLive(Component* c);
    // A component whose update or late update woke from sleep: one set aside goes back on its lists.
    void NoteAwake(Component* c);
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

    // The components on the update list, live or not yet set aside.
    size_t updatingCount() const { return m_update.size(); }

private:
    // Puts a component set aside back in its place in `list`; during that list's pass, a place
    // before the pass's cursor moves the cursor on.
    void Reinsert(std::vector<Component*>& list, Component* c);
    // Puts `c` on the queue for its Start, unless it is on it.
    void QueueStart(Component* c);
    // Whether `c` leaves its list until it is live or awake again; marks it so.
    static bool SetAside(Component* c, bool late);
    // Sets aside the components the pass over `list` found not live or asleep (m_found), those
    // that still are; every such component of the list when the found places no longer hold.
    void SetAsideSleepers(std::vector<Component*>& list, bool late);
    template <bool Late>
    void RunPass(std::vector<Component*>& list);

    std::vector<Component*> m_pendingAdd; // not yet on the lists
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_starting; // the components RunStarts is starting
    std::vector<Component*> m_joining;  // the components Join is placing, and the lists they join
    std::vector<Component*> m_joinUpdate;
    std::vector<Component*> m_joinLate;
    std::vector<Component*> m_update; // in update order
    std::vector<Component*> m_lateUpdate;
    // The list whose pass is running (null between passes) and the index it has reached.
    std::vector<Component*>* m_running = nullptr;
    size_t m_cursor = 0;
    // The places in the running list of the components its pass found not live or asleep, in
    // list order, kept up to date as components are put back; false in m_foundHold when the list
    // changed otherwise during the pass.
    struct Found {
        size_t index;
        Component* c;
    };
    std::vector<Found> m_found;
    bool m_foundHold = true;
};

} // namespace engine
