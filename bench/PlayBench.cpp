// Stage1.1 played to its end with towers: the scripted sensible plan (the bot's way of playing:
// towers placed through the tower manager, coins tapped, upgrades bought) in this process, from
// the stage's loading to its end, kRuns times. Per run, in the thread's processor time (a shared
// machine's other work does not count): the start-up (a fresh runtime, the stage's types, the
// scene loaded and the curtain lifted) with the tear-down, the play (every frame to the end), and
// the stage's game time.
//
// Targets (medians): the play at least kMinPlaySpeed times faster than real time, and the whole
// run with start-up and tear-down at least kMinRunSpeed times. A run that does not reach the end
// of the stage, loses it, or plays otherwise than the run before it, fails the benchmark too (the
// plan must play the stage it measures, the same way every time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "app/GameTypes.h"
#include "debug/ScriptedPlayer.h"
#include "debug/Stage11Plans.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/CameraStageEnter.h"
#include "gui/GUICamera.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

namespace {

constexpr const char* kStage = "Stage1.1";
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMinPlaySpeed = 2000.0; // game seconds per processor second of play
constexpr double kMinRunSpeed = 500.0;   // game seconds per processor second of the whole run
constexpr int kRuns = 5;
constexpr int kMaxFrames = 60 * 3600;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

struct Run {
    double startupMs = 0.0; // loading and tear-down
    double playMs = 0.0;
    double gameS = 0.0;
    int lives = -1;
    std::string error;
};

bool Ended() {
    const Level* level = Level::instance.Get();
    const GameStatus* status = GameStatus::instance.Get();
    return !level || !status || (level->StageState() == Level::END_GAME && status->TimeToDrawEndMenu() <= 0.0f);
}

// One run: Stage1.1 loaded as the front end's route loads it (the stage's name stored, an in-stage
// GUI camera there, no camera flight), then played by the plan until the stage ends.
Run PlayOnce(uint32_t seed) {
    Run r;
    const double t0 = ThreadCpuMs();
    engine::Time::Reset();
    engine::Random::InitState(seed);
    LogicManager::ResetClock();
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    auto runtime = std::make_unique<engine::EngineRuntime>();
    engine::World& world = runtime->world();
    RegisterGameTypes();
    PlayerPrefsWrapper::SetStringSecure("LoadingStageName", kStage);
    world.CreateGameObject("GUI")->AddComponent<GUICamera>();
    engine::ContentError error;
    if (!world.LoadSceneNow(kStage, engine::LoadSceneMode::Additive, &error)) {
        r.error = "the stage did not load: " + error.ToString();
        return r;
    }
    runtime->Step(kFrame);
    if (const engine::Camera* cam = engine::Camera::main())
        if (CameraStageEnter* fly = cam->GetComponent<CameraStageEnter>()) fly->_ShowTime = 0.0f;
    if (Level* level = Level::instance.Get()) level->EvLoadingScreenFadeOutEnd();
    const double t1 = ThreadCpuMs();

    ScriptedPlayer player(stage11::SensiblePlan());
    long frames = 0;
    while (frames < kMaxFrames && !Ended()) {
        player.Frame(world);
        runtime->Step(kFrame);
        ++frames;
    }
    const double t2 = ThreadCpuMs();
    if (!Ended()) r.error = "the stage did not end";
    r.lives = GameStatus::instance ? GameStatus::instance->CurrentLife() : -1;
    r.gameS = static_cast<double>(frames + 1) * kFrame;

    runtime.reset();
    LogicManager::ResetClock();
    engine::Preferences::Install(nullptr);
    const double t3 = ThreadCpuMs();
    r.playMs = t2 - t1;
    r.startupMs = (t1 - t0) + (t3 - t2);
    return r;
}

void BM_PlayStageWithTowers(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    std::vector<double> playSpeed, runSpeed, playMs, startupMs;
    double gameS = 0.0;
    int lives = -1;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            const Run r = PlayOnce(1);
            std::string wrong = r.error;
            if (wrong.empty() && r.lives <= 0) wrong = "the sensible plan lost the stage";
            if (wrong.empty() && lives >= 0 && (r.lives != lives || r.gameS != gameS))
                wrong = "a run played otherwise than the one before it";
            if (!wrong.empty()) {
                state.SkipWithError(wrong.c_str());
                return;
            }
            playSpeed.push_back(r.gameS * 1e3 / r.playMs);
            runSpeed.push_back(r.gameS * 1e3 / (r.playMs + r.startupMs));
            playMs.push_back(r.playMs);
            startupMs.push_back(r.startupMs);
            gameS = r.gameS;
            lives = r.lives;
        }
    }
    const double play = Median(playSpeed), run = Median(runSpeed);
    state.counters["game_s"] = gameS;
    state.counters["lives"] = lives;
    state.counters["play_ms"] = Median(playMs);
    state.counters["startup_and_teardown_ms"] = Median(startupMs);
    state.counters["play_x_real_time"] = play;
    state.counters["run_x_real_time"] = run;
    std::string missed;
    if (play < kMinPlaySpeed) missed += " play at " + Num(play) + " times real time, below " + Num(kMinPlaySpeed) + ";";
    if (run < kMinRunSpeed)
        missed += " with start-up at " + Num(run) + " times real time, below " + Num(kMinRunSpeed) + ";";
    // A benchmark that reports an error drops its counters: the figures go into the message too.
    if (!missed.empty())
        state.SkipWithError(("missed:" + missed + " (" + Num(gameS) + " s of game, play " + Num(Median(playMs)) +
                             " ms, start-up and tear-down " + Num(Median(startupMs)) + " ms)")
                                .c_str());
}
BENCHMARK(BM_PlayStageWithTowers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
