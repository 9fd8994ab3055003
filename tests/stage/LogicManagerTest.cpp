/*
 * Tests how a frame is split into logic steps, when a stage restart runs, and how a listener list
 * copes with changes. Small probe components subscribe to the static logic events or use the
 * engine's own updates, and note what they saw as counters or as entries in g_calls. A new speed
 * or a restart asked for through LogicManager is held until the frame reaches the point where it
 * applies, so those tests write, step the world and then read. The dialog events restart within
 * the call itself and need no step.
 */
#include <gtest/gtest.h>

#include "engine/core/Callback.h"
#include "foundation/Delegate.h"
#include "tests/stage/StageFixture.h"

using namespace stage_test;

namespace {

// Counts the logic sub-steps of each frame and the step time they saw.
class StepProbe : public engine::Component {
public:
    int steps = 0;
    int lateSteps = 0;
    int draws = 0;
    float lastDelta = 0.0f;
    // Subscribing happens in Start, so a test must step the world once before the counters mean
    // anything.
    void Start() override {
        LogicManager::EventLogicUpdate += engine::Callback<>(this, &StepProbe::OnStep);
        LogicManager::EventLogicLateUpdate += engine::Callback<>(this, &StepProbe::OnLate);
        LogicManager::EventLogicDraw += engine::Callback<>(this, &StepProbe::OnDraw);
    }
    void OnStep() {
        ++steps;
        lastDelta = LogicManager::deltaTime();
    }
    void OnLate() { ++lateSteps; }
    void OnDraw() { ++draws; }
    // lastDelta is left alone, so it holds the time of the latest step even across a reset.
    void Reset() { steps = lateSteps = draws = 0; }
};

// Asks for a restart three times in its update and notes the frame's phases.
class RestartAsker : public engine::Component {
public:
    bool ask = false;
    void Update() override {
        g_calls.push_back("update");
        if (!ask) return;
        // Cleared before asking, so the following frame makes no request and a second restart
        // could only come from a leftover one.
        ask = false;
        for (int i = 0; i < 3; ++i) LogicManager::SetRestartStage(true);
    }
    void LateUpdate() override { g_calls.push_back("late update"); }
};

} // namespace

TEST_F(StageTest, SpeedChangeTakesTheTimeScaleAtOnceAndTheOldFactorForThisFramesStep) {
    struct Row {
        int from;
        int to;
        int stepsOnChange;
        float deltaOnChange; // in frames of 1/60 s
        int stepsAfter;
        float deltaAfter;
    };
    // The step time is divided by the old factor because the frame's time was still scaled by it.
    // Going from 3 to 1, the changing frame lasts 3/60 s: divided by 3 that is 1/60, while
    // dividing by the new 1 would give a step three times too long. The number of steps follows
    // the new factor at once.
    const Row rows[] = {
        {1, 2, 2, 1.0f, 2, 1.0f}, // frame time 1/60 ÷ 1, then (2/60) ÷ 2
        {2, 1, 1, 1.0f, 1, 1.0f}, // frame time 2/60 ÷ 2, then 1/60 ÷ 1
        {1, 3, 3, 1.0f, 3, 1.0f},
        {3, 1, 1, 1.0f, 1, 1.0f},
    };
    world.CreateGameObject("Clock")->AddComponent<LogicManager>();
    StepProbe* probe = world.CreateGameObject("Probe")->AddComponent<StepProbe>();
    world.Step(kFrame);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
        LogicManager::SetSpeedUp(r.from);
        // Two frames settle the starting factor: the first takes it over, the second already runs
        // on time scaled by it.
        world.Step(kFrame);
        world.Step(kFrame);
        ASSERT_EQ(LogicManager::speedUp(), r.from);

        LogicManager::SetSpeedUp(r.to);
        EXPECT_EQ(LogicManager::speedUp(), r.from) << "a read right after a write gives the factor in force";
        probe->Reset();
        world.Step(kFrame);
        EXPECT_EQ(engine::Time::timeScale(), static_cast<float>(r.to));
        EXPECT_EQ(probe->steps, r.stepsOnChange);
        EXPECT_EQ(probe->lateSteps, r.stepsOnChange);
        // Drawing happens once a frame, however many logic steps the frame holds.
        EXPECT_EQ(probe->draws, 1);
        EXPECT_NEAR(probe->lastDelta, r.deltaOnChange * kFrame, 1e-6f);
        probe->Reset();
        world.Step(kFrame);
        EXPECT_EQ(probe->steps, r.stepsAfter);
        EXPECT_NEAR(probe->lastDelta, r.deltaAfter * kFrame, 1e-6f);
    }
}

