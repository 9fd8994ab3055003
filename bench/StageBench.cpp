// The first stage as a whole: how much faster than real time the headless program plays it, what
// a frame costs with 300 monsters on screen (logic and sprite batching: the world's whole frame),
// and the program's peak memory for the headless stage.
//
// Targets: at least 500 game seconds per wall second; at most 1 ms a frame with 300 monsters; at
// most 150 MB peak resident memory. The program is found through GEMRING_EXE, else beside this
// benchmark's folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/MonsterManager.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStage = "Stage1.1";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStressMonsters = 300;
constexpr int kMaxWarmFrames = 60 * 120;
constexpr double kBytesPerKilobyte = 1024.0;

std::string ProgramPath() {
    if (const char* exe = std::getenv("GEMRING_EXE")) return exe;
    const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    for (const fs::path& p : {self / ".." / "gemring", self / "gemring"})
        if (fs::exists(p)) return p.string();
    return "gemring";
}

struct Output {
    int code = -1;
    std::string text;
};

Output RunProgram(const std::string& args) {
    Output o;
    const std::string cmd = "'" + ProgramPath() + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) o.text += buf.data();
    const int status = pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// The "time=" field of the program's result line; negative when there is none.
double GameSeconds(const std::string& out) {
    const auto at = out.find(" time=");
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + 6);
}

// The headless program plays the stage to its end. `game_s_per_wall_s` is game seconds per wall
// second of play (the program's start-up and loading, timed by a one-frame run, taken out);
// `with_startup` counts the whole run.
void BM_HeadlessStageSpeed(benchmark::State& state) {
    double game = 0.0, wall = 0.0, startup = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const Output o = RunProgram(std::string("--headless --stage ") + kStage + " --seed 1");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double g = GameSeconds(o.text);
        if (o.code != 0 || g <= 0.0) {
            state.SkipWithError(("the headless stage did not run: " + o.text).c_str());
            return;
        }
        game += g;
        t0 = std::chrono::steady_clock::now();
        RunProgram(std::string("--headless --stage ") + kStage + " --seed 1 --frames 1");
        startup += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double play = wall - startup;
    state.counters["game_s_per_wall_s"] = play > 0.0 ? game / play : 0.0;
    state.counters["with_startup"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_HeadlessStageSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory of the headless program over one whole stage.
void BM_HeadlessStagePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const Output o = RunProgram(std::string("--headless --stage ") + kStage + " --seed 1");
        if (o.code != 0) {
            state.SkipWithError(("the headless stage did not run: " + o.text).c_str());
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // ru_maxrss is in kilobytes on Linux: the largest of the children waited for.
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / kBytesPerKilobyte;
}
BENCHMARK(BM_HeadlessStagePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void RegisterAll() { RegisterGameTypes(); }

// The stage with crowded waves: each wave brings 100 monsters a tenth of a second apart and the
// player has lives enough to keep the stage going.
std::string StressStageJson(const fs::path& contentRoot) {
    nlohmann::json scene;
    std::ifstream(contentRoot / "scenes" / (std::string(kStage) + ".json")) >> scene;
    nlohmann::json objects = nlohmann::json::array();
    // The in-stage GUI root stands first, so the stage root loads no GUI scene.
    objects.push_back({{"name", "GUI"}, {"components", {{{"type", "GUICamera"}}}}});
    for (auto& o : scene["objects"]) {
        if (o.value("name", "") == "Ground")
            for (auto& c : o["components"])
                if (c["type"] == "Level") c["initLife"] = 100000;
        if (o.value("name", "") == "WaveManager")
            for (auto& w : o["children"]) {
                auto& wave = w["components"][0];
                wave["NumMonstersToSpawn"] = 100;
                wave["TimeBtwEmitMonsters"] = 1;
                wave.erase("_ExtraWaves");
                wave.erase("MonstersBoss");
            }
        objects.push_back(o);
    }
    scene["objects"] = objects;
    return scene.dump();
}

// One frame of the stage with 300 monsters walking: the logic sub-step over every monster, the
// game status, waves and coins, and the sprite batch.
void BM_StageFrame300Monsters(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    RegisterAll();
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Time::Reset();
    engine::Random::InitState(1);
    LogicManager::ResetClock();
    {
        engine::EngineRuntime runtime;
        engine::World& world = runtime.world();
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", kStage);
        // One finished game: the waves keep their counts.
        PlayerPrefsWrapper::SetIntSecure("NumFinishedGame", 1);
        std::istringstream in(StressStageJson(world.ContentRoot()));
        if (!world.LoadSceneFromStream(in, kStage, std::string(kStage) + ".json")) {
            state.SkipWithError("the stress stage did not load");
            return;
        }
        world.Step(kFrame);
        Level* level = Level::instance.Get();
        if (!level) {
            state.SkipWithError("the stress stage has no stage root");
            return;
        }
        level->EvLoadingScreenFadeOutEnd();
        int warm = 0, most = 0;
        while (warm++ < kMaxWarmFrames) {
            const MonsterManager* monsters = MonsterManager::instance.Get();
            most = std::max(most, monsters ? monsters->NumMonsters() : 0);
            if (most >= kStressMonsters) break;
            world.Step(kFrame);
        }
        const MonsterManager* monsters = MonsterManager::instance.Get();
        if (!monsters || monsters->NumMonsters() < kStressMonsters) {
            state.SkipWithError(("fewer than 300 monsters came on the stage: at most " + std::to_string(most)).c_str());
            return;
        }
        int fewest = monsters->NumMonsters();
        double seconds = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(kFrame);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            fewest = std::min(fewest, monsters->NumMonsters());
        }
        state.counters["fewest_monsters"] = fewest;
        state.counters["ms_per_frame"] = seconds * 1e3 / static_cast<double>(state.iterations());
    }
    LogicManager::ResetClock();
    engine::Preferences::Install(nullptr);
}
BENCHMARK(BM_StageFrame300Monsters)->Unit(benchmark::kMicrosecond)->Iterations(120);

} // namespace

BENCHMARK_MAIN();
