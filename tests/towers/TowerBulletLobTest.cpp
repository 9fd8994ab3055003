/*
 * Checks the mortar shot from firing to the end of its explosion. The shot travels over the stage
 * in a fixed time whatever the distance, while a separate mesh object is lifted along an arc above
 * it. Landing starts an explosion that spreads the weapon's power over the active time and hurts
 * monsters of the tower's colour near the landing point. Expected heights come from the same
 * helper that places things on the stage.
 */
#include "foundation/HelperClass.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletLob.h"

namespace towers_test {
namespace {

// Mortar shots of the red tower: BulletSpeed is the flight time.
class TowerBulletLobTest : public BulletsTest {
protected:
    void SetUp() override {
        BulletsTest::SetUp();
        // Supplies CalcPosY, with which the tests work out the stage height at a point.
        helper = world.CreateGameObject("Helper")->AddComponent<HelperClass>();
        weapon = Weapon(red);
        weapon->BulletSpeed = 0.5f;
        weapon->BulletActiveTime = 0.5f;
    }
    int UntilLanded(TowerBulletLob* shot) {
        const engine::Handle<TowerBulletLob> h(shot);
        // A shot that ends in the same frame it lands may no longer exist, so a missing or removed
        // shot counts as landed. The null check has to come first, since the other two read
        // through the handle.
        return FramesUntil([h] { return !h.Get() || h->ReachedEnd() || h->IsRemoved(); }, 600);
    }
    HelperClass* helper = nullptr;
    TowerWeapon* weapon = nullptr;
};

TEST_F(TowerBulletLobTest, TheFlightTakesTheWeaponsTimeWhateverTheDistanceAndLandsOnTheStage) {
    // Distances of 1 and 4 must both take 0.5 s of frames, so the speed has to follow from the
    // distance.
    for (const engine::Vector3 target : {engine::Vector3(1, 0, 0), engine::Vector3(0, 0, -4)}) {
        TowerBulletLob* shot = FireAt<TowerBulletLob>("BulletTestLob", red, target);
        EXPECT_EQ(UntilLanded(shot), Frames(0.5f)) << "target " << target.x << ", " << target.z;
        engine::Vector3 expected = target;
        // Only the height is worked out here; x and z stay those of the target.
        helper->CalcPosY(expected);
        EXPECT_NEAR(engine::Vector3::Distance(shot->transform()->position(), expected), 0.0f, 1e-4f);
        // The arc has to be back to zero at landing, with the mesh exactly on the shot. Without a
        // mesh the shot's own position is compared.
        EXPECT_NEAR(engine::Vector3::Distance(shot->GOMovingObj() ? shot->GOMovingObj()->transform()->position()
                                                                  : shot->transform()->position(),
                                              expected),
                    0.0f, 1e-4f);
    }
}

TEST_F(TowerBulletLobTest, TheMeshRidesAHalfSineArcThatPeaksHalfway) {
    TowerBulletLob* shot = FireAt<TowerBulletLob>("BulletTestLob", red, engine::Vector3(4, 0, 0));
    engine::GameObject* mesh = shot->GOMovingObj();
    ASSERT_NE(mesh, nullptr);
    // Half of the 0.5 s flight, where the sine is at its top of 1 and the lift equals kMaxZ.
    Step(Frames(0.25f) + 1); // the lift uses the distance left before the move
    const engine::Vector3 ground = shot->transform()->position();
    const engine::Vector3 lifted = mesh->transform()->position();
    EXPECT_NEAR(lifted.z - ground.z, TowerBulletLob::kMaxZ, 0.01f) << "the top of the arc, along the depth";
    // The height is taken under the lifted point, because the lift moves the mesh along z and the
    // stage height may differ there.
    engine::Vector3 stageHeight = lifted;
    helper->CalcPosY(stageHeight);
    EXPECT_FLOAT_EQ(lifted.y, stageHeight.y);
}

TEST_F(TowerBulletLobTest, OnlyTheExplosionHurtsAndItStartsInTheLandingSubStep) {
    // Stands on the straight line to the target at x = 2, so the shot passes right over it.
    Monster* under = MakeMonster(Monster::MONSTER_RED, engine::Vector3(0.6f, 0, 0), 100.0f);
    Monster* at = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 100.0f);
    Monster* other = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(2.3f, 0, 0), 100.0f);
    TowerBulletLob* shot = FireAt<TowerBulletLob>("BulletTestLob", red, at->Position());
    ASSERT_EQ(UntilLanded(shot), Frames(0.5f));
    EXPECT_FLOAT_EQ(Lost(under), 0.0f) << "monsters under the flight path are never hit";
    EXPECT_GT(Lost(at), 0.0f) << "the explosion hurt in the late tick of the landing";
    // One late tick deals power x frame time / active time: 5 x (1/60) / 0.5, about 0.17.
    EXPECT_LT(Lost(at), 5.0f * kFrame / 0.5f + 1e-4f);
    EXPECT_EQ(sound->Count(at->SfxHit), 1) << "the first explosion hit plays the hit sound";
    ASSERT_GE(UntilGone(shot, 120), 0);
    // Over the whole 0.5 s the ticks add up to the power of 5, give or take two of them.
    EXPECT_NEAR(Lost(at), 5.0f, 5.0f * kFrame * 2.0f / 0.5f);
    EXPECT_FLOAT_EQ(Lost(other), 0.0f);
    // The monster aimed at and the blue one 0.3 away are counted; the one under the flight path is
    // not.
    EXPECT_EQ(achievements->redHits, std::vector<int>{2}) << "once, counting the other colour";
}

TEST_F(TowerBulletLobTest, WithoutActiveTimeItLandsAndEndsWithoutDamage) {
    // There is no time over which to spread the damage, so the explosion is skipped and no hits
    // are reported either.
    weapon->BulletActiveTime = 0.0f;
    Monster* at = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 100.0f);
    TowerBulletLob* shot = FireAt<TowerBulletLob>("BulletTestLob", red, at->Position());
    // Taken before the flight, because the shot is already gone when the landing is noticed.
    const engine::Handle<TowerBulletBase> h(shot);
    ASSERT_GE(UntilLanded(shot), 0);
    EXPECT_TRUE(Gone(h));
    Step(5);
    EXPECT_FLOAT_EQ(Lost(at), 0.0f);
    EXPECT_TRUE(achievements->redHits.empty());
}

} // namespace
} // namespace towers_test
