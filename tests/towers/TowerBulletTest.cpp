#include <algorithm>
#include <cmath>

#include "effects/FxManager.h"
#include "effects/LifeTime.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBullet.h"

namespace towers_test {
namespace {

// The red tower shoots from 0.5 above its base with power 5, slow 0.3 for 2 s; test shots fly at 1 unit a
// second with a flight radius of 0.2 and explode to a radius of 1 (times the shot's scale).
class TowerBulletTest : public BulletsTest {
protected:
    void SetUp() override {
        BulletsTest::SetUp();
        weapon = Weapon(red);
        weapon->BulletSpeed = 1.0f;
        weapon->BulletActiveTime = 0.0f;
    }

    // Steps until the shot is removed; the frames it took, or -1.
    int UntilRemoved(TowerBulletBase* shot, int maxFrames = 600) { return UntilGone(shot, maxFrames); }
    static bool Slowed(const Monster* m) { return !m->SlowData().empty(); }

    TowerWeapon* weapon = nullptr;
};

TEST_F(TowerBulletTest, APlainShotHitsOnceWithFullPowerSlowAndSound) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 20.0f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, m);
    ASSERT_GT(UntilRemoved(shot), 0);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f);
    EXPECT_TRUE(Slowed(m));
    EXPECT_FLOAT_EQ(m->SlowData().front().m_fSlow, 0.3f);
    EXPECT_EQ(sound->Count(m->SfxHit), 1);
    Step(30);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f) << "one strike";
}

TEST_F(TowerBulletTest, TheShotFliesAtItsSpeedToWhereTheTargetStood) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(3, 0, 0), 20.0f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, m);
    monsters->RemoveMonster(m); // gone from where it stood: the shot flies on to the point
    Step(30);
    const engine::Vector3 start = Start(red);
    const engine::Vector3 dir = (engine::Vector3(3, 0, 0) - start).normalized();
    const engine::Vector3 expected = start + dir * (30.0f * kFrame);
    EXPECT_NEAR(engine::Vector3::Distance(shot->transform()->position(), expected), 0.0f, 1e-3f);
    ASSERT_GT(UntilRemoved(shot), 0) << "it arrives, finds nothing and ends";
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
}

TEST_F(TowerBulletTest, AShotCarriedAlongByItsTowerFliesOnAndHitsFromWhereItIsNow) {
    Monster* target = MakeMonster(Monster::MONSTER_RED, engine::Vector3(3, 0, 0), 20.0f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, target);
    monsters->RemoveMonster(target);
    Step(30);
    const engine::Vector3 before = shot->transform()->position();
    // The tower (the shot's parent) is moved between two ticks: the shot goes with it.
    const engine::Vector3 shift(0.0f, 0.0f, 1.5f);
    red->transform()->SetPosition(red->transform()->position() + shift);
    Monster* left = MakeMonster(Monster::MONSTER_RED, engine::Vector3(before.x + 0.1f, 0, before.z), 20.0f);
    Monster* there = MakeMonster(Monster::MONSTER_RED, engine::Vector3(before.x + 0.1f, 0, before.z + shift.z), 20.0f);
    Step();
    EXPECT_FLOAT_EQ(Lost(there), 5.0f);
    EXPECT_FLOAT_EQ(Lost(left), 0.0f) << "nothing is hit where the shot was";
}

TEST_F(TowerBulletTest, AMonsterOfTheOtherColourInFrontShieldsTheTarget) {
    Monster* target = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 20.0f, 0.5f);
    Monster* shield = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(2, 0, 0), 20.0f, 0.6f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, target);
    const engine::Handle<TowerBulletBase> h(shot);
    Step(Frames(3.0f));
    ASSERT_FALSE(Gone(h)) << "it waits at its end point";
    EXPECT_TRUE(shot->ReachedEnd());
    EXPECT_FLOAT_EQ(Lost(target), 0.0f);
    EXPECT_FLOAT_EQ(Lost(shield), 0.0f);
    monsters->RemoveMonster(shield);
    Step();
    EXPECT_TRUE(Gone(h));
    EXPECT_FLOAT_EQ(Lost(target), 5.0f);
}

