// Every projectile kind in a window: the first stage with a tower on each place, each firing a
// different projectile, while the first waves come in. For each kind two pictures are written to
// a temporary folder (kept to look at): one while a projectile of the kind is in flight and one in
// the frame it strikes (its end, or its explosion). The test checks that every kind was seen in
// flight and struck, and that the straight shots draw light where they fly.
#include "RealStageWindowTest.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "stage/LogicManager.h"
#include "tests/towers/RealStage.h"
#include "towers/TowerBullet.h"
#include "towers/TowerBulletBase.h"
#include "towers/TowerBrain.h"
#include "towers/TowerBulletTwin1.h"
#include "towers/TowerRange.h"
#include "towers/TowerWeapon.h"

using namespace engine;

namespace {

// How long the fight is watched at most (it ends once every kind has flown and struck), and when a
// projectile's flight is taken: a straight or mortar shot at this share of its way, any other kind
// at this age in frames.
constexpr int kWatchFrames = 60 * 90;
constexpr int kFlightAge = 4;
constexpr float kFlightShare = 0.45f;
constexpr float kLauncherRange = 9.0f;

// A tower on a place firing a projectile of its own (the weapon's numbers for it).
struct Launcher {
    int place;
    const char* tower;
    const char* bullet;
    float speed;
    float active;
    float scale;
};

// Notes the live projectiles in every late logic tick, before they take theirs (it listens to the
// clock before the first projectile is made), so even a projectile that strikes in its first late
// tick is seen.
class Census : public Component {
public:
    struct Entry {
        Handle<TowerBulletBase> bullet;
        std::string kind;
        int age = 0;
    };
    std::vector<Entry> live;
    void Awake() override { LogicManager::EventLogicLateUpdate += Callback<>(this, &Census::Look); }
    void Look() {
        for (TowerBulletBase* b : World::Current().FindObjectsOfType<TowerBulletBase>()) {
            bool known = false;
            for (const Entry& e : live) known = known || e.bullet.Get() == b;
            if (!known && !b->IsRemoved())
                live.push_back(Entry{Handle<TowerBulletBase>(b), b->gameObject()->name(), 0});
        }
    }
};

// Bright light, as a projectile's glow draws on the stage's grass and roads.
bool IsGlow(const Color32& c) { return c.r + c.g + c.b > 600; }

class BulletsScreenshotTest : public sdltest::RealStageWindowTest {
protected:
    BulletsScreenshotTest() : RealStageWindowTest(3, "bullets", false) {}
    TowerPlace* Place(int i) { return TowerPlaceManager::instance->Places()[static_cast<size_t>(i)].Get(); }

