// Cost of one world frame over many objects, of which only some update.
#include <benchmark/benchmark.h>

#include <memory>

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
BENCHMARK(BM_WorldTeardown)->Arg(10000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
