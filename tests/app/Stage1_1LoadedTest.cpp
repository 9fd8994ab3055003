#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DemoTypes.h"
#include "app/GameTypes.h"
#include "app/StageRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "effects/ScaleObjFromZero.h"
#include "engine/math/Random.h"
#include "engine/render/Animation.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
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
#include "monsters/WaveManager.h"
#include "stage/Level.h"
#include "gui/MyProgressBar.h"
#include "stage/LogicManager.h"
#include "support/GameStatics.h"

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
        test_support::ResetGameStatics();
        runtime = std::make_unique<engine::EngineRuntime>();
        runtime->world().SetContentRoot(GEMRING_CONTENT);
        RegisterGameTypes();
        RegisterDemoTypes();
    }
    ~Stage1_1LoadedTest() override {
        runtime.reset();
        test_support::ResetGameStatics();
        engine::Screen::Reset();
        engine::Preferences::Install(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    // Loads the stage, runs its load phase, lets the curtain lift and the camera fly in; every
    // component has started and the first wave is on its way.
    void Load() {
        std::string error;
        ASSERT_TRUE(run.Start(runtime->world(), error)) << error;
        for (long f = 1; f <= StageRun::kLoadFrames; ++f) Step();
        ASSERT_TRUE(run.Running());
        ASSERT_TRUE(Level::instance);
        ASSERT_TRUE(StepUntil(
            [] {
                const WaveManager* waves = WaveManager::instance.Get();
                return Level::instance->StageState() == Level::MODE_NORMAL && waves && waves->NumActivated() > 0;
            },
            kMaxStartSeconds))
            << "the curtain lifts and the fly-in ends with the first wave";
    }
    // The curtain (1.5 s) and the fly-in (2 s) with room to spare.
    static constexpr float kMaxStartSeconds = 8.0f;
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
            if (Coin* c = t->gameObject()->GetComponent<Coin>(); c && !t->gameObject()->IsDestroying())
                out.push_back(c);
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

namespace {

// The drawn size of each ordinary monster kind, by its first sprite cell, from the shipped
// templates (their grow-in animators' full scale).
std::map<int, float> KindSizes() {
    std::map<int, float> sizes;
    for (const char* colour : {"Red", "Blue"})
        for (const char* kind : {"Normal", "Fast", "Slow"}) {
            std::ifstream in(std::string(GEMRING_CONTENT) + "/templates/Monster " + colour + " " + kind + ".json");
            const nlohmann::json t = nlohmann::json::parse(in);
            int cell = -1;
            float size = 0.0f;
            for (const auto& c : t["object"]["components"]) {
                if (c["type"] == "Monster") cell = c["_SpriteId"].get<int>();
                if (c["type"] == "ScaleObjFromZero") size = c["BasicSpriteScale"].get<float>();
            }
            sizes[cell] = size;
        }
    return sizes;
}

const engine::Mesh* BodyMesh(const Monster* m) {
    engine::GameObject* body = m->_GOMonster.Get();
    engine::MeshFilter* filter = body ? body->GetComponent<engine::MeshFilter>() : nullptr;
    return filter ? filter->mesh().get() : nullptr;
}

} // namespace

// Every kind is drawn at its own size: it grows in from nothing when it is emitted and stands at
// its kind's size once grown, also when a pooled monster is reused as another kind; it shows one
// sprite cell from the frame it is made, never the whole atlas.
TEST_F(Stage1_1LoadedTest, MonsterKindsGrowInToTheirOwnSizesAfterEmissionAndReuse) {
    const std::map<int, float> sizes = KindSizes();
    ASSERT_EQ(sizes.size(), 6u);
    const float normal = sizes.at(32), fast = sizes.at(36), slow = sizes.at(40);
    EXPECT_LT(fast, normal);
    EXPECT_LT(normal, slow);
    Load();

    // Every monster is killed once it has been seen grown, and every wave is called at once, so the
    // stage lives on through all its waves and its monsters go back to the pool to be reused.
    std::map<const Monster*, std::set<int>> kindsSeen;
    std::map<int, int> grownChecks;
    std::vector<Monster*> seenGrown;
    int growing = 0;
    bool wholeAtlas = false;
    const auto allKindsGrown = [&] {
        return std::all_of(sizes.begin(), sizes.end(), [&](const auto& kind) { return grownChecks[kind.first] > 0; });
    };
    for (int f = 0; f < 240 * 60 && !allKindsGrown(); ++f) {
        WaveManager::instance->StartEmittingNow();
        Step();
        seenGrown.clear();
        for (Monster* m : MonsterManager::instance->MonsterList()) {
            if (m->IsBoss()) continue;
            const engine::Mesh* mesh = BodyMesh(m);
            ASSERT_NE(mesh, nullptr);
            float uMin = 1.0f, uMax = 0.0f;
            for (const engine::Vector2& uv : mesh->uv()) {
                uMin = std::min(uMin, uv.x);
                uMax = std::max(uMax, uv.x);
            }
            if (uMax - uMin > 0.2f) wholeAtlas = true;
            const float scale = m->_GOMonster->transform()->localScale().x;
            const float size = sizes.at(m->_SpriteId);
            kindsSeen[m].insert(m->_SpriteId);
            if (m->COScaleFromZero()) {
                if (scale < size) ++growing;
                continue;
            }
            if (m->MonsterState() != Monster::MOVING || m->DestArmor() != m->Armor || m->CurrentArmor() != m->Armor)
                continue;
            ++grownChecks[m->_SpriteId];
            ASSERT_NEAR(scale, size, 1e-4f) << "cell " << m->_SpriteId << " at frame " << frames;
            seenGrown.push_back(m);
        }
        for (Monster* m : seenGrown) m->Hit(1.0e6f);
    }
    EXPECT_FALSE(wholeAtlas) << "a monster showed the whole sprite atlas";
    EXPECT_GT(growing, 0) << "no monster grew in";
    for (int cell : {32, 36, 40, 48, 52, 56}) EXPECT_GT(grownChecks[cell], 0) << "no grown monster of cell " << cell;
    int reusedAsOtherKind = 0;
    for (const auto& [m, kinds] : kindsSeen)
        if (kinds.size() > 1) ++reusedAsOtherKind;
    EXPECT_GT(reusedAsOtherKind, 0) << "no pooled monster came back as another kind";
}

// The boss walks as a body of its own with its health bar over it: it does not shrink when hit,
// the bar drops at once, a stun shows the stunned look instead of skin and eyes, and its death
// plays its death animation before it leaves play and throws its coins.
TEST_F(Stage1_1LoadedTest, TheBossWalksWithItsBarAndShowsItsStunAndDeath) {
    Load();
    // The stage starts again from its last wave, the boss's.
    WaveManager::instance->_StartFromWave = WaveManager::instance->NumWaves() - 1;
    Level::instance->EvRestartStage();
    MonsterBoss* boss = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (Monster* m : MonsterManager::instance->MonsterList())
                if (auto* b = dynamic_cast<MonsterBoss*>(m)) boss = b;
            return boss != nullptr;
        },
        90.0f));
    engine::Renderer* skin = boss->_SkinnedMeshBody.Get();
    engine::Renderer* eyes = boss->_SkinnedMeshEye.Get();
    engine::GameObject* stunned = boss->_HitByLaser.Get();
    MyProgressBar* bar = boss->HealthBar();
    ASSERT_TRUE(skin && eyes && stunned && bar && boss->_AnimDieing);
    EXPECT_TRUE(skin->enabled() && eyes->enabled());
    EXPECT_FALSE(stunned->activeSelf());
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    const float barWidth = bar->Wymiary.x;
    ASSERT_EQ(bar->mesh()->vertexCount(), MyProgressBar::m_nNumVertices);
    EXPECT_FLOAT_EQ(bar->mesh()->vertices()[5].x, barWidth);
    const float skinSize = skin->transform()->localScale().x;

    boss->Hit(boss->Armor * 0.5f);
    Step();
    Step();
    EXPECT_FLOAT_EQ(bar->Value, 0.5f);
    EXPECT_NEAR(bar->mesh()->vertices()[5].x, barWidth * 0.5f, 1e-4f);
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_NEAR(skin->transform()->localScale().x, skinSize, skinSize * 0.06f) << "a boss does not shrink";

    boss->EvHitByLaser();
    EXPECT_TRUE(stunned->activeSelf());
    EXPECT_FALSE(skin->enabled());
    EXPECT_FALSE(eyes->enabled());
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_FALSE(stunned->activeSelf());
    EXPECT_TRUE(skin->enabled() && eyes->enabled());

    int startedDying = 0, killed = 0;
    MonsterBoss::EventBossStartedDying +=
        engine::Callback<MonsterBoss*>::Bind(this, [&](MonsterBoss*) { ++startedDying; });
    MonsterBoss::EventBossKilled += engine::Callback<MonsterBoss*>::Bind(this, [&](MonsterBoss*) { ++killed; });
    engine::GameObject* dying = boss->_AnimDieing.Get();
    const engine::Handle<MonsterBoss> handle(boss);
    const size_t coinsBefore = Coins().size();
    boss->Hit(1.0e6f);
    ASSERT_TRUE(StepUntil([&] { return startedDying == 1; }, 3.0f));
    EXPECT_TRUE(dying->activeSelf());
    EXPECT_TRUE(dying->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_FALSE(boss->_GOMonster->activeSelf());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(Coins().size(), coinsBefore) << "the coins fall when the animation ends";
    ASSERT_TRUE(StepUntil([&] { return killed == 1; }, 5.0f));
    for (int i = 0; i < 2; ++i) Step();
    EXPECT_FALSE(handle) << "the boss left play";
    EXPECT_GT(Coins().size(), coinsBefore);
}
