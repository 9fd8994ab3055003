#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugTypes.h"
#include "effects/EffectsTypes.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "foundation/SoundManager.h"
#include "gui/GUICamera.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GuiTypes.h"
#include "monsters/Monster.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/RNS.h"
#include "powerups/PowerupsTypes.h"
#include "stage/GameStatus.h"
#include "stage/GemsPool.h"
#include "stage/Level.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "towers/Tower.h"
#include "towers/TowerAnimation.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerManager.h"
#include "towers/TowerPlace.h"
#include "towers/TowerPlaceManager.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"
#include "towers/TowersTypes.h"
#include "services/KWAchievements.h"
#include "support/GameStatics.h"

namespace towers_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEps = 1e-4f;

// Records every sound effect asked for.
class RecordingSound : public SoundManager {
public:
    std::vector<ESoundID> played;
    using SoundManager::PlaySound;
    void PlaySound(ESoundID id) override { played.push_back(id); }
    void PlaySound(ESoundID id, float) override { played.push_back(id); }
    int Count(ESoundID id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
};

// The gem ring's place on the stage root, without a ring.
class QuietPool : public GemsPool {
public:
    void Awake() override {}
    void Start() override {}
};

// Records the tower menu's calls.
class RecordingMenu : public GUIMenuTowerSelect {
public:
    std::vector<std::string> calls;
    void onClickTower(Tower*) override { calls.push_back("click"); }
    void onUnselectTower() override { calls.push_back("unselect"); }
    void onUnselectTower(Tower*) override { calls.push_back("unselect tower"); }
    void onSellTower(Tower*) override { calls.push_back("sell"); }
};

// The test projectile: strikes the monster it was aimed at on its first late tick (the default hit,
// with kill credit), or lands on its point; counts what was made.
class TestHitBullet : public TowerBulletBase {
public:
    static inline int s_nMade = 0;
    static inline std::vector<engine::Vector3> s_vPoints;
    static inline std::vector<engine::Handle<Monster>> s_vTargets;
    static inline std::vector<float> s_vPowers;
    engine::Handle<Monster> m_Target;
    float InitBullet(TowerWeapon* weapon, Monster* monster, Tower* tower) override {
        ++s_nMade;
        m_COParentTower = tower;
        m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
        m_Target = monster;
        s_vTargets.emplace_back(monster);
        s_vPowers.push_back(m_fBulletPower);
        return 0.0f;
    }
    float InitBullet(TowerWeapon* weapon, const engine::Vector3& target, Tower* tower) override {
        ++s_nMade;
        s_vPoints.push_back(target);
        m_COParentTower = tower;
        m_fBulletPower = weapon ? weapon->WeaponMaxPower : 0.0f;
        s_vPowers.push_back(m_fBulletPower);
        return 0.0f;
    }
    void CheckHitMoving() override {
        if (Monster* m = m_Target.Get()) HitMonster(m, true);
        EvDestroy();
    }
};

// A fresh world with a memory store, physics, the stage root (MODE_NORMAL after the first frame)
// with its GUI root, the game status, the logic clock, the monster, tower and tower-place managers,
// a sound recorder and a menu recorder. Towers come from the test templates "TowerTestRed",
// "TowerTestBlue", "TowerTestRedBlue" (level ranges 4..7, prices 50, 40, 60, 80, a construction
// site of four 0.5 s plays), places from "TowerTestPlace".
class TowersTest : public ::testing::Test {
protected:
    // The construction: four plays of the site's 0.5 s clip at speed 1.
    static constexpr float kBuildSeconds = 2.0f;

