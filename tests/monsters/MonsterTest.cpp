/*
 * Drives monsters through a small engine world frame by frame and checks their walking, slowing,
 * stuns, dying, leaving, pooling and saving. A test makes monsters on a straight path, sends them
 * events such as hits or gems, and advances time with Step. Some effects are checked right after
 * the event, such as target health or a changed state; others, such as shown health, speed and the
 * end of a stun, are read after a counted number of steps. The step counts are therefore part of
 * what is tested: several checks sit a few frames before and after a deadline. Monsters that die
 * or leave go back to the manager's inactive list, and later creations draw on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "debug/Console.h"
#include "effects/ScaleObjFromZero.h"
#include "engine/core/Log.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/GubboPrefs.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "monsters/GoToRandPath.h"
#include "monsters/MonsterHealthbar.h"
#include "stage/Gem.h"
#include "stage/GemsPool.h"
#include "stage/StageHeight.h"
#include "tests/monsters/MonstersFixture.h"

using namespace monsters_test;
using engine::Vector3;

namespace {

// Counts the components that are still attached and not marked for destruction. A retired,
// disabled animator counts too, so the result shows whether an animator was kept or doubled, not
// whether it is running.
int LiveScaleAnimators(const engine::GameObject* go) {
    int n = 0;
    for (const auto& c : go->components())
        if (dynamic_cast<ScaleObjFromZero*>(c.get()) && !c->IsDestroying()) ++n;
    return n;
}

} // namespace

// googletest builds a new fixture object for each TEST_F, so the path made in the constructor is
// not shared between tests.
class MonsterTest : public MonstersTest {
protected:
    // The path is 10 units long on the x axis, which gives the spline numbers below: a spline
    // position runs from 0 to 1, so one unit walked adds 0.1.
    MonsterTest() { path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}}); }
    // The gem appears at (20, 0, 20), well off the path, which covers x from 0 to 10 at z 0.
    engine::GameObject* MakeGem() {
        return world.Instantiate("MonsterTestGem", Vector3(20, 0, 20), engine::Quaternion::Identity());
    }
    // Demands exactly one entry, so a monster returned to the pool twice fails this just like one
    // that was never returned.
    bool InPool(const Monster* m) const {
        const auto& pool = manager->MonsterNotActiveList();
        return std::count(pool.begin(), pool.end(), m) == 1;
    }
    RNS* path = nullptr;
};

// Sixty steps make one second: speed 0.5 covers 0.5 of 10 units, which is 0.05 of the spline, and
// speed 2 covers 0.2. The shared path shows that speed belongs to the monster.
TEST_F(MonsterTest, WalksItsPathAtItsSpeedOnTheGround) {
    Monster* slow = MakeMonster(path, {.speed = 0.5f});
    Monster* fast = MakeMonster(path, {.speed = 2.0f});
    Step(60);
    EXPECT_NEAR(slow->SplinePos(), 0.05f, 1e-4f);
    EXPECT_NEAR(fast->SplinePos(), 0.2f, 1e-4f);
    for (const Monster* m : {slow, fast}) {
        // The expected point is rebuilt from the path and the stage height, so the monster's own
        // position is compared with an independent result.
        const Vector3 expect = StageHeight::WithPosY(path->GetPosition(m->SplinePos()));
        EXPECT_TRUE(Near(m->Position(), expect));
        EXPECT_TRUE(Near(m->transform()->position(), expect)) << "the object stands at the draw position";
    }
}

TEST_F(MonsterTest, StandsAtItsDrawPositionWhateverItsParentsDo) {
    // The manager's object at rest, then moved, turned and scaled (by it or by a holder above it),
    // then back at rest: after every step the object stands where the monster walks.
    engine::GameObject* holder = world.CreateGameObject("Holder");
    Monster* m = MakeMonster(path, {.speed = 1.0f});
    engine::Transform* mt = manager->transform();
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 30.0f, 0.0f);
    struct Case {
        const char* name;
        engine::Transform* parent;
        Vector3 at;
        engine::Quaternion rotation;
        Vector3 scale;
    };
    // One monster lives through all rows in this order, so a row also tests the change from the
    // row before it. The rows named "back at rest" and "off the holder again" catch an offset left
    // over from the parent's earlier state.
    const Case cases[] = {
        {"at rest", nullptr, {}, engine::Quaternion::Identity(), Vector3::One()},
        {"moved", nullptr, {1, 0, 2}, engine::Quaternion::Identity(), Vector3::One()},
        {"turned", nullptr, {}, turn, Vector3::One()},
        {"scaled", nullptr, {}, engine::Quaternion::Identity(), {2, 2, 2}},
        {"back at rest", nullptr, {}, engine::Quaternion::Identity(), Vector3::One()},
        {"under a moved holder", holder->transform(), {}, engine::Quaternion::Identity(), Vector3::One()},
        {"off the holder again", nullptr, {}, engine::Quaternion::Identity(), Vector3::One()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is changed before the local values are written, so the row's position,
        // rotation and scale are what the manager's object ends up with under the new parent.
        mt->SetParent(c.parent);
        holder->transform()->SetPosition(c.parent ? Vector3(0, 0, -3) : Vector3::Zero());
        mt->SetLocalPosition(c.at);
        mt->SetLocalRotation(c.rotation);
        mt->SetLocalScale(c.scale);
        Step(1);
        EXPECT_TRUE(Near(m->transform()->position(), m->Position())) << "the object stands at the draw position";
        // The parents stay as they are for a second step: the look at them is not redone.
        Step(1);
        EXPECT_TRUE(Near(m->transform()->position(), m->Position()));
    }
}

// The first half follows two overlapping slows on one monster, the second half checks the lower
// speed limit on fresh monsters.
TEST_F(MonsterTest, SlowsMultiplyAndExpireAndTheFloorHoldsOnlyWhileSlowed) {
    Monster* m = MakeMonster(path, {.speed = 1.0f});
    engine::GameObject* cloud = world.CreateGameObject("SlowCloud", m->transform());
    m->_GOSlowCloud = cloud;
    Step(1);
    EXPECT_FALSE(cloud->activeSelf());
    // A bullet with 0 damage and a 2 second slow to 0.5 returns false because it does not kill.
    // The cloud object appears at once, without a step in between.
    EXPECT_FALSE(m->EvHitByBullet(0.0f, 2.0f, 0.5f));
    EXPECT_TRUE(cloud->activeSelf());
    Step(1);
    EXPECT_FLOAT_EQ(m->CurrentSpeed(), 0.5f);
    // The cloud slow lasts 3 seconds and multiplies with the bullet's: 1.0 * 0.5 * 0.5 = 0.25.
    m->EvStayInSlowCloud(3.0f, 0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(m->CurrentSpeed(), 0.25f);
    // One step has already run since the bullet, so 2 more seconds take its slow past its end
    // while the cloud slow still has about a second left.
    Step(Frames(2.0f));
    EXPECT_FLOAT_EQ(m->CurrentSpeed(), 0.5f) << "the projectile slow has run out";
    EXPECT_TRUE(cloud->activeSelf());
    // The extra step carries the time past the cloud slow's 3 seconds, and with no slow left the
    // speed is back at 1.0 and the cloud object is hidden.
    Step(Frames(1.0f) + 1);
    EXPECT_FLOAT_EQ(m->CurrentSpeed(), 1.0f);
    EXPECT_FALSE(m->IsSlowActive());
    EXPECT_FALSE(cloud->activeSelf());

    struct Row {
        float speed, minSpeed, slow, expect;
    };
    // Row one: 0.01 * 0.1 = 0.001 is raised to the floor of 0.003. Row two: 0.01 * 0.5 = 0.005 is
    // above the floor and stays. Row three: a slow of 1.0 changes nothing by itself but still
    // counts as a slow, so 0.002 is raised to 0.003.
    const Row rows[] = {{0.01f, 0.003f, 0.1f, 0.003f}, {0.01f, 0.003f, 0.5f, 0.005f}, {0.002f, 0.003f, 1.0f, 0.003f}};
    for (const Row& r : rows) {
        Monster* floor = MakeMonster(path, {.speed = r.speed, .minSpeed = r.minSpeed});
        floor->EvHitByBullet(0.0f, 10.0f, r.slow);
        // The unslowed twin has the same numbers. In the third row it keeps 0.002 although that is
        // below its minimum speed.
        Monster* free = MakeMonster(path, {.speed = r.speed, .minSpeed = r.minSpeed});
        Step(1);
        EXPECT_NEAR(floor->CurrentSpeed(), r.expect, 1e-7f) << r.speed << " slowed by " << r.slow;
        EXPECT_NEAR(free->CurrentSpeed(), r.speed, 1e-7f) << "no floor without a slow";
    }
}

// Two health values are in play: the target drops with the hit and decides what Hit returns, while
// the shown value follows over time and decides when the monster is really killed.
TEST_F(MonsterTest, KillingHitEmptiesTargetAtOnceAndShownHealthRunsDown) {
    Monster* m = MakeMonster(path, {.armor = 10.0f, .timeScaleHit = 1.0f});
    Step(1);
    EXPECT_TRUE(m->Hit(10.0f));
    EXPECT_EQ(m->DestArmor(), 0.0f);
    EXPECT_EQ(m->CurrentArmor(), 10.0f);
    // The shown health needs 1 second to fall from 10 to 0, so it is at 5 halfway.
    Step(Frames(0.5f));
    EXPECT_NEAR(m->CurrentArmor(), 5.0f, 1e-3f);
    EXPECT_FALSE(m->Hit(3.0f)) << "a hit at 0 target health changes nothing";
    // Neither the damage nor the slow of a bullet is taken once the target health is 0, hence the
    // empty slow list.
    EXPECT_FALSE(m->EvHitByBullet(3.0f, 5.0f, 0.5f));
    EXPECT_TRUE(m->SlowData().empty());
    EXPECT_EQ(m->MonsterState(), Monster::MOVING) << "a killed monster walks on";
    const float walked = m->SplinePos();
    // This stops two frames short of the full second, with the monster still alive and walking;
    // the three steps further on cross the deadline.
    Step(Frames(0.5f) - 2);
    EXPECT_FALSE(m->IsKilled());
    EXPECT_GT(m->SplinePos(), walked);
    Step(3);
    EXPECT_TRUE(m->IsKilled());
    EXPECT_TRUE(InPool(m));
    EXPECT_EQ(manager->NumMonsters(), 0);
    EXPECT_FALSE(m->Hit(1.0f)) << "a dead monster stays a valid object whose hits return false";

    // 10 - 4 - 4 leaves 2, so only the third hit kills and returns true.
    Monster* tough = MakeMonster(path, {.armor = 10.0f});
    EXPECT_FALSE(tough->Hit(4.0f));
    EXPECT_FALSE(tough->Hit(4.0f));
    EXPECT_TRUE(tough->Hit(4.0f));
    EXPECT_EQ(tough->DestArmor(), 0.0f) << "clamped to 0, not -2";
}

TEST_F(MonsterTest, ShrinksWithShownHealthDownToMinScaleAndArmourWritesMultiply) {
    Monster* m = MakeMonster(path, {.armor = 10.0f, .timeScaleHit = 0.5f, .radius = 2.0f});
    Step(1);
    // The shown health runs from 10 to 6, so the scale is 6 / 10 = 0.6 and the radius 2.0 * 0.6 =
    // 1.2.
    m->Hit(4.0f);
    Step(Frames(0.5f) + 1);
    EXPECT_NEAR(m->MonsterScale(), 0.6f, 1e-4f);
    EXPECT_NEAR(m->Radius(), 1.2f, 1e-4f);
    // Health 2 of 10 would ask for a scale of 0.2, and the expected value is MinScale instead.
    m->Hit(4.0f);
    Step(Frames(0.5f) + 1);
    EXPECT_FLOAT_EQ(m->MonsterScale(), m->MinScale);

    Monster* armoured = MakeMonster(path, {.armor = 10.0f});
    // The factors build on each other: 10 * 2 * 1.5 = 30. The additive call then gives 35, and
    // target and shown health rise along with Armor.
    armoured->SetExtraArmor(2.0f);
    armoured->SetExtraArmor(1.5f);
    EXPECT_FLOAT_EQ(armoured->Armor, 30.0f);
    armoured->SetExtraArmorAdditive(5.0f);
    EXPECT_FLOAT_EQ(armoured->Armor, 35.0f);
    EXPECT_FLOAT_EQ(armoured->DestArmor(), 35.0f);
    EXPECT_FLOAT_EQ(armoured->CurrentArmor(), 35.0f);
}

// Follows a gem through both ways a monster can lose it: death hands it back to the ring as a free
// gem, while leaving by the path's end destroys it.
TEST_F(MonsterTest, CarriesOneGemDropsItFreeOnDeathAndLosesItThroughTheHole) {
    engine::LogCapture cap;
    engine::GameObject* goRing = world.CreateGameObject("GemsPool");
    goRing->transform()->SetPosition({-50, 0, -50});
    GemsPool* ring = goRing->AddComponent<GemsPool>();
    Monster* m = MakeMonster(path, {.timeScaleHit = 0.1f});
    Step(1);
    engine::GameObject* gem = MakeGem();
    engine::GameObject* second = MakeGem();
    EXPECT_TRUE(m->TakeGem(gem, ring));
    EXPECT_FALSE(m->TakeGem(second, ring)) << "a plain monster carries one gem";
    EXPECT_EQ(m->NumHoldingGems(), 1);
    EXPECT_EQ(gem->transform()->parent(), m->transform());
    EXPECT_EQ(gem->GetComponent<Gem>()->GemState(), Gem::FLY_TO_MONSTER);

    Monster* stunned = MakeMonster(path);
    Step(1);
    stunned->EvHitByLaser();
    EXPECT_FALSE(stunned->TakeGem(second, ring)) << "only a walking monster takes a gem";

    // 100 damage is far more than the armour, and the short timeScaleHit of 0.1 lets the shown
    // health run out within the steps that follow.
    m->Hit(100.0f);
    Step(Frames(0.1f) + 1);
    ASSERT_TRUE(m->IsKilled());
    EXPECT_EQ(m->NumHoldingGems(), 0);
    EXPECT_EQ(gem->transform()->parent(), ring->GOFreeGems()->transform()) << "the ring takes it back as a free gem";
    EXPECT_EQ(gem->GetComponent<Gem>()->COParentMonster(), nullptr);

    // Through the hole at the path's end: it shrinks with its gem, then the gem is destroyed.
    Monster* runner = MakeMonster(path, {.speed = 10.0f});
    runner->SetSplinePos(0.5f); // away from the dropped gem, which the first monster passing by takes
    Step(1);
    engine::GameObject* lost = MakeGem();
    // A handle turns false once its object is destroyed, so it can still be asked at the end, when
    // the raw pointer must no longer be used.
    const engine::Handle<engine::GameObject> lostHandle(lost);
    ASSERT_TRUE(runner->TakeGem(lost, ring));
    const Gem* lostGem = lost->GetComponent<Gem>();
    // At 10 units per second the remaining half of the path takes 0.5 seconds. The two extra steps
    // land inside the leaving phase, where the gem is already shrinking but still exists.
    Step(Frames(0.5f) + 2);
    ASSERT_EQ(runner->MonsterState(), Monster::LEAVING_STAGE);
    EXPECT_LT(lostGem->Scale(), lostGem->BasicScale());
    Step(Frames(Monster::_TIME_LEAVE_STAGE) + 1);
    EXPECT_TRUE(InPool(runner));
    EXPECT_FALSE(lostHandle) << "the carried gem is destroyed with it";
}

// A pooled monster may come back for a different template than it last served, so nothing of its
// former life may remain and the new template's values must be in place.
TEST_F(MonsterTest, ReusedMonsterIsNewAgainWithTheTemplatesGrowInAnimator) {
    struct Row {
        const char* first;
        const char* second;
        int animators;
        float speed; // units per second after waking
    };
    // The rows cover each order of a template with a grow-in animator and one without, so the
    // animator has to be kept, removed, added or left absent.
    const Row rows[] = {
        {"MonsterTestWalker", "MonsterTestWalker", 1, 1.0f},
        {"MonsterTestWalker", "MonsterTestPlain", 0, 2.0f},
        {"MonsterTestPlain", "MonsterTestWalker", 1, 1.0f},
        {"MonsterTestPlain", "MonsterTestPlain", 0, 2.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " then " + r.second);
        manager->RestartStage();
        Step(1);
        Monster* a = manager->CreateMonster(r.first, Vector3(1, 0, 1), engine::Quaternion::Identity());
        ASSERT_NE(a, nullptr);
        a->SetSpline(path);
        manager->EvCreateMonster(a);
        // Damage and a power-up are put on the first life on purpose; the full health and null
        // power-up checked after reuse show that they do not carry over.
        a->Hit(1.0f);
        a->SetGOPowerUp(std::make_shared<engine::Template>("Item"));
        Step(2);
        a->DestroyAndRemoveFromManager();
        Step(1);
        // Three rounds on the same object expose errors that add up, such as a speed divided again
        // at each reuse or one more animator each time.
        for (int reuse = 0; reuse < 3; ++reuse) {
            Monster* b = manager->CreateMonster(r.second, Vector3(2, 0, 3), engine::Quaternion::Identity());
            ASSERT_EQ(b, a) << "the pooled object serves again";
            b->SetSpline(path);
            manager->EvCreateMonster(b);
            Step(1);
            EXPECT_EQ(LiveScaleAnimators(b->gameObject()), r.animators);
            if (r.animators) {
                EXPECT_TRUE(b->COScaleFromZero() && b->COScaleFromZero()->enabled());
            }
            EXPECT_FLOAT_EQ(b->splineSpeed, r.speed) << "speeds are divided once per reuse";
            EXPECT_FLOAT_EQ(b->CurrentArmor(), b->Armor);
            EXPECT_EQ(b->GOPowerUp(), nullptr);
            EXPECT_FALSE(b->IsKilled());
            b->DestroyAndRemoveFromManager();
            Step(1);
        }
    }
    // The walker template is scaled 2: a reused object takes the template's scale.
    Monster* c = manager->CreateMonster("MonsterTestWalker", Vector3(), engine::Quaternion::Identity());
    EXPECT_EQ(c->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(c->_MinSpeed, 0.3f);
    EXPECT_EQ(c->MonsterType, Monster::MONSTER_BLUE);
}

// An animator that has finished is retired and stays on the object, and the next life takes up the
// same component instead of adding one.
TEST_F(MonsterTest, AGrownMonsterKeepsItsAnimatorRetiredAndGrowsAgainFromThePoolAsANewOne) {
    // The animator's timer and switch over the frames of a life, -1 once the monster has let it go.
    const auto life = [&](Monster* m) {
        std::vector<float> timers;
        for (int i = 0; i < Frames(0.5f) + 4; ++i) {
            Step(1);
            const ScaleObjFromZero* s = m->COScaleFromZero();
            // The value -2 stands for an animator that the monster still holds but that is
            // switched off, which keeps that case apart from a running timer and from -1.
            timers.push_back(s ? (s->enabled() ? s->timer() : -2.0f) : -1.0f);
        }
        return timers;
    };
    Monster* a = manager->CreateMonster("MonsterTestWalker", Vector3(1, 0, 1), engine::Quaternion::Identity());
    ASSERT_NE(a, nullptr);
    a->SetSpline(path);
    manager->EvCreateMonster(a);
    const std::vector<float> first = life(a);
    ASSERT_EQ(first.back(), -1.0f) << "grown, the monster lets its animator go";
    ASSERT_EQ(LiveScaleAnimators(a->gameObject()), 1);
    // The monster's own pointer is null by now, so the component is fetched from the object, where
    // it still sits.
    ScaleObjFromZero* kept = a->gameObject()->GetComponent<ScaleObjFromZero>();
    EXPECT_TRUE(kept->Retired());
    EXPECT_FALSE(kept->enabled());

    a->DestroyAndRemoveFromManager();
    Step(1);
    Monster* b = manager->CreateMonster("MonsterTestWalker", Vector3(1, 0, 1), engine::Quaternion::Identity());
    ASSERT_EQ(b, a);
    b->SetSpline(path);
    manager->EvCreateMonster(b);
    EXPECT_EQ(b->COScaleFromZero(), kept);
    EXPECT_FALSE(kept->Retired());
    // The timers of both lives are compared frame by frame and exactly, so an animator that starts
    // late or with leftover time fails.
    EXPECT_EQ(life(b), first);
    EXPECT_EQ(LiveScaleAnimators(b->gameObject()), 1);
}

// A monster with three walk cells, 0 to 2, uses cell 3 while stunned.
TEST_F(MonsterTest, StunRestartsOnASecondHitAndResumesThePreviousState) {
    Monster* m = MakeMonster(path, {.numFrames = 3, .timeBtwFrames = 0.05f});
    Step(1);
    m->EvHitByTesla(1.0f);
    EXPECT_EQ(m->MonsterState(), Monster::HIT_BY_TESLA);
    const float stoppedAt = m->SplinePos();
    Step(Frames(0.1f));
    // The second hit comes 0.1 seconds into the stun. Had the timer not restarted, the stun would
    // be over by the check one frame before a full TIME_HIT_BY_TESLA. Both hits do damage: 10 - 1
    // - 1 = 8.
    m->EvHitByTesla(1.0f);
    EXPECT_EQ(m->DestArmor(), 8.0f);
    Step(Frames(m->TIME_HIT_BY_TESLA) - 1);
    EXPECT_EQ(m->MonsterState(), Monster::HIT_BY_TESLA);
    EXPECT_EQ(m->SplinePos(), stoppedAt) << "a stunned monster does not walk";
    EXPECT_EQ(m->Record().m_nCurrentFrame, 3) << "the stunned cell follows the walk cells";
    Step(2);
    EXPECT_EQ(m->MonsterState(), Monster::MOVING);
    // The walk frame wraps from the stunned cell back to the first walk cell.
    for (int i = 0; i < 10 && m->Record().m_nCurrentFrame == 3; ++i) Step(1);
    // The loop above gives up after ten steps, more than the 0.05 seconds of one walk frame, so a
    // cell stuck at 3 fails here instead of hanging the test.
    EXPECT_EQ(m->Record().m_nCurrentFrame, 0);

    Monster* leaving = MakeMonster(path);
    leaving->SetSplinePos(0.999f);
    Step(2);
    ASSERT_EQ(leaving->MonsterState(), Monster::LEAVING_STAGE);
    // The state before this hit is LEAVING_STAGE, so that is what must be there afterwards;
    // falling back to MOVING would put the monster on the path again.
    leaving->EvHitByLaser();
    Step(Frames(0.2f) + 2);
    EXPECT_EQ(leaving->MonsterState(), Monster::LEAVING_STAGE);
}

TEST_F(MonsterTest, TornadoThrowsAWalkerAwayWhichDiesOnLanding) {
    Monster* m = MakeMonster(path);
    m->SetSplinePos(0.3f);
    Step(1);
    // The gem is taken without a ring, so the throw must be able to release it with a null ring as
    // well.
    ASSERT_TRUE(m->TakeGem(MakeGem(), nullptr));
    const Vector3 start = m->Record().m_vPosition;
    // The tornado is one unit away on the -x side, so the throw goes towards +x, within 45 degrees
    // to either side.
    EXPECT_TRUE(m->EvHitByTornado(start - Vector3(1, 0, 0)));
    EXPECT_FALSE(m->HasGems()) << "its gem falls free at once";
    EXPECT_EQ(m->MonsterState(), Monster::HIT_BY_TORNADO);
    // The spin may go either way round, so only its size is compared.
    EXPECT_FLOAT_EQ(std::fabs(m->Record().m_fHitTornadoSpinSpeed), Monster::kTornadoSpinSpeed);
    const Vector3 dest = m->FlyData().m_vDestPos;
    // The height is left out, since the throw distance of 1.5 is measured on the ground plane.
    const Vector3 throwDir(dest.x - start.x, 0, dest.z - start.z);
    EXPECT_NEAR(throwDir.magnitude(), 1.5f, 1e-4f);
    EXPECT_LE(Vector3::Angle(throwDir, Vector3(1, 0, 0)), 45.0f + 1e-3f);
    EXPECT_FALSE(m->EvHitByTornado(start)) << "a flying monster is not thrown again";
    // The flight takes 1 second: the monster is alive two frames before that and dead and pooled
    // one frame after.
    Step(Frames(1.0f) - 2);
    EXPECT_FALSE(m->IsKilled());
    Step(3);
    EXPECT_TRUE(m->IsKilled());
    EXPECT_TRUE(InPool(m));
}

TEST_F(MonsterTest, EndOfStageHopsInPlaceWhileALeavingMonsterGoesOn) {
    Monster* hopper = MakeMonster(path);
    Monster* leaving = MakeMonster(path, {.speed = 10.0f});
    leaving->SetSplinePos(0.999f);
    Step(2);
    ASSERT_EQ(leaving->MonsterState(), Monster::LEAVING_STAGE);
    manager->EvEndGame();
    EXPECT_EQ(hopper->MonsterState(), Monster::END_GAME);
    EXPECT_EQ(leaving->MonsterState(), Monster::LEAVING_STAGE);
    const Vector3 ground = hopper->Record().m_vPosition;
    float highest = ground.z;
    // Three seconds give the hopper time to reach its full height, which the check on the highest
    // point needs, and the leaving monster time to reach the pool. The hop shows as an offset in z
    // only.
    for (int i = 0; i < Frames(3.0f); ++i) {
        Step(1);
        const Vector3 p = hopper->Record().m_vPosition;
        EXPECT_GE(p.z, ground.z - 1e-4f);
        EXPECT_LE(p.z, ground.z + hopper->Record().m_fMaxJump + 1e-4f);
        EXPECT_EQ(p.x, ground.x);
        highest = std::max(highest, p.z);
    }
    EXPECT_NEAR(highest, ground.z + hopper->Record().m_fMaxJump, 1e-4f);
    EXPECT_TRUE(InPool(leaving));
}

TEST_F(MonsterTest, EnteringBlendsOntoThePathOverItsEnterTime) {
    Monster* m = MakeMonster(path);
    m->BugFixSetPosition({5, 0, 3});
    // The vector holds an angle in degrees and a strength: (1, 0, 0) turned by 90 degrees is (0,
    // 0, -1), times 0.04.
    m->InitEnterData(engine::Vector2(90.0f, 0.04f));
    EXPECT_TRUE(Near(m->Record().m_vForce, Vector3(0, 0, -0.04f))) << "(1, 0, 0) turned by 90 degrees";
    // The enter time is read back from the record after InitEnterData, so the checks two frames
    // before and one after its end follow whatever value was set.
    const int enterFrames = Frames(m->Record().m_fTimeToEnter);
    Step(enterFrames - 2);
    EXPECT_EQ(m->MonsterState(), Monster::ENTERING);
    Step(3);
    EXPECT_EQ(m->MonsterState(), Monster::MOVING);
    // The tolerance is wider here than for plain walking, because the monster has only just been
    // blended onto the path.
    EXPECT_TRUE(Near(m->Position(), StageHeight::WithPosY(path->GetPosition(m->SplinePos())), 1e-3f));
}

TEST_F(MonsterTest, ForkedPathEndSendsTheMonsterOnAlongAnExit) {
    RNS* left = MakePath("Left", {{10, 0, 0}, {10, 0, 5}});
    RNS* right = MakePath("Right", {{10, 0, 0}, {10, 0, -5}});
    GoToRandPath* fork = path->gameObject()->AddComponent<GoToRandPath>();
    fork->PathsOut = {left->gameObject(), right->gameObject()};
    int onLeft = 0, onRight = 0;
    // At speed 1 a step covers about 0.0017 of the path, more than the 0.0001 left, so one step
    // carries the monster over the end and onto the start of an exit.
    for (int i = 0; i < 40; ++i) {
        Monster* m = MakeMonster(path, {.speed = 1.0f});
        m->SetSplinePos(0.9999f);
        Step(1);
        ASSERT_EQ(m->MonsterState(), Monster::MOVING);
        EXPECT_LT(m->SplinePos(), 0.01f);
        onLeft += m->Spline() == left;
        onRight += m->Spline() == right;
        m->DestroyAndRemoveFromManager();
    }
    EXPECT_EQ(onLeft + onRight, 40);
    // The choice is random, so the bound is loose: an even split gives about 20 each, and 5 or
    // fewer out of 40 is very unlikely.
    EXPECT_GT(onLeft, 5);
    EXPECT_GT(onRight, 5);

    fork->PathsOut.clear();
    Monster* last = MakeMonster(path);
    last->SetSplinePos(0.9999f);
    Step(1);
    EXPECT_EQ(last->MonsterState(), Monster::LEAVING_STAGE) << "no exit: the path's end is reached";
}

// Both ends fall in the same step: the health runs out within one frame, and from 0.995 a step of
// about 0.017 crosses the end of the 1 unit path. Death must win, and the monster must enter the
// pool only once.
TEST_F(MonsterTest, DeathOnTheLastStepIsNotAlsoAnArrival) {
    RNS* shortPath = MakePath("Short", {{0, 0, 0}, {1, 0, 0}});
    Monster* m = MakeMonster(shortPath, {.speed = 1.0f, .timeScaleHit = kFrame});
    Step(1);
    ASSERT_TRUE(m->Hit(100.0f));
    m->SetSplinePos(0.995f);
    Step(1);
    EXPECT_TRUE(m->IsKilled());
    EXPECT_NE(m->MonsterState(), Monster::LEAVING_STAGE);
    EXPECT_TRUE(InPool(m));
}

TEST_F(MonsterTest, HealthBarShowsTargetHealthBandsOnlyWithTheConsoleSwitch) {
    Monster* m = MakeMonster(path, {.armor = 100.0f});
    engine::GameObject* goBar = world.CreateGameObject("HealthBar", m->transform());
    goBar->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad());
    MonsterHealthbar* bar = goBar->AddComponent<MonsterHealthbar>();
    m->_GOHealthBar = bar;
    Step(1);
    EXPECT_FALSE(goBar->activeSelf()) << "no console: hidden";
    m->Hit(5.0f);
    Step(1);
    EXPECT_FALSE(goBar->activeSelf());

    Console* console = world.CreateGameObject("Console")->AddComponent<Console>();
    // The switch is written first and then applied, and a step follows before the bar is looked
    // at; the same order is used for switching it off.
    console->_ShowHelathBar = true;
    console->ApplySwitches();
    Step(1);
    EXPECT_TRUE(goBar->activeSelf());
    EXPECT_EQ(bar->LastFrame(), 14) << "95 % health";
    // The texture is divided into 16 bands, so band 14 puts the first corner's v at 14 / 16 =
    // 0.875.
    EXPECT_FLOAT_EQ(goBar->GetComponent<engine::MeshFilter>()->mesh()->uv()[0].y, 14.0f / 16.0f);
    // The target health falls from 95 to 5 at once, and the bar shows the new band after a single
    // step rather than following the shown health down.
    m->Hit(90.0f);
    Step(1);
    EXPECT_EQ(bar->LastFrame(), 0) << "5 % health";
    console->_ShowHelathBar = false;
    console->ApplySwitches();
    Step(1);
    EXPECT_FALSE(goBar->activeSelf());
}

TEST_F(MonsterTest, SnapshotRestoresTheRecordSlowsAndFlight) {
    Monster* m = MakeMonster(path, {.armor = 10.0f});
    m->SetSplinePos(0.4f);
    Step(1);
    m->EvHitByBullet(3.0f, 2.0f, 0.5f);
    m->EvHitByBullet(1.0f, 4.0f, 0.25f);
    // The cloud slow is kept apart from the bullet slows, which is why the restored list holds 2
    // entries after three slows.
    m->EvStayInSlowCloud(1.5f, 0.75f);
    m->SetMonsterDestroyMoney(12.5f);
    Step(1);
    m->Save("ActiveMoster0");
    const Monster::PrivateData saved = m->Record();

    // The copy starts without a path, so the spline it has after loading can only come from the
    // saved data.
    Monster* copy = MakeMonster(nullptr);
    // The record is read separately and handed to Load, which restores the slows from further keys
    // under the same name. The local copy stays usable for the second Load below.
    const auto record = GubboPrefs::LoadObject<Monster::PrivateData>("ActiveMoster0");
    ASSERT_TRUE(record.has_value());
    copy->Load("ActiveMoster0", *record);
    EXPECT_EQ(copy->Spline(), path);
    EXPECT_FLOAT_EQ(copy->SplinePos(), saved.m_fSplinePos);
    // The two bullets took 3 and 1 from 10, which leaves 6.
    EXPECT_FLOAT_EQ(copy->DestArmor(), 6.0f);
    EXPECT_FLOAT_EQ(copy->MonsterDestroyMoney(), 12.5f);
    ASSERT_EQ(copy->SlowData().size(), 2u);
    EXPECT_FLOAT_EQ(copy->SlowData()[1].m_fSlow, 0.25f);
    EXPECT_FLOAT_EQ(copy->CloudSlow().m_fSlow, 0.75f);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKeySecure("ActiveMoster0SlowNum")) << "loads delete their keys";

    engine::LogCapture cap;
    // A stored count of 2^30 slows must be refused before it is used. The copy still holds two
    // slows from the first load, so the empty list also shows that old entries are dropped, with
    // one error naming the key.
    PlayerPrefsWrapper::SetIntSecure("ActiveMoster1SlowNum", 1 << 30);
    copy->Load("ActiveMoster1", *record);
    EXPECT_TRUE(copy->SlowData().empty());
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "ActiveMoster1SlowNum"), 1);
}
