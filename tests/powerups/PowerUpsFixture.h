#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/EffectsTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/EngineRuntime.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "gui/CameraStageEnter.h"
#include "gui/Drag.h"
#include "gui/GUICamera.h"
#include "gui/GuiTypes.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/RNS.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerUpSlot.h"
#include "powerups/PowerUpStage.h"
#include "powerups/PowerupsTypes.h"
#include "services/KWAchievements.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageHeight.h"
#include "stage/StageTypes.h"
#include "towers/TowerManager.h"
#include "support/GameStatics.h"

namespace powerups_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEps = 1e-4f;
// The stage camera looks straight down with half a view height of 5 on a 1280 x 720 screen, so
// the screen spans x in [-8.89, 8.89] and z in [-5, 5].
constexpr float kCameraSize = 5.0f;
constexpr int kSlots = 3;
inline const engine::Vector3 kRingPos{2.0f, 0.0f, 0.0f};

inline bool Near(const engine::Vector3& a, const engine::Vector3& b, float eps = kEps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Records every sound effect asked for.
class RecordingSound : public SoundManager {
public:
    std::vector<ESoundID> played;
    void PlaySound(ESoundID eSoundID) override { played.push_back(eSoundID); }
    int Count(ESoundID id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
};

// Counts the power-ups' achievement reports.
class RecAchievements : public KWAchievements {
public:
    int buka = 0, meteor = 0, tornado = 0;
    void EvBukaKilledMonster() override { ++buka; }
    void EvMeteorKilledMonster() override { ++meteor; }
    void EvTornadoKilledMonster() override { ++tornado; }
};

class RecTowers : public TowerManager {
public:
    int upgrades = 0;
    void UpgradeAllTowers() override { ++upgrades; }
};

// A HUD slot as the manager sees it: holds an item by handle.
class FakeSlot : public engine::Component, public PowerUpSlot {
public:
    engine::Handle<PowerUpStage> held;
    PowerUpStage* ActivePowerUp() const override { return held.Get(); }
    void SetActivePowerUp(PowerUpStage* powerUp) override { held = powerUp; }
};

// Every event of the manager and the items, in order, as text.
struct EventLog {
    std::vector<std::string> lines;
    void Catched(PowerUpStage::EPowerUp e) { lines.push_back("catched " + std::to_string(e)); }
    void Started(PowerUpStage::EPowerUp e) { lines.push_back("started " + std::to_string(e)); }
    void Ended(PowerUpStage::EPowerUp e) { lines.push_back("ended " + std::to_string(e)); }
    void Created(PowerUpStage* p) { lines.push_back("created " + std::to_string(p->PowerUpType())); }
    void Lost(PowerUpStage* p) { lines.push_back("lost " + std::to_string(p->PowerUpType())); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// A fresh engine world (input, physics, audio clock) with a memory store and a small stage built
// from code: the GUI root with three fake slots, a sound recorder, the coins manager (coin
// "EconomyCoin"), the monster manager, a tower manager stand-in, the achievements stand-in, the
// top-down camera, the stage root with its gem ring at kRingPos, the game status, the logic clock
// and the power-up manager. After BuildStage every component has started, the stage is in
// MODE_NORMAL and its screen bounds are fixed.
class PowerUpsTest : public ::testing::Test {
protected:
    PowerUpsTest() : world(rt.world()) {
        engine::Time::Reset();
        engine::Screen::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        RegisterEffectsTypes();
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        RegisterGuiTypes();
        RegisterPowerupsTypes();
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        ResetClassState();
        engine::Random::InitState(20240707u);
        BuildStage();
    }
    ~PowerUpsTest() override {
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    static void ResetClassState() { test_support::ResetGameStatics(); }

    void BuildStage() {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        engine::GameObject* gui = world.CreateGameObject("GUICamera");
        gui->AddComponent<GUICamera>();
        for (int i = 0; i < kSlots; ++i)
            slots.push_back(
                world.CreateGameObject("Slot" + std::to_string(i), gui->transform())->AddComponent<FakeSlot>());

        engine::GameObject* managers = world.CreateGameObject("Managers");
        sound = managers->AddComponent<RecordingSound>();
        coins = managers->AddComponent<CoinsManager>();
        coins->_LevelCoin = std::make_shared<engine::Template>("EconomyCoin");
        coins->_CoinsParent = world.CreateGameObject("Coins");
        itemsParent = world.CreateGameObject("PowerUps");
        coins->_PowerUpsParent = itemsParent;
        monsters = managers->AddComponent<MonsterManager>();
        towers = managers->AddComponent<RecTowers>();
        achievements = managers->AddComponent<RecAchievements>();

        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition(kCameraPos);
        cam->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kCameraSize;
        // A fly-in of no duration that ends where the camera stands: play starts as the curtain lifts.
        {
            auto* fly = cam->AddComponent<CameraStageEnter>();
            fly->_ShowTime = 0.0f;
            fly->_MoveTo = cam->transform()->position();
        }

        engine::GameObject* ground = world.CreateGameObject("Ground");
        engine::GameObject* ring = world.CreateGameObject(Level::kGemsPoolName, ground->transform());
        ring->transform()->SetPosition(kRingPos);
        ring->AddComponent<GemsPool>()->PoolGem = std::make_shared<engine::Template>("EconomyGem");
        ground->AddComponent<Drag>();
        level = ground->AddComponent<Level>();

        status = world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        manager = world.CreateGameObject("PowerUpManager")->AddComponent<PowerUpManager>();

        PowerUpManager::EventPowerUpCatched += engine::Callback<PowerUpStage::EPowerUp>(&events, &EventLog::Catched);
        PowerUpManager::EventPowerUpStarted += engine::Callback<PowerUpStage::EPowerUp>(&events, &EventLog::Started);
        PowerUpManager::EventPowerUpEnded += engine::Callback<PowerUpStage::EPowerUp>(&events, &EventLog::Ended);
        PowerUpStage::EventPowerUpCreated += engine::Callback<PowerUpStage*>(&events, &EventLog::Created);
        PowerUpStage::EventPowerUpLost += engine::Callback<PowerUpStage*>(&events, &EventLog::Lost);

        world.Step(kFrame);
        level->SetStageState(Level::MODE_NORMAL);
        level->EvCameraZoomOutEnded();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }
    void StepSeconds(float seconds) { Step(Frames(seconds)); }
    template <class F>
    bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // An item of the template thrown at the point along the direction, as a bonus stage makes one
    // (no carrier); it has not started yet.
    PowerUpStage* MakeItem(const std::string& templateName, const engine::Vector3& at,
                           const engine::Vector3& dir = engine::Vector3(-1, 0, 0)) {
        engine::GameObject* go = world.Instantiate(templateName, at, engine::Quaternion::Identity());
        EXPECT_TRUE(go) << templateName;
        if (!go) return nullptr;
        PowerUpStage* item = go->GetComponent<PowerUpStage>();
        item->SetSplineDir(dir);
        item->SetMonsterCarring(nullptr);
        coins->AddPowerUp(go);
        return item;
    }
    // An item that has started, been tapped and handed over.
    PowerUpStage* CatchItem(const std::string& templateName, const engine::Vector3& at = engine::Vector3(0, 0, 1)) {
        PowerUpStage* item = MakeItem(templateName, at);
        Step();
        engine::Handle<PowerUpStage> h(item);
        item->EvMouseLBClick();
        EXPECT_TRUE(StepUntil([&] { return !h || !h->CanUpdate(); }, Frames(2.0f))) << templateName;
        return h.Get();
    }
    // What the HUD slot does on a drag to the left released at the screen point: the pointer is
    // there, the manager fires the slot's item and the slot takes the next queued one.
    void FireSlot(FakeSlot* slot, const engine::Vector2& releasePixel = engine::Vector2(640, 360)) {
        rt.input().events().MouseMove(releasePixel);
        Step();
        manager->ActivatePowerUp(slot->ActivePowerUp());
        slot->SetActivePowerUp(manager->GetCashedPowerUp());
    }
    // The ground point under a screen pixel.
    engine::Vector3 Ground(const engine::Vector2& pixel) const {
        engine::Vector3 p = camera->ScreenToWorldPoint(engine::Vector3(pixel.x, pixel.y, 0.0f));
        p.y = 0.0f;
        return p;
    }

    // A path through the points, in order.
    RNS* MakePath(const std::vector<engine::Vector3>& points, const std::string& name = "Path") {
        engine::GameObject* path = world.CreateGameObject(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.CreateGameObject(name + "_" + std::to_string(i), path->transform())
                ->transform()
                ->SetPosition(points[i]);
        return path->AddComponent<RNS>();
    }
    // A monster of "EconomyMonster" (10 health, radius 0.1) standing still at the point.
    Monster* StandingMonster(const engine::Vector3& at, float armor = 10.0f) {
        RNS* path = MakePath({at, at + engine::Vector3(1, 0, 0)}, "Stand" + std::to_string(m_nPaths++));
        Monster* m = monsters->CreateMonster("EconomyMonster", at, engine::Quaternion::Identity());
        m->SetSpline(path);
        m->SetSplinePos(0.0f);
        m->splineSpeed = 0.0f;
        m->BugFixSetPosition(at);
        m->SetDestArmor(armor);
        monsters->AddMonster(m);
        return m;
    }
    std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : world.AllObjects())
            if (go->name() == name && !go->IsDestroying()) out.push_back(go);
        return out;
    }

    static inline const engine::Vector3 kCameraPos{0.0f, 10.0f, 0.0f};

    engine::EngineRuntime rt;
    engine::World& world;
    std::vector<FakeSlot*> slots;
    RecordingSound* sound = nullptr;
    CoinsManager* coins = nullptr;
    MonsterManager* monsters = nullptr;
    RecTowers* towers = nullptr;
    RecAchievements* achievements = nullptr;
    engine::GameObject* itemsParent = nullptr;
    engine::Camera* camera = nullptr;
    Level* level = nullptr;
    GameStatus* status = nullptr;
    PowerUpManager* manager = nullptr;
    EventLog events;
    int m_nPaths = 0;
};

} // namespace powerups_test
