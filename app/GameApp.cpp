#include "app/GameApp.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/DemoTypes.h"
#include "app/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Font.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/BackendModule.h"
#include "engine/runtime/EngineRuntime.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "foundation/Settings.h"
#include "foundation/SystemManager.h"

namespace {

constexpr const char* kFallbackFontSetting = "FallbackFont";

constexpr const char* kDefaultScene = "Demo";

uint64_t Fnv1a(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

namespace {

// What the engine leaves the program to name: its data folder and its window.
constexpr const char* kAppFolder = "gemring";
constexpr const char* kTitle = "Gem Ring";

} // namespace

GameApp::GameApp(Options options) : m_options(std::move(options)) {}

GameApp::~GameApp() { ShutDown(); }

void GameApp::EndProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

bool GameApp::SetUp() {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(m_options.logLevel, level);
    engine::Log::SetMinimumLevel(level);
    engine::Log::SetFailOnError(m_options.failOnError);

    m_dataDir =
        m_options.dataDir.empty() ? engine::SqlitePreferenceStore::DefaultDataDir(kAppFolder) : m_options.dataDir;
    const std::string& dataDir = m_dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("cannot make the data folder " + dataDir + ": " + ec.message());
        return false;
    }
    engine::Platform::SetAppFolder(kAppFolder);
    engine::Platform::SetDataDir(dataDir);
    engine::Platform::SetOpenURLsExternally(!m_options.headless);
    if (m_options.headless && !m_options.stage.empty() && m_options.dataDir.empty()) {
        // A headless stage run is a measurement: it neither reads nor writes the player's progress,
        // so the same seed always gives the same run.
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    } else {
        engine::Preferences::Install(
            std::make_unique<engine::SqlitePreferenceStore>(engine::SqlitePreferenceStore::DefaultPath(dataDir)));
    }

    uint32_t seed = m_options.seed;
    if (!m_options.seedGiven && !m_options.headless)
        seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Time::Reset();

    engine::World::SetDefaultContentRoot(m_options.contentDir.empty() ? std::filesystem::path(GEMRING_CONTENT_DIR)
                                                                      : std::filesystem::path(m_options.contentDir));
    m_runtime = std::make_unique<engine::EngineRuntime>();
    m_world = &m_runtime->world();
    if (!Settings::Load(m_world->ContentRoot(), dataDir)) {
        std::fprintf(stderr, "gemring: cannot start: the settings could not be read (see the error above)\n");
        return false;
    }
    // Characters the game's own fonts lack (Chinese, Japanese, Korean) come from this system font.
    engine::Font::SetFallbackFiles({Settings::GetString(kFallbackFontSetting, engine::Font::kDefaultFallbackFile)});
    RegisterGameTypes();
    RegisterDemoTypes();

    if (!m_options.headless) {
        // The window's libraries are mapped only now: a headless run never loads them.
        std::string error;
        m_backend = engine::BackendModule::CreateDesktopBackend(error);
        if (!m_backend) {
            engine::Log::Error("the desktop backend cannot be loaded (" + error + "); try --headless");
            return false;
        }
        engine::BackendConfig config;
        config.width = m_options.windowWidth;
        config.height = m_options.windowHeight;
        config.title = kTitle;
        if (!m_backend->Open(config, *m_world)) {
            engine::Log::Error("no window could be opened (try --headless)");
            return false;
        }
    }
    return true;
}

bool GameApp::StartScene() {
    // Lives for the whole run; on a fresh data folder it sets up first-run progress.
    SystemManager::CreateStartUpObject();
    if (!m_options.stage.empty()) {
        // Bad content must not pass silently while the stage loads: any error stops the run.
        engine::Log::SetFailOnError(true);
        m_startScene = m_options.stage;
        m_stageRun = std::make_unique<StageRun>(m_options.stage);
        std::string error;
        if (!m_stageRun->Start(*m_world, error)) {
            std::fprintf(stderr, "gemring: cannot start the stage %s: %s\n", m_options.stage.c_str(), error.c_str());
            return false;
        }
        return true;
    }
    m_startScene = m_options.scene.empty() ? kDefaultScene : m_options.scene;
    engine::ContentError err;
    if (!m_world->LoadSceneNow(m_startScene, engine::LoadSceneMode::Single, &err)) {
        std::fprintf(stderr, "gemring: cannot start: %s\n", err.ToString().c_str());
        return false;
    }
    return true;
}

int GameApp::Run() {
    if (!SetUp() || !StartScene()) {
        ShutDown(); // what was stored before the failure is saved, and the window closed
        return kExitError;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A stage's play is timed from the end of its load phase; any other run from its first frame.
    auto playStart = last;
    while (m_options.frames < 0 || m_frames < m_options.frames) {
        float dt = kFixedFrameTime;
        if (m_backend) {
            if (!m_backend->PumpEvents()) break;
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (m_frames == 0 || m_options.frames >= 0) dt = kFixedFrameTime; // a counted run replays exactly
        }
        m_world->Step(dt);
        ++m_frames;
        if (m_backend) {
            m_backend->Present();
            if (m_options.renderStats) m_renderStats.Add(engine::RenderRegistry::stats());
        }
        if (m_world->QuitRequested()) break;
        if (m_backend) TellOnceIfSavesFail();
        if (m_stageRun && StageFrameDone()) break;
        if (m_stageRun && m_frames == StageRun::kLoadFrames) playStart = Clock::now();
        if (engine::Log::FailOnError() && engine::Log::HasFailed()) break;
    }
    const double playMs = std::chrono::duration<double, std::milli>(Clock::now() - playStart).count();

    int code = kExitOk;
    if (m_backend && !m_options.screenshot.empty() && !m_backend->SaveScreenshot(m_options.screenshot))
        code = kExitError;
    if (m_stageRun) {
        if (m_stageLoadFailed) {
            std::fprintf(stderr, "gemring: the stage %s cannot run: %s\n", m_options.stage.c_str(),
                         engine::Log::FirstFailure().c_str());
            code = kExitError;
        } else {
            // The play time is the one field that differs between two runs of one seed.
            std::printf("%s %s=%.3f\n", m_stageRun->ResultLine().c_str(), kPlayTimeField, playMs);
            if (m_stageExitCode != 0) code = m_stageExitCode;
        }
    } else if (m_options.headless || m_options.frames >= 0) {
        std::printf("%s\n", Summary().c_str());
    }
    if (m_options.renderStats) std::printf("gemring: %s\n", m_renderStats.Line().c_str());
    if (!m_stageLoadFailed && engine::Log::FailOnError() && engine::Log::HasFailed()) {
        std::fprintf(stderr, "gemring: stopped on error: %s\n", engine::Log::FirstFailure().c_str());
        code = kExitError;
    }
    if (!ShutDown()) {
        std::fprintf(stderr, "gemring: the progress could not be saved to %s (see the errors above)\n",
                     m_dataDir.c_str());
        if (code == kExitOk) code = kExitNotSaved;
    }
    return code;
}

void GameApp::TellOnceIfSavesFail() {
    if (m_saveAlertShown || !engine::Preferences::Get().SaveHasFailed()) return;
    m_saveAlertShown = true;
    m_backend->ShowAlert(kTitle, "Your progress cannot be saved in " + m_dataDir +
                                     ".\n\nYou can go on playing, but what you earn from now on may be lost "
                                     "when the game closes. The game's log says why.");
}

bool GameApp::StageFrameDone() {
    m_stageRun->AfterFrame(m_frames);
    if (m_frames <= StageRun::kLoadFrames) {
        // A save that fails is no fault of the stage: the run goes on and exits with the not-saved
        // code (the language chosen on a fresh data folder is stored while the stage loads).
        if (engine::Log::HasFailed() && engine::Preferences::Get().SaveHasFailed() &&
            engine::Log::FirstFailure().rfind("Preferences:", 0) == 0)
            engine::Log::ClearFailure();
        m_stageRun->CheckTemplates(*m_world);
        if (engine::Log::HasFailed()) {
            m_stageLoadFailed = true;
            return true;
        }
        if (m_frames == StageRun::kLoadFrames) {
            if (!m_stageRun->Running()) {
                engine::Log::Error("the scene " + m_options.stage + " has no stage root (Level) with a game status");
                m_stageLoadFailed = true;
                return true;
            }
            // Loaded: from here on errors are logged and play goes on, unless asked otherwise.
            engine::Log::SetFailOnError(m_options.failOnError);
        }
    }
    if (!m_options.headless) return false;
    if (m_stageRun->Ended()) return true;
    if (m_stageRun->result().gameTime > StageRun::kMaxGameSeconds) {
        std::fprintf(stderr, "gemring: the stage %s did not end within %.0f game seconds\n", m_options.stage.c_str(),
                     StageRun::kMaxGameSeconds);
        m_stageExitCode = kExitError;
        return true;
    }
    return false;
}

std::string GameApp::Summary() const {
    uint64_t h = 0xcbf29ce484222325ULL;
    size_t objects = 0;
    if (m_world) {
        for (engine::GameObject* g : m_world->AllObjects()) {
            if (g->IsDestroying()) continue;
            ++objects;
            h = Fnv1a(h, g->name().data(), g->name().size());
            engine::Vector3 p = g->transform()->position();
            float v[3] = {p.x, p.y, p.z};
            h = Fnv1a(h, v, sizeof v);
        }
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "gemring: scene=%s frames=%ld time=%.3f objects=%zu routines=%zu state=%016" PRIx64,
                  m_startScene.c_str(), m_frames, static_cast<double>(engine::Time::time()), objects,
                  m_world ? m_world->RoutineCount() : 0, h);
    return line;
}

bool GameApp::ShutDown() {
    if (m_world) {
        m_world->SendApplicationQuit();
        m_world = nullptr;
        // The objects go (their hooks may still store progress); the memory left goes with the
        // app, or with the process (EndProcess).
        m_runtime->ShutDown(!m_leaveMemory);
    }
    if (m_backend) {
        m_backend->Close();
        m_backend.reset();
    }
    if (auto store = engine::Preferences::Uninstall()) return store->Save();
    return true;
}