TEST_F(TowerBulletTest, AnExplodingShotDealsTheContactBlowThenTheExplosionsShare) {
    weapon->BulletActiveTime = 1.0f;
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 100.0f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, m);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 120), 0);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f) << "the contact blow: full power";
    EXPECT_FALSE(Slowed(m)) << "no slow and no sound on contact";
    EXPECT_EQ(sound->Count(m->SfxHit), 0);
    Step();
    EXPECT_TRUE(Slowed(m)) << "they come with the first explosion hit";
    EXPECT_EQ(sound->Count(m->SfxHit), 1);
    ASSERT_GT(UntilRemoved(shot), 0);
    // At the centre: 5 more over the active time, less the step in which the explosion began (one
    // step either way, as the float count of the active time falls).
    EXPECT_NEAR(Lost(m), 5.0f + 5.0f * (1.0f - kFrame), 5.0f * kFrame * 1.01f);
    EXPECT_EQ(sound->Count(m->SfxHit), 1);
}

// Explosions hand their hit lists on: two at once keep apart lists, and one that begins after
// another was removed starts from an empty list (its first hit slows and sounds again).
TEST_F(TowerBulletTest, EachExplosionNotesItsOwnFirstHits) {
    weapon->BulletActiveTime = 0.5f;
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1.0e6f);
    const auto explode = [&](int shots) {
        std::vector<engine::Handle<TowerBulletBase>> fired;
        for (int i = 0; i < shots; ++i) fired.emplace_back(Fire<TowerBullet>("BulletTestStraight", red, m));
        ASSERT_GT(FramesUntil([&] { return std::all_of(fired.begin(), fired.end(), Gone); }, 600), 0);
    };
    explode(2);
    EXPECT_EQ(sound->Count(m->SfxHit), 2) << "two explosions at once: one first hit each";
    explode(1);
    EXPECT_EQ(sound->Count(m->SfxHit), 3) << "a later explosion's list starts empty";
    explode(3);
    EXPECT_EQ(sound->Count(m->SfxHit), 6);
}

// A crowd larger than a hit list's first room: every monster is noted once (one first hit with
// its slow and sound each), however the list grew.
TEST_F(TowerBulletTest, AnExplosionOverACrowdNotesEachMonsterOnce) {
    weapon->BulletActiveTime = 0.5f;
    constexpr int kCrowd = 300;
    std::vector<Monster*> crowd;
    for (int i = 0; i < kCrowd; ++i)
        crowd.push_back(MakeMonster(
            Monster::MONSTER_RED,
            engine::Vector3(1.0f + 0.002f * static_cast<float>(i % 20), 0.0f, 0.002f * static_cast<float>(i / 20)),
            1.0e6f));
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, crowd[0]);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 120), 0);
    Step(3);
    EXPECT_EQ(shot->NumHitMonsters(), kCrowd);
    ASSERT_GT(UntilRemoved(shot), 0);
    EXPECT_EQ(sound->Count(crowd[0]->SfxHit), kCrowd);
    EXPECT_TRUE(std::all_of(crowd.begin(), crowd.end(), Slowed));
}

