#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/StageRun.h"
#include "engine/render/RenderStatsTally.h"

namespace engine {
class Backend;
class EngineRuntime;
class World;
} // namespace engine

// The program: sets up logging, the data folder and its stores, the world and its systems, picks
// the backend (a window, or none when headless), runs frames and reports.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs to the end; the program's exit code. When it returns, the world's objects are gone
    // and the progress is saved: what the app still holds is memory only.
    int Run();

    // Ends the process with `code` once Run has returned, output flushed. The memory still held
    // (the world's cached content, the asset caches, the fonts) is left to the system, which
    // takes it back whole: freeing it piece by piece would cost the exit milliseconds. Builds
    // with a leak checker (kFreeAtExit) return from main instead, so that their check sees the
    // whole teardown.
    [[noreturn]] static void EndProcess(int code);
    // Asked before Run by a program that will end through EndProcess: the teardown at the end of
    // Run then runs every object's hooks but leaves the objects' memory to the system too.
    void LeaveMemoryAtExit() { m_leaveMemory = true; }
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kFreeAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kFreeAtExit = true;
#else
    static constexpr bool kFreeAtExit = false;
#endif
#else
    static constexpr bool kFreeAtExit = false;
#endif

    // One line that sums up the run: frames, game time, objects and a hash of their places, so two
    // runs with the same seed can be compared.
    std::string Summary() const;

    static constexpr float kFixedFrameTime = 1.0f / 60.0f;
    // The last field of a stage's result line: wall milliseconds of the stage's play alone, from the
    // end of the load phase (the GUI scene, the stage scene and the check of every template it
    // names) to the last frame; start-up, loading and exit are left out.
    static constexpr const char* kPlayTimeField = "play_ms";

private:
    bool SetUp();
    bool StartScene();
    // After each frame of a stage run: ends the load phase (errors in it stop the program) and
    // tells whether the run is over (a headless stage ends with the stage).
    bool StageFrameDone();
    // Tears the world down and saves the preferences one last time; false when that save failed.
    bool ShutDown();
    // In a window: the first time a save has failed, tells the player with an alert.
    void TellOnceIfSavesFail();

    Options m_options;
    std::string m_dataDir;
    bool m_saveAlertShown = false;
    bool m_leaveMemory = false;
    std::unique_ptr<engine::EngineRuntime> m_runtime;
    engine::World* m_world = nullptr;
    std::unique_ptr<engine::Backend> m_backend;
    long m_frames = 0;
    engine::RenderStatsTally m_renderStats; // with --render-stats
    std::string m_startScene;
    std::unique_ptr<StageRun> m_stageRun;
    bool m_stageLoadFailed = false;
    int m_stageExitCode = 0;
};
