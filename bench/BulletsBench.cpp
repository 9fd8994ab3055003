// A busy fight: Stage1.1 with 300 monsters walking its paths (too tough to die; the stage's own
// waves bring nobody and stay at their portals), 40 towers of the three base kinds firing their shipped projectiles
// (exploding red shots, blue bolts with trails, red-blue rays) fast enough that about 500
// projectiles are alive at any time, and a tesla bolt batch drawn through the bullet sprite
// batcher. One frame at normal speed is one logic sub-step: the monsters, towers, weapons, discs
// and projectiles, the logic-draw event and the batch.
//
// Targets (checked, the benchmark fails when one is missed): a frame at most kMaxFrameUs of the
// thread's processor time (median; a shared machine's other work does not count),
// at least kMinLiveBullets projectiles alive, and no heap allocation in the measured frames once
// the fight is warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/BulletsSpriteManager.h"
#include "towers/Tower.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerWeapon.h"

#include "bench/AllocationCounter.h"

namespace {

constexpr const char* kStage = "Stage1.1";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMonsters = 300;
constexpr int kTowers = 40;
const char* const kPaths[] = {"PathNorthWest", "PathSouthWest", "PathNorth"};
const char* const kMonsterTemplates[] = {"Monster Red Normal", "Monster Blue Normal", "Monster Red Fast",
                                         "Monster Blue Fast"};
const char* const kTowerTemplates[] = {"Tower Red", "Tower Blue", "Tower RedBlue"};
constexpr float kWrapFrom = 0.9f;
constexpr float kWrapTo = 0.05f;
// Towers stand this far beside the roads, on either side.
constexpr float kBesideRoad = 0.9f;
// The fight's pace: the towers reload in this time and their shots fly this fast.
constexpr float kReload = 0.05f;
constexpr float kShotSpeed = 1.5f;
constexpr float kToughness = 1.0e9f;
constexpr int kBuildFrames = 200;
constexpr int kWarmFrames = 600;
// Longer than the benchmark runs.
constexpr float kWavesWait = 1.0e6f;
// Tesla bolts queued into the batch every frame (the towers here do not fire tesla bolts).
constexpr int kBatchQuads = 60;

// ---- targets ----
constexpr double kMaxFrameUs = 300.0;
constexpr size_t kMinLiveBullets = 450;

class Fight {
public:
    Fight() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        RegisterGameTypes();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Time::Reset();
        engine::Random::InitState(1);
        LogicManager::ResetClock();
        m_runtime = std::make_unique<engine::EngineRuntime>();
    }
    ~Fight() {
        m_runtime.reset();
        LogicManager::ResetClock();
        engine::Preferences::Install(nullptr);
    }
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    engine::World& world() { return m_runtime->world(); }

    bool Start(std::string& error) {
        engine::World& w = world();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", kStage);
        std::istringstream in(SceneJson(w.ContentRoot()));
        if (!w.LoadSceneFromStream(in, kStage, std::string(kStage) + ".json")) {
            error = "the stage did not load";
            return false;
        }
        w.Step(kFrame);
        Level* level = Level::instance.Get();
        MonsterManager* manager = MonsterManager::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        if (!level || !manager || !towers || !GameStatus::instance) {
            error = "the stage lacks a manager";
            return false;
        }
        level->EvLoadingScreenFadeOutEnd();
        engine::Random rng(7);
        std::vector<RNS*> paths;
        for (const char* name : kPaths) {
            const engine::GameObject* go = w.Find(name);
            RNS* path = go ? go->GetComponent<RNS>() : nullptr;
            if (!path) {
                error = std::string("no path ") + name;
                return false;
            }
            paths.push_back(path);
        }
        for (int i = 0; i < kMonsters; ++i) {
            RNS* path = paths[static_cast<size_t>(i) % paths.size()];
            const float at = rng.NextRange(kWrapTo, kWrapFrom);
            const engine::Vector3 pos = path->GetPosition(at);
            Monster* m = manager->CreateMonster(kMonsterTemplates[i % std::size(kMonsterTemplates)], pos,
                                                engine::Quaternion::Identity());
            if (!m) {
                error = "a monster could not be made";
                return false;
            }
            m->SetSpline(path);
            m->SetSplinePos(at);
            m->BugFixSetPosition(pos);
            m->SetExtraArmorAdditive(kToughness);
            manager->EvCreateMonster(m);
        }
        // The towers stand beside the roads, on places of their own.
        GameStatus::instance->m_PrivateData.m_fCurrentMoney = 1.0e7f;
        engine::GameObject* holder = w.CreateGameObject("BenchPlaces");
        for (int i = 0; i < kTowers; ++i) {
            RNS* path = paths[static_cast<size_t>(i) % paths.size()];
            const float at = 0.1f + 0.7f * static_cast<float>(i / 3) / (kTowers / 3.0f);
            const float side = (i / 3) % 2 ? kBesideRoad : -kBesideRoad;
            const engine::Vector3 pos = path->GetPosition(at) + engine::Vector3(0.0f, 0.0f, side);
            engine::GameObject* placeGo =
                w.Instantiate("TowerPlace", pos, engine::Quaternion::Identity(), holder->transform());
            TowerPlace* place = placeGo ? placeGo->GetComponent<TowerPlace>() : nullptr;
            if (!place ||
                !towers->PlaceTowerOnPlace(
                    std::make_shared<engine::Template>(kTowerTemplates[i % std::size(kTowerTemplates)]), place)) {
                error = "a tower could not be placed";
                return false;
            }
        }
        for (int i = 0; i < kBuildFrames; ++i) Step();
        for (const engine::Handle<Tower>& h : towers->Towers()) {
            Tower* t = h.Get();
            TowerWeapon* weapon = t ? t->COCurrentWeapon() : nullptr;
            if (!weapon || !t->IsActive()) {
                error = "a tower was not built";
                return false;
            }
            weapon->WeaponFiringSpeed = kReload;
            weapon->BulletSpeed = kShotSpeed;
            t->_WaitTimeToCreateBullet = 0.0f;
        }
        m_batch = BulletsSpriteManager::instance.Get();
        if (!m_batch) {
            error = "the stage has no bullet sprite batcher";
            return false;
        }
        return true;
    }

