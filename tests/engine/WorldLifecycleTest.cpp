#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/SameBits.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;
// Run by every recorder's wake while set (a hook for objects made by a scene load).
std::function<void(class Recorder&)>* g_wakeHook = nullptr;

// Logs every hook as "object:Hook"; optional actions run inside a hook.
class Recorder : public Component {
public:
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
        if (g_wakeHook) (*g_wakeHook)(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void Note(const char* hook) { g_log.push_back(name() + ":" + hook); }
    static void Describe(TypeBuilder&) {}
};

// Recorders of classes that run before and after the default execution order (0).
class EarlyRecorder : public Recorder {
public:
    static void Describe(TypeBuilder& b) { b.ExecutionOrder(-10); }
};
class LateRecorder : public Recorder {
public:
    static void Describe(TypeBuilder& b) { b.ExecutionOrder(10); }
};

// A component without Update: it must never be on the update list.
class Quiet : public Component {};

// A fresh world with the recorder registered and an empty log.
struct Bench {
    Bench() {
        g_log.clear();
        Time::Reset();
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::Register<EarlyRecorder>("EarlyRecorder");
        ComponentRegistry::Register<LateRecorder>("LateRecorder");
    }
    World world;
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    Recorder* Make(const std::string& n, bool active = true) {
        GameObject* go = world.CreateGameObject(n);
        go->SetActive(active);
        return go->AddComponent<Recorder>();
    }
};

struct LifecycleTest : ::testing::Test, Bench {};

using Log_ = std::vector<std::string>;

struct Scenario {
    const char* name;
    std::function<void(Bench&)> run;
    Log_ expected;
};

} // namespace

