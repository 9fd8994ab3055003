#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/DemoTypes.h"
#include "app/GameTypes.h"
#include "app/StageRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/runtime/EngineRuntime.h"
#include "monsters/Monster.h"
#include "monsters/MonsterBoss.h"
#include "monsters/MonsterManager.h"
#include "monsters/Wave.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"

// The shipped stage Stage1.1, loaded in this process the way the program loads it (the routing's
// stage name, the stage scene, the in-stage GUI scene it loads, the curtain lifting), and played
// at the program's fixed frame time. Monsters are killed by code where the test wants them dead.
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The stage's camera shows 16 x 9 units around the origin in a 16:9 window.
constexpr float kHalfWidth = 8.0f;
constexpr float kHalfHeight = 4.5f;

class Stage1_1LoadedTest : public ::testing::Test {
protected:
    Stage1_1LoadedTest() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Screen::SetResolution(1280, 720);
        engine::Random::InitState(7);
        engine::Time::Reset();
        LogicManager::ResetClock();
        GameStatus::ClearEvents();
        Wave::ClearEvents();
        MonsterBoss::ClearEvents();
        runtime = std::make_unique<engine::EngineRuntime>();
        runtime->world().SetContentRoot(GEMRING_CONTENT);
        RegisterGameTypes();
        RegisterDemoTypes();
    }
    ~Stage1_1LoadedTest() override {
        runtime.reset();
        GameStatus::ClearEvents();
        Wave::ClearEvents();
        MonsterBoss::ClearEvents();
        engine::Screen::Reset();
        engine::Preferences::Install(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // Loads the stage and runs its load phase; every component has started and the first wave is
    // on its way.
    void Load() {
        std::string error;
        ASSERT_TRUE(run.Start(runtime->world(), error)) << error;
        for (long f = 1; f <= StageRun::kLoadFrames; ++f) Step();
        ASSERT_TRUE(run.Running());
        ASSERT_TRUE(Level::instance);
        ASSERT_EQ(Level::instance->StageState(), Level::MODE_NORMAL);
    }
    void Step() {
        runtime->Step(kFrame);
        run.AfterFrame(++frames);
    }
    // Runs frames until the predicate holds; false after `seconds` of play.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static std::vector<Coin*> Coins() {
        std::vector<Coin*> out;
        const CoinsManager* coins = CoinsManager::instance.Get();
        if (!coins || !coins->_CoinsParent) return out;
        for (engine::Transform* t : coins->_CoinsParent->transform()->children())
            if (Coin* c = t->gameObject()->GetComponent<Coin>(); c && !t->gameObject()->IsDestroying()) out.push_back(c);
        return out;
    }

    std::unique_ptr<engine::EngineRuntime> runtime;
    StageRun run{"Stage1.1"};
    long frames = 0;
};

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

TEST_F(Stage1_1LoadedTest, ScreenBoundsAreTheCornersTheCameraShows) {
    Load();
    const Level* level = Level::instance.Get();
    const engine::Vector3 lt = level->LeftTopScreenBound();
    const engine::Vector3 rb = level->RightBottomScreenBound();
    EXPECT_NEAR(lt.x, -kHalfWidth, 1e-3f);
    EXPECT_NEAR(lt.z, kHalfHeight, 1e-3f);
    EXPECT_NEAR(rb.x, kHalfWidth, 1e-3f);
    EXPECT_NEAR(rb.z, -kHalfHeight, 1e-3f);
    EXPECT_EQ(lt.y, 0.0f);
    EXPECT_EQ(rb.y, 0.0f);
}

// A carrier killed beyond the ring, on the road to the hole: its coins land around the point it
// died at, and its gem lies where it fell until it is tapped.
TEST_F(Stage1_1LoadedTest, KilledCarrierPastTheRingLeavesCoinsWhereThrownAndAGemToTap) {
    Load();
    const Level* level = Level::instance.Get();
    const engine::Vector3 ring = level->GOMainGemsPool()->transform()->position();

    Monster* carrier = nullptr;
    const bool found = StepUntil(
        [&] {
            for (Monster* m : MonsterManager::instance->MonsterList()) {
                const engine::Vector3 p = m->Position();
                if (m->HasGems() && !m->IsBoss() && m->MonsterState() == Monster::MOVING && p.x > ring.x + 1.2f &&
                    p.z > -2.0f) {
                    carrier = m;
                    return true;
                }
            }
            return false;
        },
        60.0f);
    ASSERT_TRUE(found) << "no carrier came past the ring";
    ASSERT_EQ(carrier->GemsTaken().size(), 1u);
    Gem* gem = carrier->GemsTaken().front().COGemTaken();
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(gem->GemState(), Gem::TAKEN);

    const size_t coinsBefore = Coins().size();
    const engine::Vector3 deathPoint = carrier->Position();
    carrier->SetDestArmor(0.0f);
    carrier->EvKilled();

    std::vector<Coin*> thrown = Coins();
    ASSERT_GT(thrown.size(), coinsBefore) << "the kill threw no coin";
    ASSERT_EQ(gem->GemState(), Gem::FREE);

    // Two seconds on: the coins have landed and hopped, the gem still waits.
    for (int i = 0; i < 120; ++i) Step();
    for (Coin* c : Coins()) {
        SCOPED_TRACE("coin at " + std::to_string(c->Position().x) + ", " + std::to_string(c->Position().z));
        EXPECT_LT(HorizontalDistance(c->Position(), deathPoint), 1.0f) << "a coin landed far from its throw";
        EXPECT_TRUE(c->CoinState() == Coin::STATE_ACTIVE || c->CoinState() == Coin::STATE_BLINK);
    }
    EXPECT_EQ(gem->GemState(), Gem::FREE) << "a dropped gem on screen waits for its tap";
    EXPECT_TRUE(gem->IsVisibleOnStage());
    EXPECT_LT(HorizontalDistance(gem->transform()->position(), deathPoint), 0.05f);

    // The tap sends it home.
    gem->EvMouseLBClick();
    EXPECT_EQ(gem->GemState(), Gem::FLY_TO_POOL);
}