TEST_F(StageTest, SpeedWrittenTwiceInOneFrameAppliesTheLastAndNeverDropsBelowOne) {
    world.CreateGameObject("Clock")->AddComponent<LogicManager>();
    StepProbe* probe = world.CreateGameObject("Probe")->AddComponent<StepProbe>();
    world.Step(kFrame);
    // The 5 is overwritten before any frame runs, so it must leave no trace: the next frame does 2
    // steps, not 5.
    LogicManager::SetSpeedUp(5);
    LogicManager::SetSpeedUp(2);
    probe->Reset();
    world.Step(kFrame);
    EXPECT_EQ(LogicManager::speedUp(), 2);
    EXPECT_EQ(probe->steps, 2);

    // A factor of 0 would mean no steps and a division by zero in the step time, so it is raised
    // to 1.
    LogicManager::SetSpeedUp(0);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(LogicManager::speedUp(), 1);
    EXPECT_GT(probe->lastDelta, 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StageTest, RestartRequestedThreeTimesRunsOnceAfterTheUpdatesInTheFixedOrder) {
    BuildStage();
    // Starting from PAUSE gives the MODE_NORMAL check at the end something to prove.
    level->SetStageState(Level::PAUSE);
    engine::Time::SetTimeScale(3.0f);
    RestartAsker* asker = world.CreateGameObject("Asker")->AddComponent<RestartAsker>();
    Level::EventGameRestart += engine::Callback<>::Bind(this, [] { g_calls.push_back("restart event"); });
    world.Step(kFrame); // the asker starts
    asker->ask = true;
    g_calls.clear();
    world.Step(kFrame);

    // Both update phases come first, although the request was made during the first of them: the
    // restart waits until no component is in the middle of its update. The first wave comes last,
    // after everything the old round used has been reset.
    const std::vector<std::string> expected = {
        "update", "late update", "sounds", "music", "status", "coins",         "monsters",     "towers",
        "waves",  "powerups",    "places", "menu",  "pool",   "restart event", "achievements", "first wave"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_FALSE(LogicManager::RestartStage());
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);

    g_calls.clear();
    world.Step(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update", "late update"})) << "no second restart";
}

TEST_F(StageTest, DialogRestartsRunAtOnceAndResumeLeavesThePause) {
    BuildStage();
    level->EnablePauseMenu(true);
    ASSERT_EQ(level->StageState(), Level::PAUSE);

    g_calls.clear();
    // No frame is stepped after this, so whatever g_calls holds was done inside the event itself.
    DialogPauseMenu::EventBtnRestartPressed.Invoke();
    // Stops the test here on an empty list, since back() on one is undefined.
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back(), "first wave");
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);

    g_calls.clear();
    DialogEndGame::EventBtnRestartPressed.Invoke();
    ASSERT_FALSE(g_calls.empty());
    // The list opens with "sounds", not "update": the same restart order, but outside the frame's
    // phases.
    EXPECT_EQ(g_calls.front(), "sounds");

    level->EnablePauseMenu(true);
    // Set away from 1 so that the check below shows resuming puts it back.
    engine::Time::SetTimeScale(2.0f);
    DialogPauseMenu::EventBtnResumePressed.Invoke();
    EXPECT_EQ(level->StageState(), Level::MODE_NORMAL);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StageTest, ListenerListCallsWhatWasListedAndNeverAFreedListener) {
    Delegate<> ev;
    std::vector<std::string> calls;
    // The two ints serve only as owners with different addresses for the callbacks; their values
    // are not read.
    const int a = 0, b = 0;
    const auto second = engine::Callback<>::Bind(&b, [&] { calls.push_back("second"); });
    const auto first = engine::Callback<>::Bind(&a, [&] {
        calls.push_back("first");
        ev += second; // added during the call: first called by the next one
    });
    ev += first;
    ev += first; // a duplicate is ignored
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The first listener adds the second once more during this call, and the duplicate is again
    // ignored, so "second" appears once.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // A listener component destroyed without unsubscribing is never called again.
    StepProbe* probe = world.CreateGameObject("Probe")->AddComponent<StepProbe>();
    Delegate<> ev2;
    // The world is not stepped, so the probe's Start has not run and its draw count can come only
    // from this list.
    ev2 += engine::Callback<>(probe, &StepProbe::OnDraw);
    ev2.Invoke();
    EXPECT_EQ(probe->draws, 1);
    world.DestroyImmediate(probe->gameObject());
    ev2.Invoke(); // would touch freed memory if it called the probe
    // The count of 1 is the listener added here; with the destroyed probe still listed it would be
    // 2.
    ev2 += engine::Callback<>::Bind(&a, [] {});
    EXPECT_EQ(ev2.Count(), 1u) << "the dead listener is dropped";
}
