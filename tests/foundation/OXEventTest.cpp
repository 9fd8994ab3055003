#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "foundation/OXEvent.h"

namespace {

// Listeners that write their name into a shared journal, and can act on the event while it fires.
struct Journal {
    std::vector<std::string> calls;
};

struct Listener {
    std::string name;
    Journal* journal = nullptr;
    OXEvent<>* event = nullptr; // the event field this listener acts on
    Listener* toAdd = nullptr;  // added during the firing
    bool removeSelf = false;
    bool dispose = false;
    bool throws = false;

    void On() {
        journal->calls.push_back(name);
        if (removeSelf) *event = *event - OXEvent<>::Listener(this, &Listener::On);
        if (toAdd) *event = *event + OXEvent<>::Listener(toAdd, &Listener::On);
        if (dispose) event->Dispose();
        if (throws) throw std::runtime_error("listener " + name + " failed");
    }
};

OXEvent<>::Listener L(Listener& l) { return OXEvent<>::Listener(&l, &Listener::On); }

TEST(OXEventTest, AddingTheSameListenerTwiceCallsItOnce) {
    Journal j;
    Listener a{"a", &j};
    OXEvent<> ev;
    ev = ev + L(a);
    ev = ev + L(a);
    ev.FastInvoke();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a"}));

    Listener never{"never", &j};
    ev = ev - L(never); // never added: nothing changes
    j.calls.clear();
    ev.FastInvoke();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a"}));
}

TEST(OXEventTest, CopiesShareTheListOnceItExists) {
    Journal j;
    Listener a{"a", &j}, b{"b", &j};

    // Without a list, a result not stored back is lost.
    OXEvent<> fresh;
    (void)(fresh + L(a));
    EXPECT_FALSE(fresh.HasListeners());

    // Once the list exists, every copy shares it.
    OXEvent<> ev;
    ev = ev + L(a);
    OXEvent<> copy = ev;
    (void)(ev + L(b)); // not stored back, still in the shared list
    EXPECT_TRUE(copy.HasListeners());
    copy.FastInvoke();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a", "b"}));

    // A removal on an empty event makes the list, so later copies share it too.
    OXEvent<> made;
    made = made - L(a);
    OXEvent<> sharer = made;
    (void)(made + L(b));
    EXPECT_TRUE(sharer.HasListeners());
}

TEST(OXEventTest, ListenersAddedOrRemovedDuringAFiring) {
    struct Case {
        const char* what;
        int actor; // which of a, b, c acts
        bool removeSelf, addD, dispose;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"added during the firing is called in it", 1, false, true, false, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"removing itself makes the next one miss", 0, true, false, false, {"a", "c"}, {"b", "c"}},
        {"the last removing itself", 2, true, false, false, {"a", "b", "c"}, {"a", "b"}},
        {"emptying the list ends the firing", 0, false, false, true, {"a"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        OXEvent<> ev;
        Listener ls[4] = {{"a", &j, &ev}, {"b", &j, &ev}, {"c", &j, &ev}, {"d", &j, &ev}};
        Listener& actor = ls[c.actor];
        actor.removeSelf = c.removeSelf;
        actor.dispose = c.dispose;
        if (c.addD) actor.toAdd = &ls[3];
        for (int i = 0; i < 3; ++i) ev = ev + L(ls[i]);
        ev.FastInvoke();
        EXPECT_EQ(j.calls, c.first);
        actor.removeSelf = actor.dispose = false;
        actor.toAdd = nullptr;
        j.calls.clear();
        ev.FastInvoke();
        EXPECT_EQ(j.calls, c.second);
    }
}

TEST(OXEventTest, DisposeEmptiesTheSharedList) {
    Journal j;
    Listener a{"a", &j};
    OXEvent<> empty;
    empty.Dispose();
    EXPECT_FALSE(empty.HasListeners());

    OXEvent<> ev;
    ev = ev + L(a);
    OXEvent<> copy = ev;
    ev.Dispose();
    EXPECT_FALSE(ev.HasListeners());
    EXPECT_FALSE(copy.HasListeners());
    copy.FastInvoke();
    EXPECT_TRUE(j.calls.empty());
    // The list stays: a listener added through one copy is seen by the other.
    (void)(copy + L(a));
    EXPECT_TRUE(ev.HasListeners());
}

TEST(OXEventTest, ArgumentsReachEveryListenerUnchanged) {
    struct Sink {
        std::vector<std::string> got;
        void On(std::string s, int n) { got.push_back(s + ":" + std::to_string(n)); }
    };
    Sink s1, s2;
    OXEvent<std::string, int> ev;
    ev += OXEvent<std::string, int>::Listener(&s1, &Sink::On);
    ev += OXEvent<std::string, int>::Listener(&s2, &Sink::On);
    ev.FastInvoke("score", 7);
    EXPECT_EQ(s1.got, (std::vector<std::string>{"score:7"}));
    EXPECT_EQ(s2.got, (std::vector<std::string>{"score:7"}));
    ev -= OXEvent<std::string, int>::Listener(&s1, &Sink::On);
    ev.FastInvokeEvent("again", 8);
    EXPECT_EQ(s1.got.size(), 1u);
    EXPECT_EQ(s2.got.size(), 2u);
}

TEST(OXEventTest, FastInvokeLetsAnExceptionOutAndSafeInvokeGoesOn) {
    Journal j;
    OXEvent<> ev;
    Listener a{"a", &j, &ev}, b{"b", &j, &ev};
    a.throws = true;
    ev = ev + L(a) + L(b);
    EXPECT_THROW(ev.FastInvoke(), std::runtime_error);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a"}));

    j.calls.clear();
    engine::LogCapture cap;
    ev.SafeInvoke();
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Error Invoke -> "), 1);
    EXPECT_TRUE(cap.Contains("Exception = listener a failed"));
}

// A component listener, to see a destroyed target skipped.
class EventProbe : public engine::Component {
public:
    int calls = 0;
    void On() { ++calls; }
};

TEST(OXEventTest, SafeInvokeSkipsListenersWithoutALiveTarget) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("Probe");
    EventProbe* probe = go->AddComponent<EventProbe>();
    OXEvent<> ev;
    ev += OXEvent<>::Listener(probe, &EventProbe::On);
    static int freeCalls = 0;
    ev += OXEvent<>::Listener(+[] { ++freeCalls; });
    ev.SafeInvoke();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(freeCalls, 0); // a free function has no target: skipped

    world.DestroyImmediate(go);
    engine::LogCapture cap;
    ev.SafeInvoke(); // the freed component is not called
    EXPECT_EQ(cap.Count(engine::LogLevel::Info, "Target Equals Null!"), 2);
    ev.FastInvoke(); // neither does FastInvoke reach a freed component
    EXPECT_EQ(freeCalls, 1);
}

} // namespace
