/*
 * Checks the laser's phases, the reach of its ray and its damage over time. The beam widens, holds
 * and then fades through four texture frames, while its late ticks stun what they touch and damage
 * monsters of the tower's own colour. Damage is counted in logic time, so fast-forward must not
 * change the total, and outside normal play the phases run on without hits. The number of monsters
 * touched is reported when the shot ends.
 */
#include "engine/render/LineRenderer.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletLaser.h"

namespace towers_test {
namespace {

// The red tower's laser: power 5 a step at 60 steps a second, active for 0.6 s (three phases of
// 0.2 s), a ray 5 long, a fade-out of 4 frames x 2 s.
class TowerBulletLaserTest : public BulletsTest {
protected:
    void SetUp() override {
        BulletsTest::SetUp();
        // Set before any laser is fired, so that each shot is made with these times.
        Weapon(red)->BulletActiveTime = 0.6f;
    }
};

TEST_F(TowerBulletLaserTest, ItsPhasesWidenHoldAndStepThroughFourFramesOfTwoSeconds) {
    Monster* near = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1000.0f);
    TowerBulletLaser* laser = Fire<TowerBulletLaser>("BulletTestLaser", red, near);
    ASSERT_NE(laser, nullptr);
    EXPECT_FLOAT_EQ(laser->CurrLaserWidth(), 0.0f);
    // 0.1 s of the 0.2 s fade-in gives 0.1 / 0.2 = 0.5 of the full width.
    Step(Frames(0.1f));
    EXPECT_NEAR(laser->CurrLaserWidth(), 0.5f, 1e-3f) << "half width halfway through the fade-in";
    EXPECT_NEAR(laser->_LineRenderer->startWidth, 0.5f, 1e-3f);
    // 0.3 s after firing, in the middle of the second phase, which runs from 0.2 s to 0.4 s.
    Step(Frames(0.2f));
    EXPECT_EQ(laser->LaserState(), TowerBulletLaser::ACTIVE);
    EXPECT_FLOAT_EQ(laser->CurrLaserWidth(), 1.0f);
    // 0.5 s after firing, which is 0.1 s into the fade-out. The checks in the loop therefore fall
    // 0.1 s after each change of frame, at 2.1, 4.1 and 6.1 s of the fade.
    Step(Frames(0.2f));
    EXPECT_EQ(laser->LaserState(), TowerBulletLaser::FADE_OUT);
    for (int frame = 1; frame < 4; ++frame) {
        Step(Frames(2.0f));
        EXPECT_EQ(laser->CurrentFrame(), frame);
        EXPECT_NEAR(laser->_LineRenderer->material()->mainTextureOffset().y, frame / 4.0f, 1e-6f);
    }
    EXPECT_FALSE(laser->IsRemoved());
    // 6.1 s of the 8 s fade are over, so about 1.9 s remain.
    ASSERT_GE(UntilGone(laser, Frames(2.1f)), Frames(1.9f));
    EXPECT_EQ(achievements->blueHits, std::vector<int>{1});
}

TEST_F(TowerBulletLaserTest, TheRayHasItsFullLengthAndHitsItsColourOnEveryLateTickWhileActive) {
    Monster* near = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1000.0f);
    // With a ray 5 long from the tower, 4.5 lies within reach and 5.6 outside it, while the aimed
    // monster at 1 does not shorten the ray.
    Monster* beyond = MakeMonster(Monster::MONSTER_RED, engine::Vector3(4.5f, 0, 0), 1000.0f);
    Monster* past = MakeMonster(Monster::MONSTER_RED, engine::Vector3(5.6f, 0, 0), 1000.0f);
    Monster* blue = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(3, 0, 0), 1000.0f);
    TowerBulletLaser* laser = Fire<TowerBulletLaser>("BulletTestLaser", red, near);
    EXPECT_NEAR(engine::Vector3::Distance(laser->StartPos(), laser->DestPos()), 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(laser->DestPos().y, laser->StartPos().y) << "level at the shoot height";
    Step();
    EXPECT_EQ(blue->MonsterState(), Monster::HIT_BY_TESLA) << "the first touch stuns any colour";
    EXPECT_EQ(near->MonsterState(), Monster::HIT_BY_TESLA);
    Step(Frames(1.0f));
    // Made between frames, its first tick is a logic tick: 0.6 s of active time gives 35 late ticks
    // (one either way as the float count falls) of 5 each.
    EXPECT_NEAR(Lost(near), 35.0f * 5.0f, 5.0f * 1.01f);
    EXPECT_FLOAT_EQ(Lost(beyond), Lost(near)) << "the ray reaches past its target";
    EXPECT_FLOAT_EQ(Lost(past), 0.0f) << "but not past its length";
    EXPECT_FLOAT_EQ(Lost(blue), 0.0f) << "the other colour is never damaged";
    // Together with the steps above this passes the end of the 8 s fade, when the report is made.
    // The three are near, beyond and blue; past was never touched.
    Step(Frames(8.0f));
    EXPECT_EQ(achievements->blueHits, std::vector<int>{3}) << "every monster touched, of either colour";
}

TEST_F(TowerBulletLaserTest, TheDamagePerSecondDoesNotDependOnTheSubSteps) {
    float lost[2] = {};
    for (int run = 0; run < 2; ++run) {
        // At factor 3 the one second of frames below is 3 s of logic time. Both runs outlast the
        // 0.6 s of active time, so their totals can be compared.
        LogicManager::SetSpeedUp(run == 0 ? 1 : 3);
        Step();
        // Placed 2 units further along z in the second run, away from the first run's monster.
        Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 2.0f * run), 1000.0f);
        Fire<TowerBulletLaser>("BulletTestLaser", red, m);
        Step(Frames(1.0f));
        lost[run] = Lost(m);
    }
    EXPECT_NEAR(lost[1], lost[0], 5.0f * 1.01f) << "within one 60th-of-a-second step";
}

TEST_F(TowerBulletLaserTest, NothingIsHitOutsideNormalPlay) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 1000.0f);
    TowerBulletLaser* laser = Fire<TowerBulletLaser>("BulletTestLaser", red, m);
    // Set before the first frame, so no late tick in normal play can reach the monster.
    level->SetStageState(Level::END_GAME);
    Step(Frames(0.3f));
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
    EXPECT_EQ(laser->LaserState(), TowerBulletLaser::ACTIVE) << "its phases go on after the stage has ended";
}

} // namespace
} // namespace towers_test
