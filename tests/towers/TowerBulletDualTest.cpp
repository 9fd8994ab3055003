/*
 * Follows the two-spark shot from its rise, through the hover, to the strike on its target. If the
 * held monster is gone by then, the shot looks for another one that the tower may hit and vanishes
 * when there is none. The tests make a target disappear by resetting it for reuse and taking it
 * off the monster list.
 */
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletDual.h"

namespace towers_test {
namespace {

class TowerBulletDualTest : public BulletsTest {};

TEST_F(TowerBulletDualTest, TheSparksRiseHoverAndStrikeAfterSevenTenths) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    TowerBulletDual* shot = Fire<TowerBulletDual>("BulletTestDual", red, m);
    Step(Frames(0.2f));
    EXPECT_EQ(shot->ShootState(), TowerBulletDual::GOING_UP);
    EXPECT_NEAR(shot->RedPos().z, 0.3f, 1e-3f) << "halfway up the 0.6 rise";
    EXPECT_NEAR(shot->RedPos().x - shot->BluePos().x, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(shot->RedPos().y, TowerBulletDual::kSparkHeight);
    const int frames = UntilGone(shot, 120);
    // UntilGone counts from now on, so the 0.2 s already stepped are added to compare with 0.7 s
    // from firing.
    EXPECT_NEAR(Frames(0.2f) + frames, Frames(0.7f), 1);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f);
}

TEST_F(TowerBulletDualTest, AGoneTargetIsReplacedByAMonsterTheTowerMayHit) {
    Monster* gone = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    // Progress 0.9 against 0.4: choosing by progress alone would take the blue monster, so the
    // colour has to be checked first.
    Monster* blue = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(1, 0, 1), 20.0f, 0.9f);
    Monster* red2 = MakeMonster(Monster::MONSTER_RED, engine::Vector3(-1, 0, 0), 20.0f, 0.4f);
    TowerBulletDual* shot = Fire<TowerBulletDual>("BulletTestDual", red, gone);
    gone->ResetData(*gone, nullptr); // reused by the pool: not the held target any more
    // Also taken off the list, or the reset monster could be picked as its own replacement.
    monsters->RemoveMonster(gone);
    ASSERT_GE(UntilGone(shot, 120), 0);
    EXPECT_FLOAT_EQ(Lost(blue), 0.0f) << "furthest along, but of the other colour";
    EXPECT_FLOAT_EQ(Lost(red2), 5.0f);
}

TEST_F(TowerBulletDualTest, WithNobodyInRangeItVanishesOnTheNextTickWithoutABlow) {
    Monster* gone = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    TowerBulletDual* shot = Fire<TowerBulletDual>("BulletTestDual", red, gone);
    // The shot pointer must not be read once the shot is gone, so the last checks go through the
    // handle.
    const engine::Handle<TowerBulletBase> h(shot);
    gone->ResetData(*gone, nullptr);
    monsters->RemoveMonster(gone);
    ASSERT_GE(FramesUntil([shot] { return shot->ShootState() == TowerBulletDual::GOING_TO_MONSTER; }, 120), 0);
    EXPECT_FALSE(Gone(h));
    Step();
    EXPECT_TRUE(Gone(h));
}

} // namespace
} // namespace towers_test
