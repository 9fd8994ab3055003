#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debug/Console.h"
#include "debug/DebugTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "gui/CameraStageEnter.h"
#include "foundation/ConsoleSwitches.h"
#include "foundation/MusicManager.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/Settings.h"
#include "foundation/SoundManager.h"
#include "frontend/DialogEndGame.h"
#include "frontend/DialogPauseMenu.h"
#include "gui/Drag.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GameInput.h"
#include "gui/GuiTypes.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/Wave.h"
#include "monsters/WaveManager.h"
#include "powerups/PowerUpManager.h"
#include "powerups/PowerupsTypes.h"
#include "services/AnalyticsService.h"
#include "services/KWAchievements.h"
#include "stage/Coin.h"
#include "stage/CoinsManager.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/PauseManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlaceManager.h"
#include "towers/TowersTypes.h"
#include "support/GameStatics.h"

namespace stage_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCameraSize = 5.0f;

// Calls made to the recording stand-ins below, in order.
inline std::vector<std::string> g_calls;

// Stand-ins for the managers a stage restart and a stage end call, each writing its calls to
// g_calls. The monster, tower and wave stand-ins answer with the counts a test gives them.
class RecSound : public SoundManager {
public:
    using SoundManager::PlaySound;
    void PlaySound(ESoundID id) override { g_calls.push_back("sound " + std::to_string(id)); }
    void StopAllSounds() override {
        g_calls.push_back(engine::Time::timeScale() == 1.0f ? "sounds" : "sounds (time scale not 1)");
    }
};
class RecMusic : public MusicManager {
public:
    void Awake() override { instance = this; }
    void Start() override {}
    void EvRestartStage() override { g_calls.push_back("music"); }
};
class RecStatus : public GameStatus {
public:
    void RestartStage() override {
        const Level* level = Level::instance.Get();
        g_calls.push_back(level && level->StageState() == Level::MODE_NORMAL ? "status" : "status (not MODE_NORMAL)");
        GameStatus::RestartStage();
    }
};
class RecCoins : public CoinsManager {
public:
    void RestartStage() override {
        g_calls.push_back("coins");
        CoinsManager::RestartStage();
    }
    void EvEndGame() override { g_calls.push_back("coins end"); }
    void EvEndBonusStage() override { g_calls.push_back("coins end bonus"); }
};
class RecMonsters : public MonsterManager {
public:
    int active = 0;
    int dying = 0;
    void RestartStage() override { g_calls.push_back("monsters"); }
    void EvEndGame() override { g_calls.push_back("monsters end"); }
    int NumMonsters() const override { return active; }
    int NumMonstersDying() const override { return dying; }
};
class RecTowers : public TowerManager {
public:
    float value = 0.0f;
    void RestartStage() override { g_calls.push_back("towers"); }
    void EvEndGame() override { g_calls.push_back("towers end"); }
    void SetTowersSleep() override { g_calls.push_back("towers sleep"); }
    void SetTowersWakeUp() override { g_calls.push_back("towers wake"); }
    float GetAllTowersValue() const override { return value; }
};
class RecWaves : public WaveManager {
public:
    bool allEmitted = false;
    void RestartStage() override { g_calls.push_back("waves"); }
    void ActivateWave() override { g_calls.push_back("first wave"); }
    void EvEndGame() override { g_calls.push_back("waves end"); }
    bool IsAllWavesEmited() const override { return allEmitted; }
};
class RecPowerUps : public PowerUpManager {
public:
    void RestartStage() override { g_calls.push_back("powerups"); }
    void StopPowerEarthquake() override { g_calls.push_back("earthquake off"); }
};
class RecPlaces : public TowerPlaceManager {
public:
    void RestartStage() override { g_calls.push_back("places"); }
};
class RecMenu : public GUIMenuTowerSelect {
public:
    void Restart() override { g_calls.push_back("menu"); }
};
class RecPool : public GemsPool {
public:
    void Awake() override {}
    void Start() override {}
    void Restart() override { g_calls.push_back("pool"); }
    void EvEndGame() override { g_calls.push_back("pool end"); }
};
class RecAchievements : public KWAchievements {
public:
    void EvRestartStage() override { g_calls.push_back("achievements"); }
    void EvFinishedStage() override { g_calls.push_back("finished stage"); }
    void EvFinishedAllStages() override { g_calls.push_back("finished all"); }
};
// A wave that only carries the numbers a test gives it.
// A wave that does nothing by itself; its killed share and entering time are what the test sets.
class TestWave : public Wave {
public:
    void Awake() override {}
    void Start() override {}
    float PercentKilled() const override { return percentKilled ? *percentKilled : Wave::PercentKilled(); }
    float EnteringTimeToReachEndPath() const override {
        return enteringTime ? *enteringTime : Wave::EnteringTimeToReachEndPath();
    }
    std::optional<float> percentKilled;
    std::optional<float> enteringTime;
};
class RecGui : public GUICamera {
public:
    void ShowEndGameMenu() override {
        g_calls.push_back("results");
        GUICamera::ShowEndGameMenu();
    }
};

