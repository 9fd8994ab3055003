/*
 * Checks when coroutines hosted by a component start, resume, stop and get cleaned up. The tests
 * start routines on a Host, advance a World in frames of 1/60 s, then compare the host's marks,
 * the routine handles and the world's routine count. Timed marks carry the frame number at
 * resumption, so they pin down the exact frame and not just the order. Time is global and outlives
 * a single World, so it is reset for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> marks;
    // Writes one mark before each wait and "done" on the resumption after the last one, so
    // Frames(2) needs two steps to finish.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back("f" + std::to_string(i));
            co_await NextFrame();
        }
        marks.push_back("done");
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        marks.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitForRealSeconds(s);
        marks.push_back("real@" + std::to_string(Time::frameCount()));
    }
    // Resumes once the other routine is over, whether it ran out or was stopped; the stop test
    // relies on the second case.
    Routine Waiter(RoutineHandle other) {
        co_await other;
        marks.push_back("after-other@" + std::to_string(Time::frameCount()));
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    // The name "self" matches only if the caller starts the routine under it.
    Routine StopsItself() {
        marks.push_back("before");
        StopCoroutine("self");
        co_await NextFrame();
        marks.push_back("after");
    }
    // The result goes through a pointer because the host's own marks are gone once the host is
    // destroyed. The bool must outlive the routine.
    Routine DestroysItsHost(bool* resumedAfter) {
        co_await NextFrame();
        World::Current().DestroyImmediate(gameObject());
        co_await NextFrame();
        *resumedAfter = true;
    }
    Routine Named() { return Frames(100); }
    // Registers the method under a string, which is what lets StartCoroutine("Named") find it.
    static void Describe(TypeBuilder& b) { b.RoutineMethod("Named", &Host::Named); }
};

struct RoutineTest : ::testing::Test {
    // Members are initialised before this body, so the world and the host already exist when the
    // clock is reset.
    RoutineTest() { Time::Reset(); }
    World world;
    // Must stay below world, since members are initialised in the order they are declared.
    Host* host = world.CreateGameObject("H")->AddComponent<Host>();
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
};

} // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    host->StartCoroutine(host->Frames(2));
    // No step has run yet: StartCoroutine itself ran the body up to its first wait.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(host->marks.size(), 2u);
    Step();
    EXPECT_EQ(host->marks.back(), "done");
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScale) {
    struct Row {
        float scale;
        const char* expect; // frame of resumption for a 0.5 s wait at 1/60 s frames
    };
    // A 0.5 s wait takes 30 frames of 1/60 s. At scale 2 each frame counts as 1/30 s, so 15 are
    // enough.
    for (Row r : {Row{1.0f, "scaled@30"}, Row{2.0f, "scaled@15"}, Row{0.0f, nullptr}}) {
        SCOPED_TRACE(r.scale);
        Time::Reset();
        World w;
        Host* h = w.CreateGameObject("H")->AddComponent<Host>();
        Time::SetTimeScale(r.scale);
        h->StartCoroutine(h->Seconds(0.5f));
        // 0.25 s of real time is 15 frames at whatever scale.
        h->StartCoroutine(h->Real(0.25f));
        for (int i = 0; i < 40; ++i) w.Step(1.0f / 60.0f);
        if (r.expect) {
            // At scale 2 both waits end on frame 15, so sorting keeps the test independent of
            // which resumes first.
            std::sort(h->marks.begin(), h->marks.end());
            std::vector<std::string> want{"real@15", r.expect};
            std::sort(want.begin(), want.end());
            EXPECT_EQ(h->marks, want);
        } else {
            // Under time scale 0 only the real-time wait ends.
            EXPECT_EQ(h->marks, (std::vector<std::string>{"real@15"}));
        }
    }
}

TEST_F(RoutineTest, StopByNameAndByHandleAndWaitingForAnother) {
    RoutineHandle a = host->StartCoroutine("Named");
    RoutineHandle b = host->StartCoroutine(host->Frames(100), "other");
    RoutineHandle w = host->StartCoroutine(host->Waiter(b));
    Step(2);
    EXPECT_TRUE(a.IsRunning());
    host->StopCoroutine("Named");
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // The stop falls between frames 2 and 3, so the waiter wakes in the next step and marks frame
    // 3.
    host->StopCoroutine(b);
    Step();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(host->marks.back(), "after-other@3");
    LogCapture cap;
    host->StartCoroutine("NoSuchRoutine");
    EXPECT_EQ(cap.Count(LogLevel::Error, "no routine 'NoSuchRoutine'"), 1);
}

TEST_F(RoutineTest, RoutinesDieWithTheirHostAndOnDeactivation) {
    RoutineHandle r = host->StartCoroutine(host->Frames(100));
    GameObject* other = world.CreateGameObject("O");
    Host* h2 = other->AddComponent<Host>();
    RoutineHandle r2 = h2->StartCoroutine(h2->Frames(100));
    Step();
    world.Destroy(host->gameObject());
    // Deactivation has to stop the routine at once, while the one on the destroyed object is
    // checked only after the next step.
    other->SetActive(false);
    EXPECT_FALSE(r2.IsRunning());
    Step();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogCapture cap;
    // The first wait puts the throw inside Step, which must return normally and log the exception
    // once.
    RoutineHandle r = host->StartCoroutine(host->Throws());
    Step();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(cap.Count(LogLevel::Exception, "boom"), 1);
}

// A routine that stops itself, or destroys its own host, finishes the step it is in and is never
// resumed again; its frame is freed once it is off the stack (ASan checks the freeing).
TEST_F(RoutineTest, ARoutineCanStopItselfOrDestroyItsHost) {
    RoutineHandle self = host->StartCoroutine(host->StopsItself(), "self");
    // The routine stopped itself before StartCoroutine returned, so its handle is never seen
    // running.
    EXPECT_FALSE(self.IsRunning());
    RoutineHandle other = host->StartCoroutine(host->Frames(100));
    Step(2);
    EXPECT_EQ(std::count(host->marks.begin(), host->marks.end(), "after"), 0);
    EXPECT_TRUE(other.IsRunning());

    bool resumedAfter = false;
    Host* doomed = world.CreateGameObject("D")->AddComponent<Host>();
    doomed->StartCoroutine(doomed->DestroysItsHost(&resumedAfter));
    // The first step destroys the host. The other two give a routine wrongly kept alive the chance
    // to set the flag.
    Step(3);
    EXPECT_FALSE(resumedAfter);
    EXPECT_EQ(world.Find("D"), nullptr);
    EXPECT_TRUE(other.IsRunning());
}

// Deactivating an object stops the routines of its own components and of its children's, and
// nobody else's, whether or not the components turned off ever ran one.
TEST_F(RoutineTest, DeactivationStopsOnlyTheRoutinesItTurnsOff) {
    GameObject* parent = world.CreateGameObject("P");
    Host* quiet = parent->AddComponent<Host>(); // never runs a routine
    Host* onParent = parent->AddComponent<Host>();
    GameObject* child = world.CreateGameObject("C", parent->transform());
    Host* onChild = child->AddComponent<Host>();
    RoutineHandle outside = host->StartCoroutine(host->Frames(100));
    RoutineHandle p = onParent->StartCoroutine(onParent->Frames(100));
    RoutineHandle c = onChild->StartCoroutine(onChild->Frames(100));
    Step();
    child->SetActive(false);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(p.IsRunning());
    child->SetActive(true);
    // The child needs a running routine again, so that turning off the parent has one to stop
    // further down.
    RoutineHandle again = onChild->StartCoroutine(onChild->Frames(100));
    parent->SetActive(false);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FALSE(again.IsRunning());
    EXPECT_TRUE(outside.IsRunning());
    EXPECT_TRUE(quiet->marks.empty());
    Step();
    EXPECT_EQ(world.RoutineCount(), 1u);
}
