#pragma once
// Shared set-up of the window tests that bring the game's own content into a window of their own
// size: the window fixture's world, input and window, with an in-memory preference store, the
// settings, the game's types, the game's class-wide state reset, a seeded random generator, and a
// fresh folder (gemring-TAG-PID in the temporary folder) for the pictures they write to be looked at.
#include "WindowTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "foundation/Settings.h"
#include "support/GameStatics.h"

namespace sdltest {

class ContentWindowTest : public WindowTest {
protected:
    ContentWindowTest(std::string tag, int width, int height, uint32_t seed)
        : WindowTest(width, height), m_seed(seed), m_tag(std::move(tag)) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The content starts on a fresh clock, after the window's own start-up frames.
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        test_support::ResetGameStatics();
        engine::Random::InitState(m_seed);
        Settings::Load(m_world->ContentRoot(), "");
        RegisterGameTypes();
        m_dir = PictureFolder(m_tag);
    }

    void TearDown() override {
        WindowTest::TearDown();
        test_support::ResetGameStatics();
        engine::Preferences::Install(nullptr);
    }

    // As many frames as make `seconds`.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrameTime + 0.5f)); }

    std::filesystem::path m_dir;

private:
    uint32_t m_seed;
    std::string m_tag;
};

} // namespace sdltest