    // Places the launchers, waits for them to be built, then arms them.
    std::vector<Tower*> Arm(const std::vector<Launcher>& launchers) {
        GameStatus::instance->m_PrivateData.m_fCurrentMoney = 100000.0f;
        std::vector<Tower*> towers;
        for (const Launcher& l : launchers) {
            EXPECT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>(l.tower), Place(l.place)));
            towers.push_back(TowerManager::instance->Towers().back().Get());
        }
        Frame(150);
        for (size_t i = 0; i < launchers.size(); ++i) {
            TowerWeapon* w = towers[i] ? towers[i]->COCurrentWeapon() : nullptr;
            EXPECT_TRUE(w) << launchers[i].bullet;
            if (!w) continue;
            w->Bullet = std::make_shared<Template>(launchers[i].bullet);
            w->BulletSpeed = launchers[i].speed;
            w->BulletActiveTime = launchers[i].active;
            w->BulletScaleRadius = launchers[i].scale;
            // A wide reach, so every launcher finds monsters of its colour while the waves come.
            w->WeaponRange = kLauncherRange;
            if (TowerRange* disc = towers[i]->COTowerRange()) disc->InitRange(kLauncherRange);
        }
        return towers;
    }

    // Watches the fight until every launcher's kind has flown and struck: a kind's flight is taken
    // when one of its projectiles has flown a few frames, its strike in the frame one ends or
    // explodes. Every wave is called as soon as it waits, so monsters keep coming. Returns the glow
    // counted around the straight shots in flight in the pictures taken.
    int Watch(Census* census, const std::vector<Launcher>& launchers) {
        const auto allSeen = [&] {
            for (const Launcher& l : launchers) {
                const std::string name = std::string(l.bullet) + "(Clone)";
                if (seen[name] + struck[name] == 0 || struck[name] == 0) return false;
            }
            return true;
        };
        int glowNearShots = 0;
        for (int f = 0; f < kWatchFrames && !allSeen(); ++f) {
            WaveManager::instance->StartEmittingNow();
            Frame();
            std::string flightOf, strikeOf;
            for (auto it = census->live.begin(); it != census->live.end();) {
                TowerBulletBase* b = it->bullet.Get();
                const bool ended = !b || b->IsRemoved();
                const bool exploding = b && b->BulletState() == TowerBulletBase::STATE_EXPLODING;
                ++it->age;
                if ((ended || exploding) && !struck[it->kind]++ && strikeOf.empty()) strikeOf = it->kind;
                if (!ended && !exploding && InFlight(*b, it->age) && !seen[it->kind]++ && flightOf.empty())
                    flightOf = it->kind;
                it = ended || exploding ? census->live.erase(it) : it + 1;
            }
            if (!flightOf.empty()) glowNearShots += GlowNearShots(Shot(flightOf + " flight.png"));
            if (!strikeOf.empty()) Shot(strikeOf + " strike.png");
        }
        return glowNearShots;
    }
    // A flying shot is taken when it is nearly half way; any other kind a few frames after it was
    // made.
    static bool InFlight(const TowerBulletBase& b, int age) {
        if (const auto* shot = dynamic_cast<const TowerBullet*>(&b)) {
            const float total = Vector3::Distance(shot->StartPos(), shot->DestPos());
            const float done = Vector3::Distance(shot->StartPos(), shot->transform()->position());
            return total > 0.0f && done >= kFlightShare * total;
        }
        return age == kFlightAge;
    }
    // Bright pixels around the straight shots' flight objects.
    int GlowNearShots(const sdltest::Picture& p) {
        int n = 0;
        const Camera* cam = Camera::main();
        for (TowerBullet* shot : stage->world().FindObjectsOfType<TowerBullet>()) {
            const GameObject* flying = shot->IsRemoved() ? nullptr : shot->GOMovingObj();
            if (!flying) continue;
            const Vector3 s = cam->WorldToScreenPoint(flying->transform()->position());
            for (int y = static_cast<int>(s.y) - 4; y <= static_cast<int>(s.y) + 4; ++y)
                for (int x = static_cast<int>(s.x) - 4; x <= static_cast<int>(s.x) + 4; ++x)
                    if (x >= 0 && y >= 0 && x < p.width && y < p.height && IsGlow(p.At(x, y))) ++n;
        }
        return n;
    }

    // The launchers placed once the places have popped up, then the fight watched; every
    // launcher's kind must have been seen and have struck. Returns Watch's glow.
    int Fight(const std::vector<Launcher>& launchers) {
        Census* census = stage->world().CreateGameObject("Census")->AddComponent<Census>();
        Frame(3 * 12 + 6 + 60);
        EXPECT_EQ(TowerPlaceManager::instance->IndexPlacePopUp(), 8) << "every place has popped up";
        Arm(launchers);
        const int glow = Watch(census, launchers);
        for (const Launcher& l : launchers) {
            const std::string name = std::string(l.bullet) + "(Clone)";
            EXPECT_GT(seen[name] + struck[name], 0) << l.bullet << " was never seen";
            EXPECT_GT(struck[name], 0) << l.bullet << " never struck";
        }
        std::printf("pictures in %s\n", dir.string().c_str());
        return glow;
    }

    std::map<std::string, int> seen;
    std::map<std::string, int> struck;
};

} // namespace

TEST_F(BulletsScreenshotTest, StraightShotsMortarRaysLaserTeslaAndDualInFlightAndStriking) {
    // The straight shots fly 6-11 units a second; the mortar 0.8 s; rays and explosions last a
    // few tenths of a second.
    const int glow = Fight({
        {1, "Tower Blue", "Bullet Laser", 1.0f, 0.6f, 1.0f},
        {0, "Tower Blue", "Bullet Blue", 11.0f, 0.0f, 1.0f},
        {7, "Tower RedBlue", "Bullet RedBlue", 1.0f, 0.3f, 1.0f},
        {5, "Tower Red", "Bullet Red Lob", 0.8f, 0.4f, 1.2f},
        {6, "Tower Red", "Bullet Red Slow", 6.0f, 0.0f, 1.0f},
        {4, "Tower Red", "Bullet Red", 8.0f, 0.25f, 0.9f},
        {2, "Tower Blue", "Bullet Tesla", 1.0f, 0.0f, 1.0f},
        {3, "Tower RedBlue", "Bullet RedBlue Dual", 1.0f, 0.0f, 1.0f},
    });
    EXPECT_GT(glow, 50) << "the straight shots draw light where they fly";
}