// A fresh world and memory store, the class-wide state of the stage cleared, and a stage built
// from code: the in-stage GUI root (when routed), the recording managers, the stage root with its
// gem ring, the game status of type GS and the logic clock.
class StageTest : public ::testing::Test {
protected:
    StageTest() {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        RegisterTowersTypes();
        RegisterGuiTypes();
        RegisterPowerupsTypes();
        RegisterDebugTypes();
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        ResetClassState();
    }
    ~StageTest() override {
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    static void ResetClassState() {
        test_support::ResetGameStatics();
        g_calls.clear();
    }

    struct BuildOptions {
        bool routed = true; // a GUI root exists and "LoadingStageName" names the stage
        std::string stageName = "Stage1.1";
        bool withCoinTemplate = false; // the coins manager makes real coins
    };

    // Builds the stage and runs one frame, so every component has started.
    template <class GS = RecStatus>
    GS* BuildStage(const BuildOptions& o) {
        if (o.routed) {
            PlayerPrefsWrapper::SetStringSecure("LoadingStageName", o.stageName);
            gui = world.CreateGameObject("GUI")->AddComponent<RecGui>();
        }
        engine::GameObject* managers = world.CreateGameObject("Managers");
        managers->AddComponent<RecSound>();
        managers->AddComponent<RecMusic>();
        coins = managers->AddComponent<RecCoins>();
        monsters = managers->AddComponent<RecMonsters>();
        towers = managers->AddComponent<RecTowers>();
        waves = managers->AddComponent<RecWaves>();
        managers->AddComponent<RecPlaces>();
        managers->AddComponent<RecMenu>();
        managers->AddComponent<RecAchievements>();
        managers->AddComponent<RecPowerUps>();
        coinsParent = world.CreateGameObject("Coins");
        coins->_CoinsParent = coinsParent;
        coins->_PowerUpsParent = world.CreateGameObject("PowerUps");
        if (o.withCoinTemplate) coins->_LevelCoin = std::make_shared<engine::Template>("StageCoin");

        // The stage camera looks straight down with half a view height of kCameraSize.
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
        world.CreateGameObject(Level::kGemsPoolName, ground->transform())->AddComponent<RecPool>();
        ground->AddComponent<Drag>();
        level = ground->AddComponent<Level>();

        GS* gs = world.CreateGameObject("GameStatus")->AddComponent<GS>();
        status = gs;
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        world.Step(kFrame);
        return gs;
    }
    template <class GS = RecStatus>
    GS* BuildStage() {
        return BuildStage<GS>(BuildOptions{});
    }

    // Runs frames until the predicate holds; false after `maxFrames`.
    template <class F>
    bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    static int SecureInt(const std::string& key) { return PlayerPrefsWrapper::GetIntSecure(key, 0); }

    engine::World world;
    RecGui* gui = nullptr;
    RecCoins* coins = nullptr;
    RecMonsters* monsters = nullptr;
    RecTowers* towers = nullptr;
    RecWaves* waves = nullptr;
    engine::GameObject* coinsParent = nullptr;
    Level* level = nullptr;
    GameStatus* status = nullptr;
};

} // namespace stage_test
