// The first stage as a whole, and the frame of a crowded stage. Every benchmark checks its own
// targets and fails (an error in the report) when it misses one.
//
// BM_HeadlessStage: the headless program plays Stage1.1 to its end, kProgramRuns times. Per run:
// the play time the program prints in its result line (play_ms, timed inside the program from
// the end of the stage's load phase to the last frame), the game time of those frames, and the
// wall time of the whole process (whatever is not play is start-up, loading and exit).
// Targets (medians): at least kMinPlaySpeed game seconds per wall second of play; at most
// kMaxStartupMs of the process outside play (start-up to the first frame, and exit); at most
// kMaxPeakMB of peak resident memory.
//
// The crowded stage: Stage1.1 with N monsters walking its three paths (armoured so that they last),
// a tower of each firing kind on its places shooting at them, and coins lying on the ground.
//
// BM_StageFrame/N: one whole frame of the crowded stage: the world's step (logic sub-steps, towers,
// sprite batching, everything) and the window's draw build (the render model to one batched draw
// list, as the desktop backend does before it draws). Reports the logic and draw times, draw
// items, draw calls and quads. Targets: the draw build at most kMaxDrawNsPerQuad a quad at 300
// monsters; at 3,000 monsters a frame's cost per monster at most kMaxPerMonsterGrowth times its
// cost at 300 (run the 300 case first; alone, the 3,000 case reports without checking). Times are
// the thread's processor time (medians), so a shared machine's other work does not count.
//
// BM_StageFrameAllocations: the crowded stage at 300 monsters, with its towers firing and a monster
// killed every kKillEvery frames (it dies as a shot kills it, throws its coins, and a new one takes
// its place): whole frames (world step and draw build) make no heap allocation once the stage has
// played kPoolWarmFrames (its pools of projectiles, effects, coins and sound sources have grown to
// what the fight needs) and coins thrown then lie on the ground.
//
// BM_StressFrame: the crowded stage at 300 monsters with kStressTowers towers (the stage's places
// and more on a grid over the field), their projectiles in flight, and the in-stage HUD loaded as
// the stage root loads it; the towers reload in kStressReload, so that their projectiles pile up
// (kStressProjectiles or more listed is a target). Target: the world's step (logic and sprite batching, no draw build)
// at most kMaxStressLogicUs of the thread's processor time (median; a shared machine's other work does not count); the
// window's draw build of stage and HUD at most kMaxDrawCalls draw calls. Reports the towers, the projectiles listed and
// the wall time.
//
// The program is found through GEMRING_EXE, else beside this benchmark's folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/GameTypes.h"
#include "app/StageRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/runtime/EngineRuntime.h"
#include "engine/sdl/DrawFrame.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/TextureAtlas.h"
#include "engine/sdl/TextureBinder.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "towers/Tower.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"
#include "towers/TowerWeapon.h"

#include "bench/AllocationCounter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStage = "Stage1.1";
constexpr float kFrame = 1.0f / 60.0f;

// ---- targets ----
constexpr double kMinPlaySpeed = 5000.0; // game seconds per wall second of play
constexpr double kMaxStartupMs = 20.0;   // the process outside play
constexpr double kMaxPeakMB = 150.0;
constexpr double kMaxDrawNsPerQuad = 80.0; // at kDrawTargetMonsters
constexpr int kDrawTargetMonsters = 300;
constexpr double kMaxPerMonsterGrowth = 1.5; // frame cost per monster, 3,000 against 300

constexpr int kProgramRuns = 9;
constexpr double kBytesPerKilobyte = 1024.0;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kWarmFrames = 120;
constexpr int kIndicesPerQuad = 6;
// Monsters past this far along their path are put back near its start, so the crowd stays.
constexpr float kWrapFrom = 0.97f;
constexpr float kWrapTo = 0.03f;

const char* const kPaths[] = {"PathNorthWest", "PathSouthWest", "PathNorth"};
const char* const kMonsterTemplates[] = {"Monster Red Normal", "Monster Blue Normal", "Monster Red Fast",
                                         "Monster Blue Fast",  "Monster Red Slow",    "Monster Blue Slow"};
// Stage1.1's own tower places, and the firing kinds built on the places in turn.
constexpr int kStagePlaces = 8;
const char* const kTowers[] = {"Tower Red",  "Tower Blue",  "Tower RedBlue", "Tower Red Lob",
                               "Tower Slow", "Tower Laser", "Tower Red",     "Tower Blue"};