    TowersTest() {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::RegisterEngineTypes();
        RegisterEffectsTypes();
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        RegisterTowersTypes();
        RegisterGuiTypes();
        RegisterPowerupsTypes();
        RegisterDebugTypes();
        engine::ComponentRegistry::Register<TestHitBullet>("TowerTestHitBullet");
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        ResetClassState();
        engine::Random::InitState(424242u);
    }
    ~TowersTest() override {
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    static void ResetClassState() {
        test_support::ResetGameStatics();
        TestHitBullet::s_nMade = 0;
        TestHitBullet::s_vPoints.clear();
        TestHitBullet::s_vTargets.clear();
        TestHitBullet::s_vPowers.clear();
    }

    struct StageSetup {
        std::vector<engine::Vector3> places; // tower places, in child order
        float popUpTime = 0.0f;              // the places' _TimeSinglePopUp (0: no pop-up)
        int money = 1000;
    };

    // Builds the stage and runs one frame, so every component has started.
    void BuildStage(const StageSetup& s) {
        PlayerPrefsWrapper::SetStringSecure("LoadingStageName", "Stage1.1");
        gui = world.CreateGameObject("GUI")->AddComponent<GUICamera>();
        engine::GameObject* managers = world.CreateGameObject("Managers");
        sound = managers->AddComponent<RecordingSound>();
        menu = managers->AddComponent<RecordingMenu>();
        monsters = world.CreateGameObject("Monsters")->AddComponent<MonsterManager>();
        towers = world.CreateGameObject("Towers")->AddComponent<TowerManager>();

        engine::GameObject* placesGo = world.CreateGameObject("TowerPlaces");
        placesGo->SetActive(false);
        for (size_t i = 0; i < s.places.size(); ++i) {
            engine::GameObject* p =
                world.Instantiate("TowerTestPlace", s.places[i], engine::Quaternion::Identity(), placesGo->transform());
            p->SetName("TowerPlace" + std::to_string(i + 1));
        }
        places = placesGo->AddComponent<TowerPlaceManager>();
        places->_TimeSinglePopUp = s.popUpTime;
        placesGo->SetActive(true);

        engine::GameObject* ground = world.CreateGameObject("Ground");
        world.CreateGameObject(Level::kGemsPoolName, ground->transform())->AddComponent<QuietPool>();
        level = ground->AddComponent<Level>();
        level->initMoney = s.money;
        status = world.CreateGameObject("GameStatus")->AddComponent<GameStatus>();
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        world.Step(kFrame);
        level->SetStageState(Level::MODE_NORMAL);
    }

    TowerPlace* Place(int i) const { return places->Places()[static_cast<size_t>(i)].Get(); }

    // A tower of the template made and placed on the place through the tower manager (the bot's
    // road), as a real stage does it.
    Tower* Place(const std::string& templateName, TowerPlace* place) {
        const size_t before = towers->Towers().size();
        EXPECT_TRUE(towers->PlaceTowerOnPlace(std::make_shared<engine::Template>(templateName), place));
        if (towers->Towers().size() == before) return nullptr;
        return towers->Towers().back().Get();
    }

    // A tower made from the template as a drag starts it (not yet dropped).
    Tower* MakeDragged(const std::string& templateName, const engine::Vector3& pos) {
        engine::GameObject* go = world.Instantiate(templateName, pos, engine::Quaternion::Identity());
        Tower* t = go ? go->GetComponent<Tower>() : nullptr;
        if (t) t->StartDraging(towers->NumTowers() + 1);
        return t;
    }

    // A standing monster (no path, speed 0) of the colour at a ground point; the game status counts
    // it when it wakes.
    Monster* MakeMonster(Monster::EMonsterType type, const engine::Vector3& pos, float armor = 10.0f,
                         float splinePos = 0.5f, float radius = 0.3f) {
        engine::GameObject* go = world.CreateGameObject("Monster", monsters->transform());
        go->SetActive(false);
        go->transform()->SetPosition(pos);
        Monster* m = go->AddComponent<Monster>();
        m->MonsterType = type;
        m->Armor = armor;
        m->m_fRadius = radius;
        m->splineSpeed = 0.0f;
        go->SetActive(true);
        // A short path of its own under the monster manager; at speed 0 it stays at its start.
        engine::GameObject* path = world.CreateGameObject("Path", monsters->transform());
        for (const engine::Vector3& p : {pos, pos + engine::Vector3(0.0f, 0.0f, 0.01f)})
            world.CreateGameObject("Node", path->transform())->transform()->SetPosition(p);
        m->SetSpline(path->AddComponent<RNS>());
        m->BugFixSetPosition(pos);
        m->SetPosition(pos);
        m->SetSplinePos(splinePos);
        monsters->EvCreateMonster(m);
        return m;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

    // Steps until the predicate holds; the frames it took, or -1 after maxFrames.
    template <class F>
    int FramesUntil(F done, int maxFrames) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            world.Step(kFrame);
        }
        return -1;
    }

    engine::World world;
    engine::PhysicsSystem physics{world};
    GUICamera* gui = nullptr;
    RecordingSound* sound = nullptr;
    RecordingMenu* menu = nullptr;
    MonsterManager* monsters = nullptr;
    TowerManager* towers = nullptr;
    TowerPlaceManager* places = nullptr;
    Level* level = nullptr;
    GameStatus* status = nullptr;
};

} // namespace towers_test
