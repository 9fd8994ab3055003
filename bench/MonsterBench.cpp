// Cost of one logic sub-step of a busy stage: 300 active monsters walking three paths (a third of
// them slowed, all animating their walk cells) plus 40 tower range queries, and the heap
// allocations such a sub-step makes once everything is warm: none (the benchmark fails itself
// when a warm sub-step allocates on the heap).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "effects/EffectsTypes.h"
#include "effects/SpriteManager.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/RNS.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "towers/Tower.h"

#include "bench/AllocationCounter.h"

namespace {

// A tower that only carries its colour (no template data, no set-up).
class ColourTower : public Tower {
public:
    // Both overrides are empty so that the base Tower's own Awake and Start do not run on an
    // object that has none of a real tower's data.
    void Awake() override {}
    void Start() override {}
};

constexpr int kPaths = 3;
constexpr int kMonstersPerPath = 100;
constexpr int kPathPoints = 16;
constexpr int kQueries = 40;
constexpr float kTowerRange = 1.5f;
constexpr int kCells = 64;
// 8 by 8 cells fill the sheet, so this squared must stay equal to kCells.
constexpr int kGrid = 8;
// Monsters near a path's end start over near its beginning, so the stage stays full.
constexpr float kWrapFrom = 0.98f;
constexpr float kWrapTo = 0.02f;

// A zig-zag path across a 16 x 10 stage.
RNS* MakePath(engine::World& world, int index) {
    engine::GameObject* go = world.CreateGameObject("Path" + std::to_string(index));
    for (int i = 0; i < kPathPoints; ++i) {
        engine::GameObject* node = world.CreateGameObject("p", go->transform());
        // The first point lies at x = -8 and the sixteenth at x = 8. In z the points swing 1.5
        // either side of a centre line at -4, -1 or 2, so path 0 runs between -5.5 and -2.5.
        const float x = -8.0f + 16.0f * static_cast<float>(i) / (kPathPoints - 1);
        const float z = -4.0f + 3.0f * static_cast<float>(index) + ((i % 2) ? 1.5f : -1.5f);
        node->transform()->SetPosition(engine::Vector3(x, 0.0f, z));
    }
    // The path component is added last, when its sixteen nodes are already in place as children.
    return go->AddComponent<RNS>();
}

void MakeSprites(engine::World& world) {
    engine::GameObject* go = world.CreateGameObject("SpriteManager");
    // The object stays inactive while the cells are filled in, so the component comes to life with
    // the whole list.
    go->SetActive(false);
    auto* sm = go->AddComponent<SpriteManager>();
    for (int i = 0; i < kCells; ++i) {
        SpriteManager::Sprite cell;
        // Cell 10 is column 2, row 1: it starts at (0.25, 0.125) and is 0.125 wide and high.
        cell.UvStart = engine::Vector2(static_cast<float>(i % kGrid) / kGrid, static_cast<float>(i / kGrid) / kGrid);
        cell.UvSize = engine::Vector2(1.0f / kGrid, 1.0f / kGrid);
        sm->sprajty.push_back(cell);
    }
    go->SetActive(true);
}

// A quad monster with four walk cells, as the stage's templates make them.
Monster* MakeMonster(engine::World& world, MonsterManager& manager, RNS* path, engine::Random& rng) {
    engine::GameObject* go = world.CreateGameObject("Monster", manager.transform());
    // Inactive until its fields are set, so the monster does not wake with half its data.
    go->SetActive(false);
    engine::GameObject* body = world.CreateGameObject("Body", go->transform());
    body->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad());
    Monster* m = go->AddComponent<Monster>();
    m->splineSpeed = rng.NextRange(50.0f, 150.0f);
    m->Armor = 100.0f;
    m->m_fRadius = 0.3f;
    m->MonsterType = rng.NextValue() < 0.5f ? Monster::MONSTER_RED : Monster::MONSTER_BLUE;
    // A first cell of at most 60 leaves room for four cells, 60 to 63, inside the 64 of the sheet.
    m->_SpriteId = rng.NextRange(0, kCells - 4);
    m->_NumFrames = 4;
    m->_TimeBtwFrames = 0.1f;
    m->_GOMonster = body;
    go->SetActive(true);
    m->SetSpline(path);
    m->SetSplinePos(rng.NextRange(kWrapTo, kWrapFrom));
    // The path comes first, then the place on it, and the world position is worked out from that
    // place, so the two agree before the manager is told of the monster.
    m->BugFixSetPosition(path->GetPosition(m->SplinePos()));
    manager.EvCreateMonster(m);
    return m;
}

