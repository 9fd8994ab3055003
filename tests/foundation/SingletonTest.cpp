/*
 * Tests two ways of holding a single manager: TSingleton, which makes its object on demand and
 * keeps the first instance, and HelperClass, whose newest component takes over. The tests share
 * the fixture's world and move time with world.Step, because starts, routine resumes and deferred
 * destruction happen there. The registrations are static state, so each test also checks when they
 * are cleared: on destruction or when the scene that owns the instance is replaced.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "foundation/CoroutineManager.h"
#include "foundation/HelperClass.h"
#include "foundation/TSingleton.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

using foundation_test::FoundationTest;

// A singleton that counts its hooks.
class CountingSingleton : public TSingleton<CountingSingleton> {
public:
    int starts = 0;
    int wokeAsInstance = 0;
    // The base call comes first because it settles which instance is registered; only afterwards
    // does comparing singleton() with this tell the holder from a duplicate.
    void Awake() override {
        TSingleton<CountingSingleton>::Awake();
        if (singleton() == this) ++wokeAsInstance;
    }
    void SingletonStart() override { ++starts; }
};

using SingletonTest = FoundationTest;

TEST_F(SingletonTest, MadeOnDemandAndNamedAfterTheType) {
    // IsSingletonCreated only asks, while singleton() creates, so this check has to come before
    // the first singleton() call.
    EXPECT_FALSE(CoroutineManager::IsSingletonCreated());
    CoroutineManager* host = CoroutineManager::singleton();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(CoroutineManager::IsSingletonCreated());
    EXPECT_EQ(host->gameObject()->name(), "CoroutineManager");
    EXPECT_EQ(CoroutineManager::singleton(), host);
    EXPECT_EQ(world.Find("CoroutineManager"), host->gameObject());
}

TEST_F(SingletonTest, ADuplicateDestroysItsOwnObject) {
    engine::GameObject* first = world.CreateGameObject("First");
    CountingSingleton* one = first->AddComponent<CountingSingleton>();
    engine::GameObject* second = world.CreateGameObject("Second");
    CountingSingleton* two = second->AddComponent<CountingSingleton>();
    EXPECT_EQ(CountingSingleton::singleton(), one);
    EXPECT_EQ(one->wokeAsInstance, 1);
    EXPECT_EQ(two->wokeAsInstance, 0);
    // The duplicate is only marked here, so two can still be read; after the next step it must not
    // be touched.
    EXPECT_TRUE(second->IsDestroying());

    world.Step(1.0f / 60); // the duplicate's object goes at the end of the frame
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(CountingSingleton::singleton(), one); // its destruction left the registration alone
    EXPECT_EQ(one->starts, 1);

    world.Destroy(first);
    world.Step(1.0f / 60);
    EXPECT_FALSE(CountingSingleton::IsSingletonCreated());
}

TEST_F(SingletonTest, TheRoutineHostRunsRoutinesAndEndsWithItsScene) {
    int steps = 0;
    // The routine reaches steps through the lambda object, so counter is kept in a named local
    // that outlives every routine started from it.
    auto counter = [&steps]() -> engine::Routine {
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    };
    CoroutineManager* host = CoroutineManager::singleton();
    engine::RoutineHandle h = host->StartChildCoroutine(counter(), "count");
    EXPECT_EQ(steps, 1); // runs at once to its first wait
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    // One run at the start plus one for each of the two steps makes 3.
    EXPECT_EQ(steps, 3);
    host->StopChildCoroutine("count");
    world.Step(1.0f / 60);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(h.IsRunning());

    host->StartChildCoroutine(counter());
    ASSERT_TRUE(LoadScene(R"({"format": 1, "objects": []})"));
    world.Step(1.0f / 60);
    EXPECT_FALSE(CoroutineManager::IsSingletonCreated()); // the host belonged to the old scene
    // Read after the load and its step, because starting the second routine has already raised the
    // count.
    const int before = steps;
    world.Step(1.0f / 60);
    EXPECT_EQ(steps, before);
    CoroutineManager* next = CoroutineManager::singleton();
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject()->name(), "CoroutineManager");
}

TEST_F(SingletonTest, APlainManagerWarnsOfADuplicateAndTakesOver) {
    engine::GameObject* a = world.CreateGameObject("StageA");
    HelperClass* first = a->AddComponent<HelperClass>();
    EXPECT_EQ(HelperClass::instance.Get(), first);

    // Capturing starts after the first manager exists, so the single entry expected below can only
    // come from the second.
    engine::LogCapture cap;
    engine::GameObject* b = world.CreateGameObject("StageB");
    HelperClass* second = b->AddComponent<HelperClass>();
    EXPECT_EQ(HelperClass::instance.Get(), second);
    ASSERT_EQ(cap.Entries().size(), 1u);
    // The entry is logged at Info level although its text begins with "Warning:", so a count by
    // Warning level would miss it.
    EXPECT_EQ(cap.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(cap.Entries()[0].message, "Warning:  Already an instance of a manager.  Should only be one class StageB");
    EXPECT_EQ(cap.Entries()[0].context, "StageB");

    // A destroyed manager leaves no dangling instance behind, and the next one takes over without
    // a warning.
    world.DestroyImmediate(b);
    EXPECT_EQ(HelperClass::instance.Get(), nullptr);
    cap.Clear();
    HelperClass* third = world.CreateGameObject("StageC")->AddComponent<HelperClass>();
    EXPECT_EQ(HelperClass::instance.Get(), third);
    EXPECT_EQ(cap.Entries().size(), 0u);
}

} // namespace
