/*
 * Sets up the small game world that monster and spline tests run in, and gives them helpers to
 * build paths, spawn monsters and advance time. The constructor registers the component types,
 * then creates the manager objects. A test then usually builds a path, puts a monster on it and
 * steps the world in fixed frames. Recorded sounds and the position checks are what it asserts on.
 * Class-wide state is reset both before and after a test, so that one test does not leak into the
 * next.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "effects/EffectsTypes.h"
#include "foundation/SoundManager.h"
#include "gui/MyProgressBar.h"
#include "monsters/Monster.h"
#include "monsters/MonsterBoss.h"
#include "monsters/MonsterManager.h"
#include "monsters/MonstersTypes.h"
#include "monsters/RNS.h"
#include "stage/GameStatus.h"
#include "stage/LogicManager.h"
#include "stage/StageEconomyTypes.h"
#include "stage/StageTypes.h"
#include "support/GameStatics.h"

namespace monsters_test {

constexpr float kFrame = 1.0f / 60.0f;
// Default tolerance of Near, applied to x, y and z separately rather than to the distance between
// the points.
constexpr float kEps = 1e-4f;

// Records every sound effect asked for.
class RecordingSound : public SoundManager {
public:
    std::vector<ESoundID> played;
    // The base class is not called; the request is just appended, so repeats and their order are
    // kept.
    void PlaySound(ESoundID eSoundID) override { played.push_back(eSoundID); }
    int Count(ESoundID id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
};

// A NaN in either vector makes a comparison false, so a broken position counts as not near.
inline bool Near(const engine::Vector3& a, const engine::Vector3& b, float eps = kEps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

inline bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A fresh world with a memory preference store, the logic clock, a sound recorder and the monster
// manager; no stage root, so the stage state reads MODE_NORMAL. Monsters are made in code on the
// manager's object with their designer values set before they wake.
class MonstersTest : public ::testing::Test {
protected:
    struct MonsterSetup {
        float speed = 1.0f;    // units per second (the editor value is 100 times this)
        float minSpeed = 0.0f; // units per second
        float armor = 10.0f;
        float timeScaleHit = 1.0f;
        float radius = 0.5f;
        Monster::EMonsterType type = Monster::MONSTER_RED;
        int numFrames = 1;
        float timeBtwFrames = 1.0f;
    };

    MonstersTest() {
        engine::Time::Reset();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::RegisterEngineTypes();
        RegisterEffectsTypes();
        RegisterStageTypes();
        RegisterStageEconomyTypes();
        RegisterMonstersTypes();
        engine::ComponentRegistry::Register<MyProgressBar>("MyProgressBar");
        world.SetContentRoot(GEMRING_TEST_CONTENT);
        ResetClassState();
        // A fixed seed gives a test the same random draws on each run.
        engine::Random::InitState(20240611u);
        engine::GameObject* managers = world.CreateGameObject("Managers");
        sound = managers->AddComponent<RecordingSound>();
        world.CreateGameObject("Clock")->AddComponent<LogicManager>();
        manager = world.CreateGameObject("Monsters")->AddComponent<MonsterManager>();
    }
    // This body runs before the members are destroyed, so the world still exists while the statics
    // are reset and the preference store is removed.
    ~MonstersTest() override {
        ResetClassState();
        engine::Preferences::Install(nullptr);
    }

    static void ResetClassState() { test_support::ResetGameStatics(); }

    // A path object with a control point child at each position.
    RNS* MakePath(const std::string& name, const std::vector<engine::Vector3>& points) {
        engine::GameObject* go = world.CreateGameObject(name);
        int i = 0;
        for (const engine::Vector3& p : points) {
            engine::GameObject* node = world.CreateGameObject(name + "_" + std::to_string(i++), go->transform());
            node->transform()->SetPosition(p);
        }
        // The path goes on last because it reads its control point children when it wakes; points
        // added later would need another Init.
        return go->AddComponent<RNS>();
    }

    template <class M = Monster>
    M* MakeMonster(RNS* path, const MonsterSetup& s = {}) {
        engine::GameObject* go = world.CreateGameObject("Monster", manager->transform());
        // Kept inactive so that waking waits until the fields below are set.
        go->SetActive(false);
        M* m = go->AddComponent<M>();
        // Converts to editor units: a setup speed of 1.5 is stored as 150.
        m->splineSpeed = s.speed * Monster::kEditorSpeedScale;
        m->_MinSpeed = s.minSpeed * Monster::kEditorSpeedScale;
        m->Armor = s.armor;
        m->TimeScaleMonsterHit = s.timeScaleHit;
        m->m_fRadius = s.radius;
        m->MonsterType = s.type;
        m->_NumFrames = s.numFrames;
        m->_TimeBtwFrames = s.timeBtwFrames;
        go->SetActive(true);
        // With a null path the monster gets no spline and is not moved, but it is still handed to
        // the manager.
        if (path) {
            m->SetSpline(path);
            m->BugFixSetPosition(path->GetPosition(0.0f));
        }
        manager->EvCreateMonster(m);
        return m;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Frames of logic time, rounded to the nearest frame.
    static int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

    engine::World world;
    // Both pointers refer to components on the world's objects and must not be used after the
    // world is gone.
    RecordingSound* sound = nullptr;
    MonsterManager* manager = nullptr;
};

} // namespace monsters_test