// The explosion knows a monster by its object and its life: one made while it burns and one
// killed, pooled and handed out again inside it are each new to it (a first hit with its slow),
// and a monster it has hit is not hit first again.
TEST_F(TowerBulletTest, AMonsterMadeOrReusedInsideAnExplosionIsNewToIt) {
    weapon->BulletActiveTime = 2.0f;
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1.0e6f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, m);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 120), 0);
    Step(2);
    EXPECT_EQ(shot->NumHitMonsters(), 1);
    Monster* late = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.0f, 0.0f, 0.1f), 1.0e6f);
    Step(2);
    EXPECT_EQ(shot->NumHitMonsters(), 2) << "a monster made after the explosion began";
    EXPECT_TRUE(Slowed(late));

    const unsigned life = m->Life();
    monsters->EvKillMonster(m);
    Step();
    EXPECT_EQ(shot->NumHitMonsters(), 2) << "a pooled monster is out of reach";
    m->ResetData(*late, nullptr);
    ASSERT_NE(m->Life(), life);
    m->gameObject()->SetActive(true);
    m->BugFixSetPosition(engine::Vector3(1, 0, 0));
    m->SetPosition(engine::Vector3(1, 0, 0));
    monsters->EvCreateMonster(m);
    ASSERT_FALSE(Slowed(m));
    Step(2);
    EXPECT_EQ(shot->NumHitMonsters(), 3) << "the object handed out again is a new monster";
    EXPECT_TRUE(Slowed(m));
    ASSERT_GT(UntilRemoved(shot), 0);
}

// The list trusts a serial's bit for a monster whose life is older than the list. When the life
// stamps go round inside an explosion, a monster made since, holding the serial of one the
// explosion hit and a stamp below the list's, is still new to it.
TEST_F(TowerBulletTest, AMonsterMadeAsTheLifeStampsGoRoundIsNewToTheExplosion) {
    // As if the stamps up to `last` had been handed out.
    struct Stamps : Monster {
        static void Set(uint32_t last) {
            s_nLifeStampsMade += last - s_nLifeStamps;
            s_nLifeStamps = last;
        }
    };
    weapon->BulletActiveTime = 2.0f;
    Stamps::Set(0xFFFFFFF0u);
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1.0e6f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraight", red, m);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 120), 0);
    Step(2);
    ASSERT_EQ(shot->NumHitMonsters(), 1);
    const uint32_t serial = m->HitSerial();
    const uint32_t old = m->LifeStamp();
    // The next stamps go round past 0; the monster's object is freed and its serial handed on.
    Stamps::Set(0xFFFFFFFFu);
    world.Destroy(m->gameObject());
    Step();
    Monster* next = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1.0e6f);
    ASSERT_EQ(next->HitSerial(), serial);
    ASSERT_LT(next->LifeStamp(), old);
    Step(2);
    EXPECT_EQ(shot->NumHitMonsters(), 2);
    EXPECT_TRUE(Slowed(next));
    ASSERT_GT(UntilRemoved(shot), 0);
}

TEST_F(TowerBulletTest, TheExplosionFallsOffTowardsItsRimAndNeverHeals) {
    weapon->BulletActiveTime = 1.0f;
    // Explodes on arriving at a point 1 above the ground; monsters stand at ground distances from
    // it, so the 3D distance of the fall-off is longer than the ground distance of the query.
    const engine::Vector3 point(0.0f, 1.0f, -3.0f);
    const float groundDistances[] = {0.0f, 0.5f, 1.2f};
    const float reach = 1.0f + 0.3f; // R + r
    TowerBullet* shot = FireAt<TowerBullet>("BulletTestStraight", red, point);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 600), 0);
    // The monsters come after the explosion began, so none was touched in flight.
    std::vector<Monster*> ms;
    for (float gd : groundDistances)
        ms.push_back(MakeMonster(Monster::MONSTER_RED, point + engine::Vector3(gd, -1.0f, 0.0f), 100.0f));
    Step();
    for (size_t i = 0; i < ms.size(); ++i) {
        const float d = engine::Vector3::Distance(shot->transform()->position(), ms[i]->Position());
        const float factor = std::max(0.0f, 1.0f - d / reach);
        EXPECT_NEAR(Lost(ms[i]), 5.0f * kFrame * factor, 1e-5f) << "ground distance " << groundDistances[i];
    }
    ASSERT_GT(engine::Vector3::Distance(shot->transform()->position(), ms[2]->Position()), reach)
        << "the last is inside the query's ground reach but beyond the rim";
    EXPECT_FLOAT_EQ(ms[2]->DestArmor(), ms[2]->Armor) << "no damage and no heal";
    EXPECT_GT(Lost(ms[0]), Lost(ms[1]));
}

