#pragma once
// Shared set-up of the window tests that bring the game's own content into a window of their own
// size: a fresh world with an input system, an in-memory preference store, the settings, the
// game's types and a seeded random generator, and a fresh folder (gemring-TAG-PID in the
// temporary folder) for the pictures they write to be looked at.
#include "WindowTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameTypes.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "foundation/Settings.h"
#include "powerups/PowerUpManager.h"
#include "stage/GameStatus.h"
#include "stage/LogicManager.h"

namespace sdltest {

class ContentWindowTest : public ::testing::Test {
protected:
    ContentWindowTest(std::string tag, int width, int height, uint32_t seed)
        : m_width(width), m_height(height), m_seed(seed), m_tag(std::move(tag)) {}

    void SetUp() override {
        if (!PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Random::InitState(m_seed);
        m_world = std::make_unique<engine::World>();
        m_input = std::make_unique<engine::InputSystem>();
        m_world->AddSystem(m_input.get());
        Settings::Load(m_world->ContentRoot(), "");
        RegisterGameTypes();
        m_backend = std::make_unique<engine::sdl::SdlBackend>();
        ASSERT_TRUE(m_backend->Open(TestWindowConfig(m_width, m_height), *m_world)) << "the window did not open";
        m_dir = std::filesystem::temp_directory_path() / ("gemring-" + m_tag + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override {
        if (m_backend) m_backend->Close();
        m_backend.reset();
        if (m_world && m_input) m_world->RemoveSystem(m_input.get());
        m_world.reset();
        m_input.reset();
        engine::Screen::Reset();
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        PowerUpManager::ClearEvents();
        engine::Preferences::Install(nullptr);
    }

    // One frame as the program runs it, and as many frames as make `seconds`.
    void Frame() {
        m_backend->PumpEvents();
        m_world->Step(kFrameTime);
        m_backend->Present();
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5f); ++i) Frame();
    }

    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<engine::sdl::SdlBackend> m_backend;
    std::filesystem::path m_dir;

private:
    int m_width;
    int m_height;
    uint32_t m_seed;
    std::string m_tag;
};

} // namespace sdltest