    void Step() {
        world().Step(kFrame);
        if (const MonsterManager* manager = MonsterManager::instance.Get())
            for (Monster* m : manager->MonsterList())
                if (m->SplinePos() > kWrapFrom) m->SetSplinePos(kWrapTo);
    }

    // A batch of bolt-like quads queued as the tesla bolts do, before the frame's flush.
    void QueueBatch() {
        for (int i = 0; i < kBatchQuads; ++i)
            m_batch->DrawSpriteTRS(engine::Vector3(static_cast<float>(i % 10) - 5.0f, 0.4f, static_cast<float>(i / 10)),
                                   static_cast<float>(i * 7), engine::Vector3(2.0f, 1.0f, 0.4f), 0.5f, 1 + i % 12);
    }

private:
    static std::string SceneJson(const std::filesystem::path& contentRoot) {
        nlohmann::json scene;
        std::ifstream(contentRoot / "scenes" / (std::string(kStage) + ".json")) >> scene;
        nlohmann::json objects = nlohmann::json::array();
        // The in-stage GUI root stands first, so the stage root loads no GUI scene; lives enough for
        // the monsters that reach the hole.
        objects.push_back({{"name", "GUI"}, {"components", {{{"type", "GUICamera"}}}}});
        for (auto& o : scene["objects"]) {
            if (o.value("name", "") == "Ground")
                for (auto& c : o["components"])
                    if (c["type"] == "Level") c["initLife"] = 100000;
            // The stage's own waves bring nobody and wait at their portals: the fight's monsters
            // are the only ones.
            if (o.value("name", "") == "WaveManager")
                for (auto& wave : o["children"]) {
                    auto& c = wave["components"][0];
                    c["NumMonstersToSpawn"] = 0;
                    c["WaitTimeToMove"] = kWavesWait;
                    c.erase("_ExtraWaves");
                    c.erase("MonstersBoss");
                }
            objects.push_back(o);
        }
        scene["objects"] = objects;
        return scene.dump();
    }

    std::unique_ptr<engine::EngineRuntime> m_runtime;
    BulletsSpriteManager* m_batch = nullptr;
};

// The processor time this thread has used, microseconds.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1.0e6 + static_cast<double>(ts.tv_nsec) / 1.0e3;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_BulletsSubStep(benchmark::State& state) {
    Fight fight;
    std::string error;
    if (!fight.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        fight.QueueBatch();
        fight.Step();
    }
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations)); // the benchmark's own list, made before counting
    size_t fewestLive = TowerBulletBase::NumListed();
    const long long before = AllocationsSoFar();
    {
        const AllocationTrace trace;
        for (auto _ : state) {
            const double t0 = ThreadCpuUs();
            fight.QueueBatch();
            fight.Step();
            times.push_back(ThreadCpuUs() - t0);
            fewestLive = std::min(fewestLive, TowerBulletBase::NumListed());
        }
    }
    const long long allocations = AllocationsSoFar() - before;
    const double frameUs = Median(times);
    state.counters["frame_us"] = frameUs;
    state.counters["live_bullets_min"] = static_cast<double>(fewestLive);
    state.counters["monsters"] = MonsterManager::instance ? MonsterManager::instance->NumMonsters() : 0;
    state.counters["towers"] = TowerManager::instance ? TowerManager::instance->NumTowers() : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());

    std::string missed;
    if (frameUs > kMaxFrameUs) missed += " a frame took " + std::to_string(frameUs) + " us;";
    if (fewestLive < kMinLiveBullets) missed += " only " + std::to_string(fewestLive) + " projectiles alive;";
    if (allocations != 0) missed += " " + std::to_string(allocations) + " heap allocations in warm frames;";
    if (!missed.empty()) state.SkipWithError(("missed:" + missed).c_str());
}

} // namespace

BENCHMARK(BM_BulletsSubStep)->Unit(benchmark::kMicrosecond)->Iterations(600);