// Inside a busy sub-step the monster grid answers the explosion's question and its blows are
// dealt from the grid's copies: monster by monster they are still the rule's (the tower's colour
// only, the fall-off to the rim, one first hit with its slow and sound each).
TEST_F(TowerBulletTest, AnExplosionInABusySubStepHitsByTheRule) {
    weapon->BulletActiveTime = 1.0f;
    const engine::Vector3 point(0.0f, 1.0f, -3.0f);
    const float radius = 0.3f;
    TowerBullet* shot = FireAt<TowerBullet>("BulletTestStraight", red, point);
    ASSERT_GE(FramesUntil([shot] { return shot->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 600), 0);
    // Both colours around it, some beyond its reach; each at a path place of its own.
    engine::Random rng(5);
    std::vector<Monster*> ms;
    for (int i = 0; i < 64; ++i)
        ms.push_back(MakeMonster(i % 2 ? Monster::MONSTER_BLUE : Monster::MONSTER_RED,
                                 point + engine::Vector3(rng.NextRange(-1.6f, 1.6f), -1.0f, rng.NextRange(-1.6f, 1.6f)),
                                 100.0f, 0.1f + 0.01f * static_cast<float>(i), radius));
    bool gridUsed = false;
    std::vector<MonsterManager::CMonsterDistPair> found;
    // The hook's late tick comes before the shots': its questions make the sub-step a busy one.
    hook->onLate = [&](int) {
        for (int q = 0; q < 8; ++q) monsters->GetMonstersInRange(found, point, 0.1f);
        gridUsed = monsters->UsesGridNow();
    };
    Step();
    hook->onLate = nullptr;
    ASSERT_TRUE(gridUsed);
    const float reach = shot->GetExplosionRadius() + radius;
    int inReach = 0;
    for (size_t i = 0; i < ms.size(); ++i) {
        const engine::Vector3 p = ms[i]->Position();
        const float ground = std::hypot(p.x - point.x, p.z - point.z);
        const bool hit = ms[i]->MonsterType == Monster::MONSTER_RED && ground < reach;
        const float d = engine::Vector3::Distance(shot->transform()->position(), p);
        EXPECT_NEAR(Lost(ms[i]), hit ? 5.0f * kFrame * std::max(0.0f, 1.0f - d / reach) : 0.0f, 1e-5f)
            << "monster " << i;
        EXPECT_EQ(Slowed(ms[i]), hit) << "monster " << i;
        inReach += hit ? 1 : 0;
    }
    EXPECT_GT(inReach, 4);
    EXPECT_EQ(sound->Count(ms[0]->SfxHit), inReach);
}

TEST_F(TowerBulletTest, TheExplosionGrowsOverItsScaleTime) {
    weapon->BulletActiveTime = 2.0f;
    weapon->BulletScaleRadius = 2.0f;
    TowerBullet* shot = Make<TowerBullet>("BulletTestStraight", red);
    shot->TimeExplosionScale = 0.5f;
    shot->InitBullet(weapon, Start(red), red); // aimed at its start: explodes at once
    Step();
    ASSERT_EQ(shot->BulletState(), TowerBulletBase::STATE_EXPLODING);
    EXPECT_NEAR(shot->GetExplosionRadius(), 1.0f, 1e-4f) << "no growth before its first logic tick";
    Step(Frames(0.25f));
    EXPECT_NEAR(shot->GetExplosionRadius(), 1.5f, 0.02f);
    Step(Frames(0.5f));
    EXPECT_NEAR(shot->GetExplosionRadius(), 2.0f, 1e-4f);

    TowerBullet* instant = Make<TowerBullet>("BulletTestStraight", red);
    instant->InitBullet(weapon, Start(red), red);
    Step();
    EXPECT_NEAR(instant->GetExplosionRadius(), 2.0f, 1e-4f) << "scale time 0: full size at once";
}

TEST_F(TowerBulletTest, TheFlightEffectAndTrailOutliveTheShot) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    TowerBullet* shot = Fire<TowerBullet>("BulletTestStraightFx", red, m);
    const engine::Handle<engine::GameObject> fly(shot->GOFxFly());
    const engine::Handle<engine::GameObject> trail(shot->GOTrail());
    const engine::Handle<engine::GameObject> object(shot->gameObject());
    ASSERT_TRUE(fly && trail);
    ASSERT_GT(UntilRemoved(shot), 0);
    Step();
    ASSERT_TRUE(fly && trail) << "they linger after the shot";
    EXPECT_TRUE(trail->activeInHierarchy());
    EXPECT_TRUE(fly->activeInHierarchy());
    EXPECT_FALSE(object->transform()->IsChildOf(red->transform())) << "away from the tower";
    red->SellTower();
    Step();
    EXPECT_TRUE(trail) << "a sold tower does not take them along";
    Step(Frames(0.6f));
    EXPECT_FALSE(object) << "the shot goes once the trail's TrailLifeTime and the last particle's life are over";
}