TEST(Lifecycle, ScenarioTable) {
    const std::vector<Scenario> scenarios = {
        {"plain object: wake and enable at once, start before the first update",
         [](Bench& t) {
             t.Make("A");
             t.Step();
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}},
        {"spawn during wake: the new object wakes and enables inside the wake, both start next frame in order",
         [](Bench& t) {
             GameObject* go = t.world.CreateGameObject("A");
             go->SetActive(false); // so that the wake hook is set before it runs
             auto* a = go->AddComponent<Recorder>();
             a->onAwake = [&t](Recorder&) { t.Make("B"); };
             go->SetActive(true);
             t.Step();
         },
         {"A:Awake", "B:Awake", "B:OnEnable", "A:OnEnable", "A:Start", "B:Start", "A:Update", "B:Update",
          "A:LateUpdate", "B:LateUpdate"}},
        {"spawn during update: the new object wakes inside, joins at the end of the frame, starts next frame",
         [](Bench& t) {
             GameObject* go = t.world.CreateGameObject("A");
             auto* a = go->AddComponent<Recorder>();
             // B is made by A's first update: it joins at the end of the frame.
             a->onUpdate = [&t](Recorder& self) {
                 if (!t.world.Find("B")) t.Make("B");
                 self.onUpdate = nullptr;
             };
             t.Step(2);
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate", "B:Start",
          "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}},
        {"destroy during start: the victim never starts or updates, and is destroyed at the flush",
         [](Bench& t) {
             Recorder* a = t.Make("A");
             Recorder* b = t.Make("B");
             a->onStart = [&t, b](Recorder&) { t.world.Destroy(b->gameObject()); };
             t.Step();
         },
         {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "B:OnDisable",
          "B:OnDestroy"}},
        {"inactive object: nothing until activated, then wake, enable and start",
         [](Bench& t) {
             Recorder* a = t.Make("A", false);
             t.Step();
             g_log.push_back("--");
             a->gameObject()->SetActive(true);
             t.Step();
         },
         {"--", "A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}},
        {"disabled component: woken, not enabled, not started",
         [](Bench& t) {
             GameObject* go = t.world.CreateGameObject("A");
             go->SetActive(false);
             auto* a = go->AddComponent<Recorder>();
             a->SetEnabled(false);
             go->SetActive(true);
             t.Step();
         },
         {"A:Awake"}},
        {"deactivating: disable, no more updates; destroying an inactive object skips OnDisable",
         [](Bench& t) {
             Recorder* a = t.Make("A");
             t.Step();
             a->gameObject()->SetActive(false);
             t.Step();
             t.world.Destroy(a->gameObject());
             t.Step();
         },
         {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}},
        {"execution order: lower first for starts, updates and late updates, whatever the creation order",
         [](Bench& t) {
             t.world.CreateGameObject("L")->AddComponent<LateRecorder>();
             t.Make("A");
             t.world.CreateGameObject("E")->AddComponent<EarlyRecorder>();
             g_log.clear();
             t.Step();
         },
         {"E:Start", "A:Start", "L:Start", "E:Update", "A:Update", "L:Update", "E:LateUpdate", "A:LateUpdate",
          "L:LateUpdate"}},
        {"a destroy that destroys another: the flush repeats in the same frame until nothing is queued",
         [](Bench& t) {
             Recorder* a = t.Make("A");
             Recorder* b = t.Make("B");
             Recorder* c = t.Make("C");
             a->onDestroy = [&t, b](Recorder&) { t.world.Destroy(b->gameObject()); };
             b->onDestroy = [&t, c](Recorder&) { t.world.Destroy(c->gameObject()); };
             t.Step();
             g_log.clear();
             t.world.Destroy(a->gameObject());
             t.Step();
             g_log.push_back(t.world.Find("C") ? "C still there" : "all gone");
         },
         {"B:Update", "C:Update", "B:LateUpdate", "C:LateUpdate", "A:OnDisable", "A:OnDestroy", "B:OnDisable",
          "B:OnDestroy", "C:OnDisable", "C:OnDestroy", "all gone"}},
        {"a child is destroyed with its parent, child first",
         [](Bench& t) {
             Recorder* a = t.Make("A");
             GameObject* c = t.world.CreateGameObject("C", a->transform());
             c->AddComponent<Recorder>();
             g_log.clear();
             t.world.Destroy(a->gameObject());
             t.Step();
         },
         {"C:OnDisable", "C:OnDestroy", "A:OnDisable", "A:OnDestroy"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Bench t; // each scenario in its own world
        s.run(t);
        EXPECT_EQ(g_log, s.expected);
    }
}

TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeAnythingStartsAndKeepsMarkedObjects) {
    std::istringstream first(R"({"format":1,"objects":[
        {"name":"A","components":[{"type":"Recorder"}]},
        {"name":"B","components":[{"type":"Recorder"}],"children":[{"name":"C","components":[{"type":"Recorder"}]}]}]})");
    ASSERT_TRUE(world.LoadSceneFromStream(first, "First", "first.json"));
    EXPECT_EQ(g_log, (Log_{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "C:Awake", "C:OnEnable"}));
    Step();
    g_log.clear();
    world.DontDestroyOnLoad(world.Find("A"));
    std::istringstream second(R"({"format":1,"objects":[{"name":"D","components":[{"type":"Recorder"}]}]})");
    ASSERT_TRUE(world.LoadSceneFromStream(second, "Second", "second.json"));
    EXPECT_EQ(g_log, (Log_{"C:OnDisable", "C:OnDestroy", "B:OnDisable", "B:OnDestroy", "D:Awake", "D:OnEnable"}));
    ASSERT_NE(world.Find("A"), nullptr);
    EXPECT_EQ(world.GetActiveScene()->name(), "Second");
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (Log_{"D:Start", "A:Update", "D:Update", "A:LateUpdate", "D:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectAnswersUntilTheFlushAndIsSkippedByLaterUpdates) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Step();
    g_log.clear();
    Handle<GameObject> hb = b->gameObject();
    bool answeredInFrame = false;
    a->onUpdate = [&](Recorder&) {
        world.Destroy(b->gameObject());
        answeredInFrame = hb.Get() != nullptr && hb->name() == "B" && hb->IsDestroying();
    };
    Step();
    EXPECT_TRUE(answeredInFrame);
    EXPECT_EQ(g_log, (Log_{"A:Update", "A:LateUpdate", "B:OnDisable", "B:OnDestroy"}));
    EXPECT_EQ(hb.Get(), nullptr);
}

// DestroyImmediate inside a frame only marks: the updates go on over the same list and the frame's
// flush frees the object, as for Destroy.
TEST_F(LifecycleTest, DestroyImmediateInsideAnUpdateWaitsForTheFramesFlush) {
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Make("C");
    Step();
    g_log.clear();
    Handle<GameObject> hb = b->gameObject();
    a->onUpdate = [&](Recorder&) { world.DestroyImmediate(b->gameObject()); };
    Step();
    EXPECT_EQ(g_log, (Log_{"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate", "B:OnDisable", "B:OnDestroy"}));
    EXPECT_EQ(hb.Get(), nullptr);
    // Outside a frame it still destroys at once.
    GameObject* d = Make("D")->gameObject();
    g_log.clear();
    world.DestroyImmediate(d);
    EXPECT_EQ(g_log, (Log_{"D:OnDisable", "D:OnDestroy"}));
}

// A hook of a scene load run by the frame's flush asks for an immediate destroy and another load:
// no flush starts inside the load, so the scene it loads wakes whole before the next one.
TEST_F(LifecycleTest, AnImmediateDestroyInsideALoadNeverStartsTheNextLoadEarly) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("gemring-flush-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "First.json")
        << R"({"format":1,"objects":[{"name":"Waker","components":[{"type":"Recorder"}]},
                                     {"name":"AfterWaker","components":[{"type":"Recorder"}]}]})";
    std::ofstream(root / "scenes" / "Second.json")
        << R"({"format":1,"objects":[{"name":"Later","components":[{"type":"Recorder"}]}]})";
    world.SetContentRoot(root);
    Recorder* victim = Make("Victim");
    Recorder* host = Make("Host");
    Step();
    bool asked = false;
    host->onUpdate = [&](Recorder&) {
        if (!asked) world.LoadScene("First", LoadSceneMode::Additive);
        asked = true;
    };
    // The waker's wake asks for both.
    g_log.clear();
    std::function<void(Recorder&)> wake = [&](Recorder& r) {
        if (r.name() != "Waker") return;
        world.LoadScene("Second", LoadSceneMode::Additive);
        world.DestroyImmediate(victim->gameObject());
    };
    g_wakeHook = &wake;
    engine::LogCapture cap(true);
    Step();
    g_wakeHook = nullptr;
    std::vector<std::string> wakes;
    for (const std::string& e : g_log)
        if (e.size() > 6 && e.substr(e.size() - 6) == ":Awake") wakes.push_back(e);
    EXPECT_EQ(wakes, (Log_{"Waker:Awake", "AfterWaker:Awake", "Later:Awake"}));
    EXPECT_EQ(world.Find("Victim"), nullptr);
    EXPECT_EQ(cap.Errors(), 0);
    std::filesystem::remove_all(root);
}

TEST_F(LifecycleTest, HandlesNeverResurrectAReusedSlot) {
    GameObject* first = world.CreateGameObject("first");
    Handle<GameObject> h = first;
    const ObjectId oldId = first->id();
    world.Destroy(first);
    Step();
    EXPECT_FALSE(h);
    // Make objects until one takes the freed slot.
    GameObject* reuse = nullptr;
    for (int i = 0; i < 8 && !reuse; ++i) {
        GameObject* g = world.CreateGameObject("next");
        if (g->id().index == oldId.index) reuse = g;
    }
    ASSERT_NE(reuse, nullptr);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_NE(reuse->id(), oldId);
}

TEST_F(LifecycleTest, OnlyOverriddenUpdatesAreListedAndOrderFollowsExecutionOrder) {
    for (int i = 0; i < 5; ++i) world.CreateGameObject("q")->AddComponent<Quiet>();
    Make("A");
    Step();
    EXPECT_EQ(world.updatingCount(), 1u);
}

// A recorder that can put its late update, or its update, to sleep.
class Sleeper : public Recorder {
public:
    void Sleep(bool asleep) { SetLateUpdateAsleep(asleep); }
    void SleepUpdate(bool asleep) { SetUpdateAsleep(asleep); }
};

TEST_F(LifecycleTest, ASleepingUpdateOrLateUpdateIsPassedOverAndKeepsItsPlace) {
    Make("A");
    GameObject* go = world.CreateGameObject("B");
    Sleeper* b = go->AddComponent<Sleeper>();
    Make("C");
    Step();
    g_log.clear();
    b->Sleep(true);
    Step();
    EXPECT_EQ(g_log, (Log_{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"})) << "Update still runs";
    g_log.clear();
    b->Sleep(false);
    Step();
    EXPECT_EQ(g_log, (Log_{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}));
    g_log.clear();
    b->SleepUpdate(true);
    Step();
    Step(); // set aside by now
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (Log_{"A:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}))
        << "LateUpdate still runs";
    g_log.clear();
    b->SleepUpdate(false);
    Step();
    EXPECT_EQ(g_log, (Log_{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}));
}

// A component put away (its object hidden, itself disabled, or its late update asleep) leaves the
// passes; brought back during a pass by A (before it) it is still called in that pass, by C (after
// it) first in the next frame, and in both cases in its own place. A sleeping late update is woken
// from the late pass, a sleeping update from the update pass.
TEST_F(LifecycleTest, AComponentBroughtBackDuringAPassIsCalledIfThePassHasNotReachedIt) {
    enum class Away { Hidden, Disabled, Asleep, UpdateAsleep };
    struct Row {
        const char* name;
        Away away;
        bool byA; // brought back by A's update, else by C's
        Log_ sameFrame;
    };
    const Row rows[] = {
        {"hidden, shown by A",
         Away::Hidden,
         true,
         {"A:Update", "B:OnEnable", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"hidden, shown by C",
         Away::Hidden,
         false,
         {"A:Update", "C:Update", "B:OnEnable", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"disabled, enabled by A",
         Away::Disabled,
         true,
         {"A:Update", "B:OnEnable", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"disabled, enabled by C",
         Away::Disabled,
         false,
         {"A:Update", "C:Update", "B:OnEnable", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"update asleep, woken by A",
         Away::UpdateAsleep,
         true,
         {"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"update asleep, woken by C",
         Away::UpdateAsleep,
         false,
         {"A:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"asleep, woken by A",
         Away::Asleep,
         true,
         {"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}},
        {"asleep, woken by C",
         Away::Asleep,
         false,
         {"A:Update", "B:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World fresh;
        Recorder* a = fresh.CreateGameObject("A")->AddComponent<Recorder>();
        Sleeper* b = fresh.CreateGameObject("B")->AddComponent<Sleeper>();
        Recorder* c = fresh.CreateGameObject("C")->AddComponent<Recorder>();
        fresh.Step(1.0f / 60.0f);
        if (row.away == Away::Hidden) b->gameObject()->SetActive(false);
        if (row.away == Away::Disabled) b->SetEnabled(false);
        if (row.away == Away::Asleep) b->Sleep(true);
        if (row.away == Away::UpdateAsleep) b->SleepUpdate(true);
        fresh.Step(1.0f / 60.0f); // the passes find B away and set it aside
        fresh.Step(1.0f / 60.0f);
        g_log.clear();
        auto back = [&](Recorder&) {
            if (row.away == Away::Hidden) b->gameObject()->SetActive(true);
            if (row.away == Away::Disabled) b->SetEnabled(true);
            if (row.away == Away::Asleep) b->Sleep(false);
            if (row.away == Away::UpdateAsleep) b->SleepUpdate(false);
        };
        Recorder* by = row.byA ? a : c;
        (row.away == Away::Asleep ? by->onLateUpdate : by->onUpdate) = back;
        fresh.Step(1.0f / 60.0f);
        EXPECT_EQ(g_log, row.sameFrame);
        a->onUpdate = c->onUpdate = a->onLateUpdate = c->onLateUpdate = nullptr;
        g_log.clear();
        fresh.Step(1.0f / 60.0f);
        EXPECT_EQ(g_log, (Log_{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}))
            << "the next frame, in its place";
    }
}

// Several components fall asleep in one pass while one set aside earlier is put back in front of
// them: each of the sleepers, and only they, leave the pass; the one put back keeps its place.
TEST_F(LifecycleTest, SleepersFoundInAPassLeaveItAndOnePutBackInFrontOfThemStays) {
    std::vector<Sleeper*> s;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        s.push_back(world.CreateGameObject(name)->AddComponent<Sleeper>());
    Step();
    s[1]->SleepUpdate(true);
    Step();
    Step(); // B is set aside by now
    s[2]->SleepUpdate(true);
    s[4]->SleepUpdate(true);
    s[5]->onUpdate = [&](Recorder&) { s[1]->SleepUpdate(false); };
    g_log.clear();
    Step();
    const auto updates = [] {
        Log_ out;
        for (const std::string& e : g_log)
            if (e.find(":Update") != std::string::npos) out.push_back(e);
        return out;
    };
    EXPECT_EQ(updates(), (Log_{"A:Update", "D:Update", "F:Update"}));
    s[5]->onUpdate = nullptr;
    g_log.clear();
    Step();
    EXPECT_EQ(updates(), (Log_{"A:Update", "B:Update", "D:Update", "F:Update"}));
    s[2]->SleepUpdate(false);
    s[4]->SleepUpdate(false);
    g_log.clear();
    Step();
    EXPECT_EQ(updates(), (Log_{"A:Update", "B:Update", "C:Update", "D:Update", "E:Update", "F:Update"}));
}

TEST_F(LifecycleTest, TimeScaleWriteTakesEffectNextFrame) {
    Step();
    Time::SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    float seenThisFrame = -1;
    Recorder* a = Make("A");
    Step(); // the frame in which the write happened began before it: next frame uses it
    a->onUpdate = [&](Recorder&) { seenThisFrame = Time::deltaTime(); };
    Step();
    EXPECT_FLOAT_EQ(seenThisFrame, 2.0f / 60.0f);
    a->onUpdate = [&](Recorder&) {
        Time::SetTimeScale(0.5f);
        seenThisFrame = Time::deltaTime();
    };
    Step();
    EXPECT_FLOAT_EQ(seenThisFrame, 2.0f / 60.0f);
    a->onUpdate = nullptr;
    Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
}

namespace {
// Hides its own object while it wakes, as a show/hide transition that starts hidden does.
class HidesOnWake : public Component {
public:
    int enables = 0, starts = 0, updates = 0;
    void Awake() override { gameObject()->SetActive(false); }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};
} // namespace

TEST_F(LifecycleTest, AComponentThatHidesItsObjectWhileWakingStartsWhenShown) {
    GameObject* go = world.CreateGameObject("A");
    auto* c = go->AddComponent<HidesOnWake>(); // wakes inside AddComponent
    Step();
    EXPECT_EQ(c->enables, 0) << "not enabled on an inactive object";
    go->SetActive(true);
    Step(2);
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 2);
}

// Lookups by class remember, per pair of classes, what a cast answered: asked again, through a
// base, for a class the object lacks, or for a component whose type record is another class's,
// they still answer as a cast would.
TEST_F(LifecycleTest, LookupsByClassAnswerAsACastDoesEveryTimeTheyAreAsked) {
    GameObject* go = world.CreateGameObject("Kinds");
    Quiet* quiet = go->AddComponent<Quiet>();
    LateRecorder* late = go->AddComponent<LateRecorder>();
    EarlyRecorder* early = go->AddComponent<EarlyRecorder>();
    // A late recorder filed under the quiet class's record: only a cast tells what it is.
    Component* misfiled = go->AddComponent(std::make_unique<LateRecorder>(), &TypeOf<Quiet>());
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(go->GetComponent<Component>(), go->transform());
        EXPECT_EQ(go->GetComponent<Quiet>(), quiet);
        EXPECT_EQ(go->GetComponent<Recorder>(), late);
        EXPECT_EQ(go->GetComponent<const Recorder>(), late);
        EXPECT_EQ(go->GetComponent<EarlyRecorder>(), early);
        EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
        EXPECT_EQ(go->GetComponents<Quiet>(), std::vector<Quiet*>{quiet});
        EXPECT_EQ(go->GetComponents<LateRecorder>(),
                  (std::vector<LateRecorder*>{late, static_cast<LateRecorder*>(misfiled)}));
        EXPECT_EQ(go->GetComponents<Recorder>().size(), 3u);
        // An object of another class sharing the record's answers: the plain quiet one.
        EXPECT_EQ(world.CreateGameObject("Other")->AddComponent<Quiet>()->GetComponent<Recorder>(), nullptr);
    }
}

// A transform write that changes nothing moves nothing (the version, which caches of the world
// shape follow, stays); a write of any other bits, even -0 for 0, moves the object and its
// children.
TEST_F(LifecycleTest, ATransformWriteThatChangesNothingKeepsTheVersion) {
    Transform* parent = world.CreateGameObject("Parent")->transform();
    Transform* child = world.CreateGameObject("Child", parent)->transform();
    parent->SetLocalPosition(Vector3(1, 2, 3));
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    child->SetLocalPosition(Vector3(1, 0, 0));
    const Vector3 childAt = child->position();
    const uint64_t parentVersion = parent->version(), childVersion = child->version();

    parent->SetLocalPosition(Vector3(1, 2, 3));
    parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    child->SetLocalPosition(Vector3(1, 0, 0));
    child->SetRotation(child->rotation());
    EXPECT_EQ(parent->version(), parentVersion);
    EXPECT_EQ(child->version(), childVersion);
    EXPECT_EQ(child->position(), childAt);

    child->SetLocalPosition(Vector3(1, -0.0f, 0));
    EXPECT_GT(child->version(), childVersion);
    EXPECT_EQ(parent->version(), parentVersion);
    parent->SetLocalPosition(Vector3(1, 2, 4));
    EXPECT_GT(parent->version(), parentVersion);
    EXPECT_NE(child->position(), childAt);
}

// The shape version follows what the world rotation and scale are made of: a rotation, scale or
// parent written with new bits, on the transform or any ancestor; moves and writes of the same
// bits keep it.
TEST_F(LifecycleTest, TheShapeVersionFollowsRotationScaleAndParentNotPosition) {
    struct Case {
        const char* name;
        std::function<void(Transform& grand, Transform& parent, Transform& other)> write;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"the parent moved", [](Transform&, Transform& p, Transform&) { p.SetLocalPosition(Vector3(5, 0, 1)); }, false},
        {"the same rotation", [](Transform&, Transform& p, Transform&) { p.SetLocalRotation(p.localRotation()); },
         false},
        {"the same scale", [](Transform& g, Transform&, Transform&) { g.SetLocalScale(g.localScale()); }, false},
        {"the same parent", [](Transform&, Transform& p, Transform&) { p.SetParent(p.parent()); }, false},
        {"the parent turned",
         [](Transform&, Transform& p, Transform&) { p.SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"the grandparent grew", [](Transform& g, Transform&, Transform&) { g.SetLocalScale(Vector3(2, 2, 2)); }, true},
        {"the parent moved under another", [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, false); },
         true},
    };
    for (const Case& c : cases) {
        Transform* grand = world.CreateGameObject("Grand")->transform();
        Transform* parent = world.CreateGameObject("Parent", grand)->transform();
        Transform* other = world.CreateGameObject("Other")->transform();
        Transform* child = world.CreateGameObject("Child", parent)->transform();
        Transform* leaf = world.CreateGameObject("Leaf", child)->transform();
        const uint64_t childShape = child->shapeVersion(), leafShape = leaf->shapeVersion();
        const uint64_t grandShape = grand->shapeVersion();
        child->SetLocalPosition(Vector3(0, 1, 0));
        c.write(*grand, *parent, *other);
        EXPECT_EQ(child->shapeVersion() != childShape, c.changes) << c.name;
        EXPECT_EQ(leaf->shapeVersion() != leafShape, c.changes) << c.name;
        if (std::string(c.name) != "the grandparent grew") {
            EXPECT_EQ(grand->shapeVersion(), grandShape) << c.name;
        }
    }
}

// Placing an object at one world position again gives the same local position only while its
// parents stay where they were: a parent or grandparent moved, or a new parent, is taken into
// account.
TEST_F(LifecycleTest, PlacingAtOneWorldPositionFollowsMovedAndChangedParents) {
    Transform* grand = world.CreateGameObject("Grand")->transform();
    Transform* parent = world.CreateGameObject("Parent", grand)->transform();
    Transform* other = world.CreateGameObject("Other")->transform();
    Transform* child = world.CreateGameObject("Child", parent)->transform();
    other->SetLocalPosition(Vector3(0, 0, 7));
    const Vector3 at(4, 0, 0);
    child->SetPosition(at);
    EXPECT_EQ(child->localPosition(), at);
    parent->SetLocalPosition(Vector3(1, 0, 0));
    child->SetPosition(at);
    EXPECT_EQ(child->localPosition(), Vector3(3, 0, 0));
    grand->SetLocalScale(Vector3(2, 2, 2));
    child->SetPosition(at);
    EXPECT_EQ(child->localPosition(), Vector3(1, 0, 0));
    child->SetParent(other, false);
    child->SetPosition(at);
    EXPECT_EQ(child->localPosition(), Vector3(4, 0, -7));
    EXPECT_EQ(child->position(), at);
}

// World positions and rotations are kept between reads: read again after any write to the object,
// an ancestor or the chain's shape, they are what the chain makes of the local values then.
TEST_F(LifecycleTest, KeptWorldValuesFollowEveryWriteAboveThem) {
    struct Case {
        const char* name;
        std::function<void(Transform& grand, Transform& parent, Transform& child, Transform& other)> write;
    };
    const std::vector<Case> cases = {
        {"the child moved", [](Transform&, Transform&, Transform& c, Transform&) { c.SetPosition(Vector3(3, 1, 2)); }},
        {"the parent moved",
         [](Transform&, Transform& p, Transform&, Transform&) { p.SetLocalPosition(Vector3(0, 2, 0)); }},
        {"the grandparent turned",
         [](Transform& g, Transform&, Transform&, Transform&) { g.SetLocalRotation(Quaternion::Euler(0, 40, 0)); }},
        {"the grandparent grew",
         [](Transform& g, Transform&, Transform&, Transform&) { g.SetLocalScale(Vector3(3, 1, 2)); }},
        {"the parent re-parented", [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }},
        {"the child re-parented", [](Transform&, Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }},
    };
    for (const Case& c : cases) {
        Transform* grand = world.CreateGameObject("Grand")->transform();
        Transform* parent = world.CreateGameObject("Parent", grand)->transform();
        Transform* child = world.CreateGameObject("Child", parent)->transform();
        Transform* other = world.CreateGameObject("Other")->transform();
        grand->SetLocalPosition(Vector3(1, 0, 5));
        other->SetLocalPosition(Vector3(-4, 0, 0));
        other->SetLocalRotation(Quaternion::Euler(0, -30, 0));
        parent->SetLocalPosition(Vector3(0, 0, 1));
        child->SetLocalPosition(Vector3(2, 0, 0));
        const Vector3 before = child->position();
        const Quaternion turnedBefore = child->rotation();
        EXPECT_EQ(child->position(), before) << c.name;
        EXPECT_EQ(child->rotation(), turnedBefore) << c.name;
        c.write(*grand, *parent, *child, *other);
        const Vector3 expected = child->parent()->localToWorldMatrix().MultiplyPoint3x4(child->localPosition());
        EXPECT_TRUE(SameBits(child->position(), expected)) << c.name;
        const Quaternion turned = child->parent()->parent()
                                      ? child->parent()->parent()->localRotation() * child->parent()->localRotation()
                                      : child->parent()->localRotation();
        EXPECT_TRUE(SameBits(child->rotation(), turned * child->localRotation())) << c.name;
        EXPECT_NE(child->position(), before) << c.name;
    }
}

// A child follows its parent's moves however it came under it, and however the parent's earlier
// children left: made under it, re-parented under it, re-parented or destroyed away (the last one
// leaving), and a new child joining the parent that had none left.
TEST_F(LifecycleTest, ChildrenFollowTheParentHoweverTheyCameAndWent) {
    struct Case {
        const char* name;
        // Puts a child under `parent`, maybe after others came and went, and returns it.
        std::function<Transform*(LifecycleTest&, Transform& parent)> join;
    };
    const std::vector<Case> cases = {
        {"made under it",
         [](LifecycleTest& t, Transform& p) { return t.world.CreateGameObject("C", &p)->transform(); }},
        {"re-parented under it",
         [](LifecycleTest& t, Transform& p) {
             Transform* c = t.world.CreateGameObject("C")->transform();
             c->SetParent(&p, false);
             return c;
         }},
        {"after the last child moved away",
         [](LifecycleTest& t, Transform& p) {
             t.world.CreateGameObject("Gone", &p)->transform()->SetParent(nullptr);
             Transform* c = t.world.CreateGameObject("C")->transform();
             c->SetParent(&p, false);
             return c;
         }},
        {"after the last child was destroyed",
         [](LifecycleTest& t, Transform& p) {
             t.world.Destroy(t.world.CreateGameObject("Gone", &p));
             t.Step();
             return t.world.CreateGameObject("C", &p)->transform();
         }},
        {"with a grandchild, after a sibling left",
         [](LifecycleTest& t, Transform& p) {
             Transform* c = t.world.CreateGameObject("C", &p)->transform();
             t.world.CreateGameObject("Sibling", &p)->transform()->SetParent(nullptr);
             return t.world.CreateGameObject("G", c)->transform();
         }},
    };
    for (const Case& c : cases) {
        Transform* parent = world.CreateGameObject("P")->transform();
        Transform* child = c.join(*this, *parent);
        const Vector3 before = child->position();
        const uint64_t version = child->version();
        parent->SetLocalPosition(Vector3(2, 0, -3));
        EXPECT_NE(child->version(), version) << c.name;
        EXPECT_EQ(child->position(), before + Vector3(2, 0, -3)) << c.name;
        // Moved away, the child no longer hears of the parent's moves.
        Transform* top = child;
        while (top->parent() != parent) top = top->parent();
        top->SetParent(nullptr);
        const uint64_t away = child->version();
        parent->SetLocalPosition(Vector3(5, 0, 0));
        EXPECT_EQ(child->version(), away) << c.name;
    }
}

// Holders that sit at the origin unturned add nothing to a point brought under them: the local
// position is the point itself, bit for bit, under the holders and under a turned child of them,
// and a holder that moves (even to -0) counts again.
TEST_F(LifecycleTest, PlainHoldersGiveBackThePointBitForBit) {
    Transform* holder = world.CreateGameObject("Holder")->transform();
    Transform* inner = world.CreateGameObject("Inner", holder)->transform();
    Transform* turned = world.CreateGameObject("Turned", inner)->transform();
    Transform* child = world.CreateGameObject("Child", inner)->transform();
    Transform* end = world.CreateGameObject("End", turned)->transform();
    turned->SetLocalPosition(Vector3(0.3f, 0.7f, -1.1f));
    turned->SetLocalRotation(Quaternion::Euler(0, 33, 0));
    const Vector3 at(-0.0f, 0.1f, 2.7f);
    child->SetPosition(at);
    EXPECT_TRUE(SameBits(child->localPosition(), at));
    end->SetPosition(at);
    const Vector3 byHand = Quaternion::Inverse(turned->localRotation()) * (at - turned->localPosition());
    EXPECT_TRUE(SameBits(end->localPosition(), byHand));

    holder->SetLocalPosition(Vector3(-0.0f, 0, 0));
    child->SetPosition(at);
    EXPECT_TRUE(SameBits(child->localPosition(), Vector3(at.x - -0.0f, at.y, at.z))) << "-0 - -0 is +0";
    holder->SetLocalPosition(Vector3(0, 0, 1));
    end->SetPosition(at);
    const Vector3 moved =
        Quaternion::Inverse(turned->localRotation()) * ((at - Vector3(0, 0, 1)) - turned->localPosition());
    EXPECT_TRUE(SameBits(end->localPosition(), moved));
    EXPECT_TRUE(SameBits(end->position(), turned->localToWorldMatrix().MultiplyPoint3x4(moved)));
}

// Destroys in the middle of the object list keep every later object findable and destroyable (the
// list is only moved from the first object freed on).
TEST_F(LifecycleTest, ObjectsFreedFromTheMiddleLeaveTheRestInOrder) {
    std::vector<GameObject*> made;
    for (const char* n : {"A", "B", "C", "D", "E"}) made.push_back(Make(n)->gameObject());
    Step();
    world.Destroy(made[1]);
    world.Destroy(made[3]);
    Step();
    EXPECT_EQ(world.AllObjects(), (std::vector<GameObject*>{made[0], made[2], made[4]}));
    world.Destroy(made[4]);
    world.Destroy(made[2]);
    Step();
    EXPECT_EQ(world.AllObjects(), (std::vector<GameObject*>{made[0]}));
    EXPECT_EQ(world.Find("A"), made[0]);
    world.DestroyImmediate(made[0]);
    EXPECT_TRUE(world.AllObjects().empty());
}

// The teardown runs every object's hooks, children first, whether the memory is given back or left
// to the system (an ending process): either way the world is empty after it.
TEST_F(LifecycleTest, TeardownRunsEveryHookWhetherOrNotItFreesTheObjects) {
    for (const bool freeMemory : {true, false}) {
        SCOPED_TRACE(freeMemory);
        Bench t;
        Recorder* a = t.Make("A");
        Recorder* b = t.Make("B");
        b->transform()->SetParent(a->transform());
        t.Make("C", false);
        t.Step();
        std::vector<GameObject*> all = t.world.AllObjects();
        Handle<GameObject> ha = a->gameObject();
        g_log.clear();
        t.world.DestroyAllObjects(freeMemory);
        EXPECT_EQ(g_log, (Log_{"B:OnDisable", "B:OnDestroy", "A:OnDisable", "A:OnDestroy"}));
        EXPECT_TRUE(t.world.AllObjects().empty());
        EXPECT_EQ(ha.Get() == nullptr, freeMemory);
        if (!freeMemory)
            for (GameObject* g : all) delete g; // what the system would take back
    }
}