// Monsters' health is multiplied by this, so that the towers never kill one while frames are timed.
constexpr float kCrowdArmor = 1.0e6f;
constexpr float kTowerMoney = 1.0e6f;
constexpr int kMaxSetUpFrames = 60 * 30;
// The stress frame: towers on the stage's places and on a grid of extra places.
constexpr int kStressTowers = 40;
constexpr int kStressGridColumns = 8;
constexpr float kStressGridLeft = -6.0f, kStressGridStep = 1.6f, kStressGridTop = 3.2f, kStressGridRowStep = 1.6f;
constexpr float kPlaceHeight = 0.05f;
constexpr int kStressWarmFrames = 60 * 5;
constexpr double kMaxStressLogicUs = 1000.0;
// The towers' reload and shot speed in the stress frame, and the projectiles that should then be
// listed.
constexpr float kStressReload = 0.05f;
constexpr float kStressShotSpeed = 9.0f;
constexpr int kStressProjectiles = 500;
constexpr int kMaxDrawCalls = 50;
// Coins thrown at a few places: they land during warm-up and lie there while frames are counted.
constexpr int kCoinSpots = 8;
constexpr float kCoinMoney = 250.0f;
// The allocation count: frames played before the coins are thrown (longer than a coin lies, so
// that coins thrown by kills have come back to the pool), and frames for them to land.
constexpr int kPoolWarmFrames = 60 * 15;
constexpr int kCoinLandFrames = 90;
// The allocation count also kills a monster every kKillEvery frames (warm-up included), picked
// kKillStride places on in the active list each time; each throws kKillMoney in coins.
constexpr int kKillEvery = 10;
constexpr size_t kKillStride = 37;
constexpr float kKillMoney = 30.0f;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Processor time of the calling thread, in microseconds.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

std::string ProgramPath() {
    if (const char* exe = std::getenv("GEMRING_EXE")) return exe;
    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    for (const fs::path& p : {self / ".." / "gemring", self / "gemring"})
        if (fs::exists(p)) return p.string();
    return "gemring";
}

struct ProgramRun {
    int code = -1;
    std::string out;     // stdout
    double wallMs = 0.0; // spawn to exit
    double peakMB = 0.0;
};

// Runs the program directly (no shell in between, so the wall time is the program's own), with
// stderr dropped and stdout collected.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    ProgramRun r;
    std::vector<std::string> argv{ProgramPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return r;
    }
    std::array<char, 512> buf{};
    ssize_t n = 0;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) r.out.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakMB = static_cast<double>(usage.ru_maxrss) / kBytesPerKilobyte; // kilobytes on Linux
    return r;
}

// A numeric field ("key=value") of the program's result line; negative when there is none.
double Field(const std::string& out, const std::string& key) {
    const auto at = out.find(" " + key + "=");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + key.size() + 2);
}

