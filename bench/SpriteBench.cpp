// Cost of the batched sprite drawer's frame: 2,000 queued sprites sorted by height and written into
// the one batch mesh, and the heap allocations such a frame makes once the drawer is warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "effects/EffectsTypes.h"
#include "effects/SpriteManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

#include "bench/AllocationCounter.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kCells = 64;
constexpr int kGrid = 8;

struct Queued {
    engine::Vector3 pos;
    float size;
    float angle;
    float blend;
    int cell;
};

// The scene's drawer: 2,000 sprites a frame (plus the drawer's 10 spare), an 8 x 8 atlas.
SpriteManager* MakeDrawer(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("SpriteManager");
    go->SetActive(false);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("atlas"));
    auto* sm = go->AddComponent<SpriteManager>();
    sm->SpritesNumber = kSprites;
    for (int i = 0; i < kCells; ++i) {
        SpriteManager::Sprite cell;
        cell.UvStart = engine::Vector2(static_cast<float>(i % kGrid) / kGrid, static_cast<float>(i / kGrid) / kGrid);
        cell.UvSize = engine::Vector2(1.0f / kGrid, 1.0f / kGrid);
        sm->sprajty.push_back(cell);
    }
    go->SetActive(true);
    return sm;
}

// A frame's worth of sprites in random order of height, of every kind.
std::vector<Queued> MakeFrame() {
    engine::Random rng(7);
    std::vector<Queued> out(kSprites);
    for (Queued& q : out) {
        const float z = rng.NextRange(-5.0f, 5.0f);
        q.pos = engine::Vector3(rng.NextRange(-8.0f, 8.0f), 0.1f + 0.3f * (5.0f - z) / 10.0f, z);
        q.size = rng.NextValue() < 0.5f ? 1.0f : rng.NextRange(0.5f, 1.5f);
        q.angle = rng.NextValue() < 0.5f ? 0.0f : rng.NextRange(0.0f, 360.0f);
        q.blend = rng.NextRange(0.2f, 1.0f);
        q.cell = rng.NextRange(0, kCells);
    }
    return out;
}

void QueueAndFlush(SpriteManager& sm, const std::vector<Queued>& frame) {
    for (const Queued& q : frame) sm.drawSprite(q.pos, q.size, q.angle, q.blend, q.cell);
    sm.DrawAllSprites();
    sm.clearQueue();
}

void BM_SpriteFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::RegisterRenderTypes();
    RegisterEffectsTypes();
    engine::World world;
    SpriteManager* sm = MakeDrawer(world);
    const std::vector<Queued> frame = MakeFrame();
    QueueAndFlush(*sm, frame); // warm: every quad has been written once

    const long long before = AllocationsSoFar();
    for (auto _ : state) {
        QueueAndFlush(*sm, frame);
        benchmark::DoNotOptimize(sm->mesh().get());
    }
    const long long allocations = AllocationsSoFar() - before;
    state.counters["sprites"] = kSprites;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("a warm sprite frame allocated on the heap");
}

// The same frame driven by the world: queued from an update, flushed in the drawer's LateUpdate.
class SpriteSource : public engine::Component {
public:
    const std::vector<Queued>* frame = nullptr;
    SpriteManager* drawer = nullptr;
    void Update() override {
        for (const Queued& q : *frame) drawer->drawSprite(q.pos, q.size, q.angle, q.blend, q.cell);
    }
};

void BM_SpriteWorldFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::RegisterRenderTypes();
    RegisterEffectsTypes();
    engine::World world;
    SpriteManager* sm = MakeDrawer(world);
    const std::vector<Queued> frame = MakeFrame();
    auto* source = world.CreateGameObject("Source")->AddComponent<SpriteSource>();
    source->frame = &frame;
    source->drawer = sm;
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["sprites_drawn"] = sm->lastNumQueue();
}

} // namespace

BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteWorldFrame)->Unit(benchmark::kMicrosecond);
