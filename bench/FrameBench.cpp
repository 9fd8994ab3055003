// Cost of one world frame over many objects, of which only some update.
//
// BM_InertObjects checks that objects without Update cost a frame nothing: two worlds, one with
// kInert more objects that do not update, stepped in turn; the median frame of the larger world
// may be at most kMaxInertGrowth times the smaller one's (plus kInertSlackUs for timer noise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class Ticker : public engine::Component {
public:
    float m_fValue = 0;
    void Update() override { m_fValue += engine::Time::deltaTime(); }
};

class Still : public engine::Component {};

void Populate(engine::World& world, int objects, int updating) {
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* go = world.CreateGameObject("o");
        if (i < updating) go->AddComponent<Ticker>();
        else go->AddComponent<Still>();
    }
}

// 10,000 objects, 1,000 of them updating; the second argument adds objects without Update.
void BM_Frame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::World world;
    Populate(world, 10000, 1000);
    Populate(world, static_cast<int>(state.range(0)), 0);
    world.Step(1.0f / 60); // start everything
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["updating"] = static_cast<double>(world.updatingCount());
}

constexpr int kObjects = 10000;
constexpr int kUpdating = 1000;
constexpr int kInert = 10000;
constexpr double kMaxInertGrowth = 1.25;
constexpr double kInertSlackUs = 1.0;
constexpr float kFrame = 1.0f / 60;

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_InertObjects(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::World lean, crowded;
    Populate(lean, kObjects, kUpdating);
    Populate(crowded, kObjects, kUpdating);
    Populate(crowded, kInert, 0);
    lean.Step(kFrame);
    crowded.Step(kFrame);
    std::vector<double> leanUs, crowdedUs;
    auto timed = [](engine::World& w) {
        const auto t0 = std::chrono::steady_clock::now();
        w.Step(kFrame);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
        leanUs.push_back(timed(lean));
        crowdedUs.push_back(timed(crowded));
    }
    const double a = MedianOf(leanUs), b = MedianOf(crowdedUs);
    state.counters["frame_us"] = a;
    state.counters["frame_us_with_inert"] = b;
    if (b > a * kMaxInertGrowth + kInertSlackUs)
        state.SkipWithError(
            ("objects without Update cost the frame: " + std::to_string(b) + " us against " + std::to_string(a) + " us")
                .c_str());
}

// Tearing a world down: N root objects, each with a child, all destroyed with the world.
void BM_WorldTeardown(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        for (int64_t i = 0; i < state.range(0); ++i) {
            engine::GameObject* go = world->CreateGameObject("o");
            world->CreateGameObject("c", go->transform())->AddComponent<Still>();
        }
        state.ResumeTiming();
        world.reset();
    }
    state.counters["roots"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_Frame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InertObjects)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_WorldTeardown)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