void BM_HeadlessStage(benchmark::State& state) {
    std::vector<double> speed, startup, play, peak;
    for (auto _ : state) {
        for (int i = 0; i < kProgramRuns; ++i) {
            const ProgramRun r = RunProgram({"--headless", "--stage", kStage, "--seed", "1"});
            const double game = Field(r.out, "time"), playMs = Field(r.out, "play_ms");
            if (r.code != 0 || game <= 0.0 || playMs <= 0.0) {
                state.SkipWithError(("the headless stage did not run: " + r.out).c_str());
                return;
            }
            const double playedGame = game - static_cast<double>(StageRun::kLoadFrames) * GameApp::kFixedFrameTime;
            speed.push_back(playedGame * 1e3 / playMs);
            play.push_back(playMs);
            startup.push_back(r.wallMs - playMs);
            peak.push_back(r.peakMB);
        }
    }
    const double medianSpeed = Median(speed), medianStartup = Median(startup);
    const double mostPeak = *std::max_element(peak.begin(), peak.end());
    state.counters["game_s_per_wall_s"] = medianSpeed;
    state.counters["play_ms"] = Median(play);
    state.counters["startup_and_exit_ms"] = medianStartup;
    state.counters["peak_MB"] = mostPeak;
    std::string missed;
    if (medianSpeed < kMinPlaySpeed)
        missed += " play at " + Num(medianSpeed) + " times real time, below " + Num(kMinPlaySpeed) + ";";
    if (medianStartup > kMaxStartupMs)
        missed += " start-up and exit " + Num(medianStartup) + " ms, above " + Num(kMaxStartupMs) + ";";
    if (mostPeak > kMaxPeakMB) missed += " peak memory " + Num(mostPeak) + " MB, above " + Num(kMaxPeakMB) + ";";
    if (!missed.empty()) state.SkipWithError(("missed:" + missed).c_str());
}
BENCHMARK(BM_HeadlessStage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each texture gets a name of its own, and small ones a place on the shared pages, as the window's
// binder gives them, but nothing is uploaded: the draw build is measured, and its draw calls break
// where the window's would.
class NamingBinder final : public engine::sdl::TextureBinder {
public:
    std::uint32_t Bind(const std::shared_ptr<engine::Texture>& t) override {
        if (!t) return 0;
        const auto [at, added] = m_names.try_emplace(t.get(), static_cast<std::uint32_t>(m_names.size() + 1));
        return at->second;
    }
    Shared BindShared(const std::shared_ptr<engine::Texture>& t) override {
        const engine::sdl::TextureAtlas::Region* r = m_atlas.Place(t);
        if (!r) return {};
        return {kFirstPageName + static_cast<std::uint32_t>(r->page), r->offset, r->scale, r->slack};
    }
    void BeginFrame() { m_atlas.BeginFrame(); }

private:
    static constexpr std::uint32_t kFirstPageName = 1u << 30;
    std::unordered_map<const engine::Texture*, std::uint32_t> m_names;
    engine::sdl::TextureAtlas m_atlas;
};

// Stage1.1 loaded as the front end loads it, with lives enough to go on for ever, and a crowd of
// monsters placed along its three paths (made by the monster manager from the stage's templates,
// as waves make them, but all at once and spread out).
class CrowdedStage {
public:
    CrowdedStage() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        RegisterGameTypes();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Time::Reset();
        engine::Random::InitState(1);
        LogicManager::ResetClock();
        engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
        m_runtime = std::make_unique<engine::EngineRuntime>();
    }
    ~CrowdedStage() {
        m_runtime.reset();
        LogicManager::ResetClock();
        engine::Preferences::Install(nullptr);
    }
    CrowdedStage(const CrowdedStage&) = delete;
    CrowdedStage& operator=(const CrowdedStage&) = delete;

    engine::World& world() { return m_runtime->world(); }

    // extraPlaces tower places are added on a grid; with hud, the stage root loads the in-stage GUI;
    // with coins, coins are thrown at once.
    bool Start(int monsters, std::string& error, int extraPlaces = 0, bool hud = false, bool coins = true) {
        engine::World& w = world();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", kStage);
        PlayerPrefsWrapper::SetIntSecure("NumFinishedGame", 1);
        std::istringstream in(SceneJson(w.ContentRoot(), extraPlaces, hud));
        if (!w.LoadSceneFromStream(in, kStage, std::string(kStage) + ".json")) {
            error = "the stage did not load";
            return false;
        }
        w.Step(kFrame);
        Level* level = Level::instance.Get();
        MonsterManager* manager = MonsterManager::instance.Get();
        TowerPlaceManager* places = TowerPlaceManager::instance.Get();
        TowerManager* towers = TowerManager::instance.Get();
        GameStatus* status = GameStatus::instance.Get();
        if (!level || !manager || !places || !towers || !status || !CoinsManager::instance.Get()) {
            error = "the stage lacks a manager";
            return false;
        }
        level->EvLoadingScreenFadeOutEnd();
        for (int i = 0; i < kMaxSetUpFrames && places->IndexPlacePopUp() < static_cast<int>(places->Places().size());
             ++i)
            w.Step(kFrame);
        status->m_PrivateData.m_fCurrentMoney = kTowerMoney;
        for (size_t i = 0; i < places->Places().size(); ++i) {
            TowerPlace* place = places->Places()[i].Get();
            const char* kind = kTowers[i % std::size(kTowers)];
            if (!place || !towers->PlaceTowerOnPlace(std::make_shared<engine::Template>(kind), place)) {
                error = std::string("the tower ") + kind + " could not be placed";
                return false;
            }
        }
        for (const char* name : kPaths) {
            const engine::GameObject* pathObject = w.Find(name);
            RNS* path = pathObject ? pathObject->GetComponent<RNS>() : nullptr;
            if (!path) {
                error = std::string("no path ") + name;
                return false;
            }
            m_paths.push_back(path);
        }
        engine::Random rng(7);
        for (int i = 0; i < monsters; ++i)
            if (!AddMonster(i, rng.NextRange(kWrapTo, kWrapFrom))) {
                error = "a monster could not be made";
                return false;
            }
        m_nextMonster = monsters;
        if (coins) ThrowCoins();
        return true;
    }

    // A monster of the crowd (the i-th kind on the i-th path, in turn) made by the monster manager
    // at `at` along its path, entered as a wave enters one.
    bool AddMonster(int i, float at) {
        MonsterManager* manager = MonsterManager::instance.Get();
        RNS* path = m_paths[static_cast<size_t>(i) % m_paths.size()];
        const engine::Vector3 pos = path->GetPosition(at);
        // The names are made once: the frames count the game's allocations, not the benchmark's.
        static const std::vector<std::string> kinds(std::begin(kMonsterTemplates), std::end(kMonsterTemplates));
        Monster* m = manager ? manager->CreateMonster(kinds[static_cast<size_t>(i) % kinds.size()], pos,
                                                      engine::Quaternion::Identity())
                             : nullptr;
        if (!m) return false;
        m->SetExtraArmor(kCrowdArmor);
        m->SetMonsterDestroyMoney(kKillMoney);
        m->SetSpline(path);
        m->SetSplinePos(at);
        m->BugFixSetPosition(pos);
        manager->EvCreateMonster(m);
        return true;
    }

    // Every kKillEvery frames a monster of the crowd is dealt its whole health, as a killing shot
    // deals it: over the next frames it dies as any killed monster does (its coins thrown, its death
    // effect and sound), and a new monster enters at the start of a path in its place.
    void KillAndReplace() {
        if (++m_killClock < kKillEvery) return;
        m_killClock = 0;
        MonsterManager* manager = MonsterManager::instance.Get();
        if (!manager || manager->MonsterList().empty()) return;
        const auto& list = manager->MonsterList();
        Monster* victim = list[(m_kills * kKillStride) % list.size()];
        if (!victim->EvHitByBullet(kCrowdArmor * kCrowdArmor)) return; // already dying
        ++m_kills;
        AddMonster(m_nextMonster++, kWrapTo);
    }
    int Kills() const { return m_kills; }

    // Coins thrown at a few places over the field.
    static void ThrowCoins() {
        CoinsManager* coins = CoinsManager::instance.Get();
        if (!coins) return;
        for (int i = 0; i < kCoinSpots; ++i) {
            const engine::Vector3 at(-6.0f + 1.5f * static_cast<float>(i), 0.0f, (i % 2) ? 1.0f : -1.0f);
            coins->CreateCoins(at, engine::Vector3(1.0f, 0.0f, 0.0f), kCoinMoney);
        }
    }

    // Towers standing and shooting, and coins lying on the ground.
    static int TowersFiring() {
        const TowerManager* towers = TowerManager::instance.Get();
        int n = 0;
        if (towers)
            for (const auto& h : towers->Towers())
                if (const Tower* t = h.Get(); t && t->IsActive()) ++n;
        return n;
    }
    // Every standing tower's current weapon reloads in the given seconds and shoots this fast.
    static void SetPace(float seconds, float shotSpeed) {
        if (const TowerManager* towers = TowerManager::instance.Get())
            for (const auto& h : towers->Towers())
                if (const Tower* t = h.Get())
                    if (TowerWeapon* weapon = t->COCurrentWeapon()) {
                        weapon->WeaponFiringSpeed = seconds;
                        weapon->BulletSpeed = shotSpeed;
                    }
    }
    static int CoinsOut() {
        const CoinsManager* coins = CoinsManager::instance.Get();
        const engine::GameObject* holder = coins ? coins->_CoinsParent.Get() : nullptr;
        return holder ? holder->transform()->childCount() : 0;
    }

    void Step() {
        world().Step(kFrame);
        if (const MonsterManager* manager = MonsterManager::instance.Get())
            for (Monster* m : manager->MonsterList())
                if (m->SplinePos() > kWrapFrom) m->SetSplinePos(kWrapTo);
    }

    void Draw() {
        engine::RenderRegistry::ResetStats();
        m_binder.BeginFrame();
        m_drawer.Build(m_frame, m_binder, kScreenWidth, kScreenHeight, engine::RenderRegistry::stats());
    }
    const engine::sdl::DrawFrame& frame() const { return m_frame; }

    static int Monsters() {
        const MonsterManager* manager = MonsterManager::instance.Get();
        return manager ? manager->NumMonsters() : 0;
    }

private:
    static std::string SceneJson(const fs::path& contentRoot, int extraPlaces, bool hud) {
        nlohmann::json scene;
        std::ifstream(contentRoot / "scenes" / (std::string(kStage) + ".json")) >> scene;
        nlohmann::json objects = nlohmann::json::array();
        // Without the HUD, an in-stage GUI root stands first, so the stage root loads no GUI scene.
        if (!hud) objects.push_back({{"name", "GUI"}, {"components", {{{"type", "GUICamera"}}}}});
        for (auto& o : scene["objects"]) {
            if (o.value("name", "") == "TowerPlaceManager")
                for (int i = 0; i < extraPlaces; ++i) {
                    const float x = kStressGridLeft + kStressGridStep * static_cast<float>(i % kStressGridColumns);
                    const float z = kStressGridTop - kStressGridRowStep * static_cast<float>(i / kStressGridColumns);
                    o["children"].push_back({{"name", "TowerPlaceExtra" + std::to_string(i)},
                                             {"template", "TowerPlace"},
                                             {"position", {x, kPlaceHeight, z}}});
                }
            if (o.value("name", "") == "Ground")
                for (auto& c : o["components"])
                    if (c["type"] == "Level") c["initLife"] = 100000;
            // The stage's own waves bring nobody: the crowd is the stage's only monsters.
            if (o.value("name", "") == "WaveManager")
                for (auto& wave : o["children"]) {
                    auto& c = wave["components"][0];
                    c["NumMonstersToSpawn"] = 0;
                    c.erase("_ExtraWaves");
                    c.erase("MonstersBoss");
                }
            objects.push_back(o);
        }
        scene["objects"] = objects;
        return scene.dump();
    }

    std::vector<RNS*> m_paths;
    int m_nextMonster = 0;
    int m_killClock = 0;
    int m_kills = 0;
    std::unique_ptr<engine::EngineRuntime> m_runtime;
    engine::sdl::SceneDrawer m_drawer;
    engine::sdl::DrawFrame m_frame;
    NamingBinder m_binder;
};

