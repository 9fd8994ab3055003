#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/Screen.h"
#if GEMRING_TEST_GAME_STATICS
#include "support/GameStatics.h"
#endif

namespace {

// Every test starts from the class-wide state a fresh process has, so a whole binary run in one
// process passes exactly as each test run alone does: the global random sequence from its default
// seed, the clocks, the screen, the immediate GUI, the preference store, the device state, the
// sound listener, object ids rising in creation order, the log level (tests see warnings and
// errors; information stays quiet unless a test captures it) and, in the game's binaries, the
// game's own statics.
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::World::SetDefaultContentRoot(GEMRING_CONTENT_DIR);
        engine::Random::InitState(engine::Random::kDefaultSeed);
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::ImmediateGui::Reset();
        engine::Preferences::Install(nullptr);
        engine::Platform::Reset();
        engine::AudioListener::Reset();
        engine::Object::ReuseLowestSlotsFirst();
#if GEMRING_TEST_GAME_STATICS
        test_support::ResetGameStatics();
#endif
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
    return RUN_ALL_TESTS();
}
