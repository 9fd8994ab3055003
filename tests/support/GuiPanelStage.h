#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "gui/GUICamera.h"
#include "gui/GameplayInput.h"
#include "support/GameStatics.h"

namespace test_support {

// A stage reached the way the program reaches it, headless: a fresh runtime with the game's types,
// a 1280 x 720 screen, the class-wide state reset, the touch hub on and a preference store (a new
// in-memory one, or one kept from an earlier world); Load names the stage for the routing
// ("LoadingStageName") and loads the in-stage GUI scene "GUIpanel", which loads the stage. The log
// shows warnings and worse while it lives. Ending it puts the shared state back.
class GuiPanelStage {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GuiPanelStage(std::unique_ptr<engine::PreferenceStore> store = nullptr) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::Screen::SetResolution(1280, 720);
        engine::Preferences::Install(store ? std::move(store) : std::make_unique<engine::MemoryPreferenceStore>());
        engine::Time::Reset();
        ResetGameStatics();
        GameplayInput::IsActive(true);
        m_runtime = std::make_unique<engine::EngineRuntime>();
        RegisterGameTypes();
    }
    ~GuiPanelStage() {
        m_runtime.reset();
        ResetGameStatics();
        engine::Screen::Reset();
        engine::Preferences::Install(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    GuiPanelStage(const GuiPanelStage&) = delete;
    GuiPanelStage& operator=(const GuiPanelStage&) = delete;

    engine::EngineRuntime& runtime() { return *m_runtime; }
    engine::World& world() { return m_runtime->world(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_runtime->Step(kFrame);
    }

    // Starts loading `stage` through "GUIpanel" (a fatal test failure when the GUI scene fails).
    void Load(const std::string& stage) {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", stage);
        engine::ContentError error;
        ASSERT_TRUE(world().LoadSceneNow("GUIpanel", engine::LoadSceneMode::Single, &error)) << error.ToString();
    }
    // Loads `stage` and steps until the in-stage GUI has set itself up (the stage is loaded and, when
    // a snapshot was stored, restored), at most `maxFrames`.
    void LoadAndSetUp(const std::string& stage, int maxFrames = 600) {
        Load(stage);
        if (::testing::Test::HasFatalFailure()) return;
        for (int i = 0; i < maxFrames && !SetUpDone(); ++i) Step();
        ASSERT_TRUE(SetUpDone()) << "the in-stage GUI did not set up within " << maxFrames << " frames";
    }
    static bool SetUpDone() { return GUICamera::instance && GUICamera::instance->SetUpDone(); }

    // Ends the world and hands back its preference store, for a later world to open on.
    std::unique_ptr<engine::PreferenceStore> Close() {
        std::unique_ptr<engine::PreferenceStore> store = engine::Preferences::Uninstall();
        m_runtime.reset();
        return store;
    }

private:
    std::unique_ptr<engine::EngineRuntime> m_runtime;
};

} // namespace test_support