// Frame cost per monster at each crowd size measured so far (for the linearity check).
std::map<int, double> g_frameUsPerMonster;

void BM_StageFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    CrowdedStage stage;
    std::string error;
    if (!stage.Start(wanted, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        stage.Step();
        stage.Draw();
    }
    std::vector<double> logic, draw;
    int fewest = CrowdedStage::Monsters();
    for (auto _ : state) {
        const double t0 = ThreadCpuUs();
        stage.Step();
        const double t1 = ThreadCpuUs();
        stage.Draw();
        const double t2 = ThreadCpuUs();
        logic.push_back(t1 - t0);
        draw.push_back(t2 - t1);
        fewest = std::min(fewest, CrowdedStage::Monsters());
    }
    const engine::RenderRegistry::Stats& stats = engine::RenderRegistry::stats();
    const double quads = static_cast<double>(stage.frame().indices().size()) / kIndicesPerQuad;
    const double logicUs = Median(logic), drawUs = Median(draw);
    const double perMonster = (logicUs + drawUs) / std::max(fewest, 1);
    const double nsPerQuad = quads > 0 ? drawUs * 1e3 / quads : 0.0;
    state.counters["monsters"] = fewest;
    state.counters["logic_us"] = logicUs;
    state.counters["draw_us"] = drawUs;
    state.counters["draw_items"] = stats.batches;
    state.counters["draw_calls"] = stage.frame().drawCalls();
    state.counters["quads"] = quads;
    state.counters["draw_ns_per_quad"] = nsPerQuad;
    state.counters["frame_us_per_monster"] = perMonster;
    state.counters["towers"] = CrowdedStage::TowersFiring();
    state.counters["coins"] = CrowdedStage::CoinsOut();
    g_frameUsPerMonster[wanted] = perMonster;

    std::string missed;
    if (fewest < wanted) missed += " " + Num(fewest) + " monsters, fewer than asked;";
    if (wanted == kDrawTargetMonsters && nsPerQuad > kMaxDrawNsPerQuad)
        missed += " draw build " + Num(nsPerQuad) + " ns a quad, above " + Num(kMaxDrawNsPerQuad) + ";";
    const auto base = g_frameUsPerMonster.find(kDrawTargetMonsters);
    if (wanted > kDrawTargetMonsters && base != g_frameUsPerMonster.end() &&
        perMonster > kMaxPerMonsterGrowth * base->second)
        missed += " " + Num(perMonster) + " us a monster, above " + Num(kMaxPerMonsterGrowth) + " times the " +
                  Num(base->second) + " us at " + Num(kDrawTargetMonsters) + " monsters;";
    if (!missed.empty())
        state.SkipWithError(("missed:" + missed + " (logic " + Num(logicUs) + " us, draw " + Num(drawUs) + " us, " +
                             Num(stats.batches) + " draw items, " + Num(quads) + " quads)")
                                .c_str());
}
BENCHMARK(BM_StageFrame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond)->Iterations(240);