void BM_MonsterSubStep(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Time::Reset();
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::RegisterEngineTypes();
    RegisterEffectsTypes();
    RegisterStageTypes();
    RegisterStageEconomyTypes();
    RegisterMonstersTypes();
    // The logic clock is static and outlives a call of this function, so each call starts it
    // afresh.
    LogicManager::ResetClock();
    engine::World world;
    MakeSprites(world);
    MonsterManager* manager = world.CreateGameObject("Monsters")->AddComponent<MonsterManager>();
    // The fixed seed gives the same monsters and query points on each run. One generator feeds
    // both, so an extra draw in MakeMonster also moves the query points.
    engine::Random rng(11);
    std::vector<Monster*> monsters;
    for (int p = 0; p < kPaths; ++p) {
        RNS* path = MakePath(world, p);
        for (int i = 0; i < kMonstersPerPath; ++i) monsters.push_back(MakeMonster(world, *manager, path, rng));
    }
    // Indices 0, 3, ... 297 make 100 of the 300 monsters. The list holds one path after another,
    // so the paths get 34, 33 and 33 of them.
    for (size_t i = 0; i < monsters.size(); i += 3) monsters[i]->EvHitByBullet(0.0f, 1.0e9f, 0.7f);

    std::vector<Tower*> towers;
    std::vector<engine::Vector3> towerPos;
    for (int i = 0; i < kQueries; ++i) {
        Tower* t = world.CreateGameObject("Tower")->AddComponent<ColourTower>();
        // The type follows i % 3 and the kind of query q % 2, so over six towers each type meets
        // both kinds of query.
        t->SetTowerType(static_cast<Tower::ETowerType>(i % 3));
        towers.push_back(t);
        // The position is kept beside the tower and passed to the query; the tower object itself
        // is not moved there.
        towerPos.emplace_back(rng.NextRange(-8.0f, 8.0f), 0.0f, rng.NextRange(-5.0f, 5.0f));
    }
    std::vector<MonsterManager::CMonsterDistPair> found;
    // Room for every monster up front, so a crowded query need not grow the list during the
    // measured steps.
    found.reserve(monsters.size());
    world.Step(1.0f / 60); // every monster starts

    long long inRange = 0;
    // Calls the manager and the logic events directly instead of stepping the world, which keeps
    // the rest of a world frame out of the time. Warm-up and measurement share this lambda, so the
    // measured steps do the same work as those that sized the lists.
    auto subStep = [&] {
        for (Monster* m : monsters)
            if (m->SplinePos() > kWrapFrom) m->SetSplinePos(kWrapTo);
        manager->UpdateMonsters();
        LogicManager::EventLogicUpdate.Invoke();
        LogicManager::EventLogicLateUpdate.Invoke();
        for (int q = 0; q < kQueries; ++q) {
            if (q % 2 == 0) {
                manager->GetMonstersInRangeSorted(found, towerPos[q], kTowerRange, towers[q]);
                inRange += static_cast<long long>(found.size());
            } else {
                // Adds 1 when a monster was found and 0 for null, so inRange counts hits of both
                // kinds of query.
                inRange += manager->GetMonsterInRangeClosestToEndPath(towerPos[q], kTowerRange, towers[q]) != nullptr;
            }
        }
    };
    for (int i = 0; i < 600; ++i) subStep(); // warm: lists and scratch at their working size

    const long long before = AllocationsSoFar();
    // The warm-up has counted hits as well; without this reset found_per_step would be too high.
    inRange = 0;
    for (auto _ : state) {
        subStep();
        benchmark::DoNotOptimize(found.data());
    }
    // Taken before the counters are filled in, because adding entries to them can allocate.
    const long long allocations = AllocationsSoFar() - before;
    const double steps = static_cast<double>(state.iterations());
    state.counters["monsters"] = static_cast<double>(manager->NumMonsters());
    state.counters["queries"] = kQueries;
    state.counters["found_per_step"] = static_cast<double>(inRange) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    engine::Preferences::Install(nullptr);
    // The total is tested, not the average: 3 allocations in 600 steps show as only 0.005 per
    // step, yet still fail.
    if (allocations != 0)
        state.SkipWithError(("warm sub-steps allocated " + std::to_string(allocations) + " times in " +
                             std::to_string(state.iterations()) + " sub-steps")
                                .c_str());
}

} // namespace

// No iteration count is fixed, so the library may call the function several times with growing
// counts, and each call builds and warms its own stage.
BENCHMARK(BM_MonsterSubStep)->Unit(benchmark::kMicrosecond);