TEST_F(BulletsScreenshotTest, InstantSniperAndSingleShotsStriking) {
    Fight({
        {1, "Tower Blue", "Bullet Blue Instant", 1.0f, 0.0f, 1.0f},
        {2, "Tower Blue", "Bullet Blue Sniper", 1.0f, 0.0f, 1.0f},
        {7, "Tower RedBlue", "Bullet RedBlue Single", 1.0f, 0.0f, 1.0f},
    });
}

TEST_F(BulletsScreenshotTest, TwinTowersLinkedByTheirBeam) {
    Frame(3 * 12 + 6 + 60);
    GameStatus::instance->m_PrivateData.m_fCurrentMoney = 100000.0f;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(TowerManager::instance->PlaceTowerOnPlace(std::make_shared<Template>("Tower Twin"), Place(i)));
    Frame(150);
    // Wide discs, so neighbouring twins pair whenever a red monster walks between them.
    for (const Handle<Tower>& h : TowerManager::instance->Towers()) {
        Tower* t = h.Get();
        if (!t || !t->COTowerRange()) continue;
        t->COCurrentWeapon()->WeaponRange = kLauncherRange;
        t->COTowerRange()->InitRange(kLauncherRange);
    }
    TowerBulletTwin1* beam = nullptr;
    for (int f = 0; f < kWatchFrames && !beam; ++f) {
        Frame();
        for (TowerBulletTwin1* b : stage->world().FindObjectsOfType<TowerBulletTwin1>())
            if (!b->IsRemoved() && b->LaserState() == TowerBulletTwin1::ACTIVE) beam = b;
    }
    ASSERT_NE(beam, nullptr) << "no twin pair fired";
    const sdltest::Picture p = Shot("Bullet Twin beam.png");
    // The beam's middle, on the screen, is lit red.
    const Vector3 mid = Camera::main()->WorldToScreenPoint((beam->StartPos() + beam->DestPos()) * 0.5f);
    int red = 0;
    for (int y = static_cast<int>(mid.y) - 3; y <= static_cast<int>(mid.y) + 3; ++y)
        for (int x = static_cast<int>(mid.x) - 3; x <= static_cast<int>(mid.x) + 3; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height && p.At(x, y).r > 200 &&
                p.At(x, y).r > p.At(x, y).b + 60)
                ++red;
    EXPECT_GT(red, 10) << "the beam is drawn between the pair";
    std::printf("pictures in %s\n", dir.string().c_str());
}

TEST_F(BulletsScreenshotTest, TheResearchBuildingThinking) {
    LogCapture log;
    Frame(3 * 12 + 6 + 60);
    // The stage's own research building.
    TowerBrain* brain = TowerBrain::instance.Get();
    ASSERT_NE(brain, nullptr);
    GameObject* go = brain->gameObject();
    EXPECT_EQ(brain->_AvailableTowers.size(), 2u);
    EXPECT_TRUE(brain->IsAvailableTower(std::make_shared<Template>("Tower Twin")));
    Frame(30);
    Shot("Tower Brain idle.png");
    brain->StartResearch(nullptr, 20.0f);
    Frame(12);
    const Animation* anim = go->GetComponentInChildren<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("think"));
    Frame(60);
    EXPECT_EQ(brain->BrainState(), TowerBrain::THINKING);
    EXPECT_GT(brain->privateData().m_fTimerResearch, 1.0f) << "it thinks on the logic clock";
    const sdltest::Picture p = Shot("Tower Brain thinking.png");
    // The brain's pink shows at the building's place.
    const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
    int pink = 0;
    for (int y = static_cast<int>(s.y) - 12; y <= static_cast<int>(s.y) + 12; ++y)
        for (int x = static_cast<int>(s.x) - 12; x <= static_cast<int>(s.x) + 12; ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height && p.At(x, y).r > 180 && p.At(x, y).b > 100 &&
                p.At(x, y).g < p.At(x, y).r - 40)
                ++pink;
    EXPECT_GT(pink, 40) << "the building is drawn";
    EXPECT_EQ(log.Errors(), 0);
    std::printf("pictures in %s\n", dir.string().c_str());
}