void BM_StageFrameAllocations(benchmark::State& state) {
    CrowdedStage stage;
    std::string error;
    if (!stage.Start(kDrawTargetMonsters, error, 0, false, false)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kPoolWarmFrames + kCoinLandFrames; ++i) {
        if (i == kPoolWarmFrames) CrowdedStage::ThrowCoins();
        stage.KillAndReplace();
        stage.Step();
        stage.Draw();
    }
    const int coins = CrowdedStage::CoinsOut(), towers = CrowdedStage::TowersFiring();
    const int killsBefore = stage.Kills();
    const long long before = AllocationsSoFar();
    {
        const AllocationTrace trace;
        for (auto _ : state) {
            stage.KillAndReplace();
            stage.Step();
            stage.Draw();
        }
    }
    const long long allocations = AllocationsSoFar() - before;
    const int kills = stage.Kills() - killsBefore;
    state.counters["monsters"] = CrowdedStage::Monsters();
    state.counters["coins"] = coins;
    state.counters["towers"] = towers;
    state.counters["kills"] = kills;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (coins == 0 || towers == 0 || kills == 0)
        state.SkipWithError("no coin lay on the ground, no tower stood or no monster was killed");
    else if (allocations != 0)
        state.SkipWithError(("whole frames allocated " + Num(static_cast<double>(allocations)) + " times in " +
                             Num(static_cast<double>(state.iterations())) + " frames")
                                .c_str());
}
BENCHMARK(BM_StageFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(240);

void BM_StressFrame(benchmark::State& state) {
    CrowdedStage stage;
    std::string error;
    if (!stage.Start(kDrawTargetMonsters, error, kStressTowers - kStagePlaces, true)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kStressWarmFrames; ++i) {
        stage.Step();
        stage.Draw();
        if (i == kStressWarmFrames / 2) CrowdedStage::SetPace(kStressReload, kStressShotSpeed);
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> logic, wall;
    size_t projectiles = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuUs();
        const auto t0 = Clock::now();
        stage.Step();
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        logic.push_back(ThreadCpuUs() - c0);
        projectiles += TowerBulletBase::NumListed();
        stage.Draw();
    }
    const double logicUs = Median(logic);
    const int towers = CrowdedStage::TowersFiring();
    state.counters["monsters"] = CrowdedStage::Monsters();
    state.counters["towers"] = towers;
    state.counters["projectiles"] = static_cast<double>(projectiles) / static_cast<double>(state.iterations());
    state.counters["logic_us"] = logicUs;
    state.counters["logic_wall_us"] = Median(wall);
    state.counters["draw_calls"] = stage.frame().drawCalls();
    std::string missed;
    if (state.counters["projectiles"] < kStressProjectiles)
        missed +=
            " " + Num(state.counters["projectiles"]) + " projectiles, fewer than " + Num(kStressProjectiles) + ";";
    if (towers < kStressTowers) missed += " " + Num(towers) + " towers active, fewer than " + Num(kStressTowers) + ";";
    if (stage.frame().drawCalls() > kMaxDrawCalls)
        missed += " " + Num(stage.frame().drawCalls()) + " draw calls, above " + Num(kMaxDrawCalls) + ";";
    if (logicUs > kMaxStressLogicUs)
        missed += " logic and batching " + Num(logicUs) + " us, above " + Num(kMaxStressLogicUs) + ";";
    if (!missed.empty()) state.SkipWithError(("missed:" + missed).c_str());
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

} // namespace