TEST_F(TowerBulletTest, TemplateErrorsAreLoggedAndTheShotHitsNothingInFlight) {
    engine::LogCapture log;
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    TowerBullet* bare = Fire<TowerBullet>("BulletTestStraightNoObjects", red, m);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, TowerBullet::kNoMovingObjectError), 1);
    ASSERT_GT(UntilRemoved(bare), 0);
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);

    TowerBullet* broken = Make<TowerBullet>("BulletTestStraight", red);
    broken->ObjectTrail = std::make_shared<engine::Template>("BulletTestTrailBroken");
    broken->InitBullet(weapon, m, red);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, TowerBullet::kNoTrailEndsError), 1);

    weapon->BulletActiveTime = 1.0f;
    TowerBullet* noBoom = Make<TowerBullet>("BulletTestStraight", red);
    noBoom->ObjExploding = nullptr;
    noBoom->InitBullet(weapon, m, red);
    ASSERT_GE(FramesUntil([noBoom] { return noBoom->BulletState() == TowerBulletBase::STATE_EXPLODING; }, 120), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, TowerBullet::kNoExplodingObjectError), 1);
}

TEST_F(TowerBulletTest, ADryPoolMakesWholeSparesAndTakingThemMakesNothing) {
    const auto tmpl = std::make_shared<engine::Template>("BulletTestStraightFx");
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 1.0e6f);
    const auto take = [&] {
        engine::GameObject* go = TowerBulletBase::Take(tmpl, Start(red), red->transform());
        TowerBullet* shot = go ? go->GetComponent<TowerBullet>() : nullptr;
        if (shot) shot->InitBullet(weapon, m, red);
        return shot;
    };
    ASSERT_NE(take(), nullptr);
    const size_t spares = TowerBulletBase::NumPooled();
    ASSERT_GE(spares, TowerBulletBase::kMinSpares) << "the dry pool made spares besides the shot";
    const size_t objects = world.objectCount();
    for (size_t i = 0; i < spares; ++i) {
        TowerBullet* shot = take();
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(shot->gameObject()->activeInHierarchy());
        EXPECT_TRUE(shot->transform()->IsChildOf(red->transform()));
        ASSERT_TRUE(shot->GOTrail() && shot->GOExplodingObj()) << "a spare comes with its trail and explosion";
        EXPECT_FALSE(shot->GOExplodingObj()->activeSelf()) << "the explosion shows only when it explodes";
    }
    EXPECT_EQ(world.objectCount(), objects) << "taking spares makes no object";
    EXPECT_EQ(TowerBulletBase::NumPooled(), 0u);
    Step(Frames(3.0f));
    EXPECT_FLOAT_EQ(Lost(m), 5.0f * static_cast<float>(spares + 1)) << "every shot strikes once, spare or not";
}

} // namespace
} // namespace towers_test
