#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "services/KWAchievements.h"
#include "stage/LogicManager.h"
#include "tests/towers/TowersFixture.h"
#include "towers/TowerBulletBase.h"

namespace towers_test {

// Runs test code inside the logic clock's raises: onUpdate on every logic tick, onLate on every
// late tick, with the sub-step's number in the frame (from 1).
class TickHook : public engine::Component {
public:
    std::function<void(int)> onUpdate;
    std::function<void(int)> onLate;
    int subStep = 0;
    void Awake() override {
        LogicManager::EventLogicUpdate += engine::Callback<>(this, &TickHook::Update1);
        LogicManager::EventLogicLateUpdate += engine::Callback<>(this, &TickHook::Late1);
        LogicManager::EventLogicDraw += engine::Callback<>(this, &TickHook::Draw1);
    }
    void Update1() {
        ++subStep;
        if (onUpdate) onUpdate(subStep);
    }
    void Late1() {
        if (onLate) onLate(subStep);
    }
    void Draw1() { subStep = 0; }
};

// Records what the projectiles report to the achievements.
class RecordingAchievements : public KWAchievements {
public:
    std::vector<int> redHits;
    std::vector<int> blueHits;
    void EvBulletRedHit(int n) override { redHits.push_back(n); }
    void EvBulletBlueHit(int n) override { blueHits.push_back(n); }
};

// The towers fixture with a built red tower at the origin (at its stage height; range radius 2,
// shoot offset (0, 0.5, 0), power 5) that does not fire by itself, a blue one at (6, 0, 0), and helpers that make a
// projectile from a test template and initialise it as a tower would.
class BulletsTest : public TowersTest {
protected:
    void SetUp() override {
        BuildStage(StageSetup{{engine::Vector3(0, 0, 0), engine::Vector3(6, 0, 0)}});
        achievements = world.CreateGameObject("Achievements")->AddComponent<RecordingAchievements>();
        hook = world.CreateGameObject("Hook")->AddComponent<TickHook>();
        red = Place("TowerTestNoSite", Place(0));
        blue = Place("TowerTestBlueNoSite", Place(1));
        ASSERT_TRUE(red && red->IsActive());
        ASSERT_TRUE(blue && blue->IsActive());
        red->SetEnableShoot(false);
        blue->SetEnableShoot(false);
        Step();
    }

    TowerWeapon* Weapon(Tower* t) const { return t->COCurrentWeapon(); }
    // Where the tower's projectiles start: its position (at its stage height) plus the shoot offset.
    engine::Vector3 Start(Tower* t) const { return t->transform()->position() + Weapon(t)->ShootOffset; }

    // A projectile of the template made at the tower as its child and aimed at the monster.
    template <class T>
    T* Fire(const std::string& templateName, Tower* tower, Monster* target) {
        T* b = Make<T>(templateName, tower);
        if (b) b->InitBullet(Weapon(tower), target, tower);
        return b;
    }
    template <class T>
    T* FireAt(const std::string& templateName, Tower* tower, const engine::Vector3& point) {
        T* b = Make<T>(templateName, tower);
        if (b) b->InitBullet(Weapon(tower), point, tower);
        return b;
    }
    template <class T>
    T* Make(const std::string& templateName, Tower* tower) {
        engine::GameObject* go = world.Instantiate(templateName, tower->transform()->position(),
                                                   engine::Quaternion::Identity(), tower->transform());
        EXPECT_NE(go, nullptr) << templateName;
        T* b = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(b, nullptr) << templateName;
        return b;
    }

    // True once the projectile is removed or its object freed: safe to ask after the frame's end.
    static bool Gone(const engine::Handle<TowerBulletBase>& h) { return !h.Get() || h.Get()->IsRemoved(); }
    // Steps until the projectile is gone; the frames it took, or -1 after maxFrames.
    int UntilGone(TowerBulletBase* b, int maxFrames) {
        const engine::Handle<TowerBulletBase> h(b);
        return FramesUntil([h] { return Gone(h); }, maxFrames);
    }

    // Damage taken so far (full health minus target health).
    static float Lost(const Monster* m) { return m->Armor - m->DestArmor(); }

    Tower* red = nullptr;
    Tower* blue = nullptr;
    RecordingAchievements* achievements = nullptr;
    TickHook* hook = nullptr;
};

} // namespace towers_test
