/*
 * Tests of the splashes a death leaves behind, run on a real engine world stepped by hand at 60
 * frames a second. One test follows the manager from its start sound through its delay to the
 * scattered splashes; the other follows a single splash from its first frame to its removal. The
 * engine's clock and random state are static, so the fixture resets both for each test, and values
 * drawn at random are checked against ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/SoundManager.h"
#include "monsters/DeathSplashManager.h"
#include "monsters/DeathSplashObject.h"
#include "monsters/WavesTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBlob = "DeathSplashBlob";

// Takes the sound manager's place and notes the ids it is asked to play, in order. The using line
// keeps the other base overloads of PlaySound visible, which the override would otherwise hide.
class RecSound : public SoundManager {
public:
    using SoundManager::PlaySound;
    std::vector<ESoundID> played;
    void PlaySound(ESoundID id) override { played.push_back(id); }
};

// The game's splash template on a fresh world at a fixed frame time.
class DeathSplashTest : public ::testing::Test {
protected:
    // The seed makes the random sizes and waits the same on each run. The types are registered
    // before a test creates anything from a template.
    DeathSplashTest() {
        engine::Time::Reset();
        engine::Random::InitState(5);
        RegisterWavesTypes();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world().Step(kFrame);
    }
    std::vector<DeathSplashObject*> Splashes() { return world().FindObjectsOfType<DeathSplashObject>(); }
    // Fading is read from the material of the child blob, not from the splash's own object, so the
    // child must still be alive.
    static float Alpha(const DeathSplashObject& s) {
        engine::Renderer* r = s._GubboChild.Get()->GetComponent<engine::Renderer>();
        return r->material()->color().a;
    }
    engine::World& world() { return rt.world(); }

    engine::EngineRuntime rt;
};

// The manager moves to the splash point and, after its delay, scatters its templates there; with a
// zero box they stand at heights +0, +0.01 and +0.02. The sample plays at start when asked.
TEST_F(DeathSplashTest, TheManagerScattersItsSplashesAboveEachOther) {
    RecSound* sound = world().CreateGameObject("Sound")->AddComponent<RecSound>();
    engine::GameObject* fx = world().CreateGameObject("Fx");
    // A start place away from the expected (0, 1, 1.1) shows that the manager moves its object
    // itself.
    fx->transform()->SetPosition(engine::Vector3(5, 5, 5));
    const engine::Handle<engine::GameObject> fxAlive(fx);
    auto* manager = fx->AddComponent<DeathSplashManager>();
    manager->_Splashes.assign(3, std::make_shared<engine::Template>(kBlob));
    manager->_PlaySample = true;
    manager->_SoundManagerSample = SoundManager::ENEMY_BOSS_DIE;
    engine::LogCapture cap;
    Step(1);
    EXPECT_EQ(fx->transform()->position(), engine::Vector3(0, 1, 1.1f));
    EXPECT_EQ(sound->played, std::vector<SoundManager::ESoundID>{SoundManager::ENEMY_BOSS_DIE});
    EXPECT_TRUE(Splashes().empty()) << "not before the delay";
    Step(4);
    std::vector<DeathSplashObject*> splashes = Splashes();
    ASSERT_EQ(splashes.size(), 3u);
    std::vector<float> heights;
    for (const DeathSplashObject* s : splashes) {
        EXPECT_EQ(s->transform()->parent(), nullptr);
        EXPECT_FLOAT_EQ(s->transform()->position().x, 0.0f);
        EXPECT_FLOAT_EQ(s->transform()->position().z, 1.1f);
        heights.push_back(s->transform()->position().y);
    }
    // The order in which the world finds the splashes is not relied on, so the heights are sorted
    // before they are compared.
    std::sort(heights.begin(), heights.end());
    EXPECT_FLOAT_EQ(heights[0], 1.0f);
    EXPECT_FLOAT_EQ(heights[1], 1.01f);
    EXPECT_FLOAT_EQ(heights[2], 1.02f);
    Step(600);
    EXPECT_TRUE(Splashes().empty()) << "each splash removes itself";
    EXPECT_TRUE(fxAlive) << "the manager's object stays";

    // The game's carrier splash scatters its five blobs the same way.
    ASSERT_TRUE(world().Instantiate("DeathSplashBigDaddy"));
    Step(5);
    EXPECT_EQ(Splashes().size(), 5u);
    EXPECT_EQ(cap.Errors(), 0);
}

// A splash's blob grows from nothing to its drawn size, waits, then falls, stretches and fades
// and is removed at alpha 0; with no fading speed it stays for good.
TEST_F(DeathSplashTest, ASplashGrowsFadesAndIsRemoved) {
    for (const bool fading : {true, false}) {
        SCOPED_TRACE(fading ? "fading" : "no fading speed");
        engine::GameObject* go = world().Instantiate(kBlob, engine::Vector3(0, 1, 0), engine::Quaternion::Identity());
        ASSERT_TRUE(go);
        DeathSplashObject* splash = go->GetComponent<DeathSplashObject>();
        // Set before the first Step, so the splash has no fading speed from its first frame on.
        if (!fading) splash->_FadeoutSpeed = 0.0f;
        engine::Handle<engine::GameObject> handle(go);
        const float start = engine::Time::time();
        Step(1);
        EXPECT_GE(splash->_TargetScale, 0.2f);
        EXPECT_LE(splash->_TargetScale, 0.5f);
        engine::Transform* blob = splash->_GubboChild.Get();
        EXPECT_LT(blob->localScale().x, splash->_TargetScale * 0.5f) << "grows from nothing";
        Step(30);
        EXPECT_NEAR(blob->localScale().x, splash->_TargetScale, splash->_TargetScale * 0.05f);
        EXPECT_FLOAT_EQ(Alpha(*splash), 1.0f) << "no fading before its time";
        // _FadeoutTime is a point on the engine clock, not a duration: it lies 1 to 2 seconds
        // after the start. The two spare frames allow for a splash that reads the clock slightly
        // later than `start` was taken.
        const float fadeAt = splash->_FadeoutTime;
        EXPECT_GE(fadeAt - start, 1.0f);
        EXPECT_LE(fadeAt - start, 2.0f + 2 * kFrame);
        while (engine::Time::time() <= fadeAt) Step(1);
        Step(15);
        if (fading) {
            ASSERT_TRUE(handle.Get());
            EXPECT_LT(Alpha(*splash), 1.0f);
            EXPECT_LT(go->transform()->position().z, 0.0f) << "falls under its gravity";
            // The stretch is on the splash's own object, while the growth checked above is on its
            // child, so the two scales do not mix.
            EXPECT_GT(go->transform()->localScale().x, 1.0f) << "stretches";
            // With the 15 frames before, this makes 1.25 seconds of fading. Afterwards `go` and
            // `splash` point to a removed object, so the handle alone is asked.
            Step(60);
            EXPECT_FALSE(handle.Get()) << "removed once its alpha reached 0";
        } else {
            Step(600);
            ASSERT_TRUE(handle.Get());
            EXPECT_FLOAT_EQ(Alpha(*splash), 1.0f);
            world().Destroy(go);
            Step(1);
        }
    }
}

} // namespace
