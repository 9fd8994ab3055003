#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "gui/CameraStageEnter.h"
#include "gui/Drag.h"
#include "gui/GUICamera.h"
#include "gui/GuiTypes.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/RNS.h"
#include "monsters/MonstersTypes.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "support/GameStatics.h"

namespace econ_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCameraSize = 5.0f;
constexpr float kEps = 1e-4f;
// The gem-taken sounds last two seconds.
constexpr int kClipRate = 44100;
constexpr int64_t kClipSamples = 2 * kClipRate;
// Where the gem ring lies in the fixture's stage.
inline const engine::Vector3 kRingPos{0.0f, 0.0f, -2.0f};

// Records every sound effect asked for.
class RecordingSound : public SoundManager {
public:
    std::vector<ESoundID> played;
    void PlaySound(ESoundID eSoundID) override { played.push_back(eSoundID); }
    int Count(ESoundID id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
};

// A fresh engine world with a memory preference store and a small stage built from code: the GUI
// root, the sound recorder, the coin factory (template "EconomyCoin"), the monster manager, a
// top-down orthographic camera, the stage root with its gem ring (template "EconomyGem", ten
// gem-taken sounds), the game status and the logic clock. After BuildStage every component has
// started, the stage is in MODE_NORMAL and the screen bounds are fixed.
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() : world(rt.world()) {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        RegisterGuiTypes();
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        ResetClassState();
        engine::Random::InitState(20240601u);
    }
    ~EconomyTest() override {
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    static void ResetClassState() { test_support::ResetGameStatics(); }

    struct Options {
        int sfxEntries = GemsPool::kDefaultGemsNum;
        bool gemTemplate = true;
    };

    void BuildStage(const Options& o) {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        world.CreateGameObject("GUI")->AddComponent<GUICamera>();
        engine::GameObject* managers = world.CreateGameObject("Managers");
        sound = managers->AddComponent<RecordingSound>();
        coins = managers->AddComponent<CoinsManager>();
        coins->_LevelCoin = std::make_shared<engine::Template>("EconomyCoin");
        coinsParent = world.CreateGameObject("Coins");
        coins->_CoinsParent = coinsParent;
        itemsParent = world.CreateGameObject("PowerUps");
        coins->_PowerUpsParent = itemsParent;
        monsters = managers->AddComponent<MonsterManager>();

        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition(engine::Vector3(0.0f, 10.0f, 0.0f));
        cam->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        engine::Camera* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kCameraSize;
        // A fly-in of no duration that ends where the camera stands: play starts as the curtain lifts.
        {
            auto* fly = cam->AddComponent<CameraStageEnter>();
            fly->_ShowTime = 0.0f;
            fly->_MoveTo = cam->transform()->position();
        }

        engine::GameObject* ground = world.CreateGameObject("Ground");
        engine::GameObject* ringObject = world.CreateGameObject(Level::kGemsPoolName, ground->transform());
        ringObject->transform()->SetPosition(kRingPos);
        ring = ringObject->AddComponent<GemsPool>();
        if (o.gemTemplate) ring->PoolGem = std::make_shared<engine::Template>("EconomyGem");
        for (int i = 0; i < o.sfxEntries; ++i) {
            engine::GameObject* sfx = world.CreateGameObject("Sfx" + std::to_string(i), ringObject->transform());
            engine::AudioSource* source = sfx->AddComponent<engine::AudioSource>();
            source->SetClip(engine::AudioClip::Create("GemTaken" + std::to_string(i), kClipSamples, 1, kClipRate));
            ring->_SfxGemsTaken.emplace_back(source);
        }
        ground->AddComponent<Drag>();
        level = ground->AddComponent<Level>();

        status = world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        world.Step(kFrame);
        level->SetStageState(Level::MODE_NORMAL);
        level->EvCameraZoomOutEnded();
    }
    void BuildStage() { BuildStage(Options{}); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps until the predicate holds; false after maxFrames.
    template <class F>
    bool StepUntilTrue(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    std::vector<Coin*> LiveCoins() const {
        std::vector<Coin*> out;
        for (engine::Transform* t : coinsParent->transform()->children())
            if (!t->gameObject()->IsDestroying())
                if (Coin* c = t->gameObject()->GetComponent<Coin>()) out.push_back(c);
        return out;
    }
    Gem* SlotGem(int i) const { return ring->Slot(i).COGem(); }

    // A path through the points, in order.
    RNS* MakePath(const std::vector<engine::Vector3>& points, const std::string& name = "Path") {
        engine::GameObject* path = world.CreateGameObject(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.CreateGameObject("P" + std::to_string(i), path->transform())->transform()->SetPosition(points[i]);
        return path->AddComponent<RNS>();
    }
    // A monster of the template "EconomyMonster" walking the path from `at` (0..1) at `speed` units
    // a second; active (the manager steps it) unless told otherwise.
    Monster* MakeMonster(RNS* path, float at, float speed, bool active = true) {
        Monster* m = monsters->CreateMonster("EconomyMonster", path->GetPosition(at), engine::Quaternion::Identity());
        m->SetSpline(path);
        m->SetSplinePos(at);
        m->splineSpeed = speed;
        m->BugFixSetPosition(path->GetPosition(at));
        if (active) monsters->AddMonster(m);
        return m;
    }
    // A monster standing still at the point.
    Monster* StandingMonster(const engine::Vector3& at, bool active = true) {
        return MakeMonster(MakePath({at, at + engine::Vector3(1, 0, 0)}, "Stand"), 0.0f, 0.0f, active);
    }

    engine::EngineRuntime rt;
    engine::World& world;
    RecordingSound* sound = nullptr;
    CoinsManager* coins = nullptr;
    MonsterManager* monsters = nullptr;
    engine::GameObject* coinsParent = nullptr;
    engine::GameObject* itemsParent = nullptr;
    GemsPool* ring = nullptr;
    Level* level = nullptr;
    GameStatus* status = nullptr;
};

} // namespace econ_test
