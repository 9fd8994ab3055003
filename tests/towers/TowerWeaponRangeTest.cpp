/*
 * Checks when a red tower fires, where its range is centred, how its reload keeps time and how its
 * range disc changes size. Each test builds a stage, waits until the tower on place 0 is active,
 * adds standing monsters and steps whole frames. Shots are read from the tower's waiting-bullet
 * queue, so a test sees the moment a shot is queued and not the hit. Frame counts assume the
 * fixture's 60 steps a second.
 */
#include "tests/towers/TowersFixture.h"

using namespace towers_test;
using engine::Vector3;

namespace {

class TowerWeaponRangeTest : public TowersTest {
protected:
    // The places stand 8 apart, far more than a reach of 2.5, so a monster at one is out of range
    // of a tower at the other.
    void SetUp() override { BuildStage({.places = {{0, 0, 0}, {8, 0, 0}}}); }

    // A red tower on place 0, built; its level-0 disc has diameter 4 (radius 2).
    Tower* BuiltRed() {
        Tower* t = Place("TowerTestRed", Place(0));
        // FramesUntil gives -1 on a timeout, so any result from 0 up means the tower became
        // active. The limit of 600 frames is 10 s, against a construction of 2 s.
        EXPECT_GE(FramesUntil([t] { return t->IsActive(); }, 600), 0);
        return t;
    }

    // The frames (from now) at which the tower queued a shot, over `frames` frames.
    std::vector<int> ShotFrames(Tower* t, int frames) {
        // A shot shows as growth of the queue between two steps. The count is taken again after
        // every step, also when bullets have left, so a fall from 2 to 1 is no shot but a later
        // rise from 1 to 2 is.
        std::vector<int> at;
        size_t seen = t->WaitingBullets().size();
        for (int i = 1; i <= frames; ++i) {
            Step();
            const size_t n = t->WaitingBullets().size();
            if (n > seen) at.push_back(i);
            seen = n;
        }
        return at;
    }
};

} // namespace

TEST_F(TowerWeaponRangeTest, RangeIsStrictlyInsideRadiusPlusMonsterRadiusOnTheGround) {
    Tower* t = BuiltRed();
    ASSERT_FLOAT_EQ(t->Range(), 2.0f) << "the radius is half the weapon's diameter of 4";
    // Monster radius 0.5: the reach is 2.5 on the ground plane.
    Monster* edge = MakeMonster(Monster::MONSTER_RED, Vector3(2.5f, 0, 0), 1000.0f, 0.5f, 0.5f);
    // Three seconds is three reload periods, so an empty result means the target was refused and
    // not that the weapon was still loading.
    EXPECT_TRUE(ShotFrames(t, Frames(3.0f)).empty()) << "a monster touching the edge is out of range";
    monsters->RemoveMonster(edge);
    Monster* inside = MakeMonster(Monster::MONSTER_RED, Vector3(0, 0, -2.49f), 1000.0f, 0.5f, 0.5f);
    // Two frames are enough because the weapon had no target during the wait before and is already
    // loaded.
    EXPECT_FALSE(ShotFrames(t, 2).empty()) << "just inside: the tower fires";
    monsters->RemoveMonster(inside);
    MakeMonster(Monster::MONSTER_RED, Vector3(1.0f, 40.0f, 1.0f), 1000.0f, 0.5f, 0.5f);
    // On the ground the monster is about 1.41 away, within 2.5, though it hangs 40 up. The tower
    // has just fired, so the wait must be longer than the reload of 1 s.
    EXPECT_FALSE(ShotFrames(t, Frames(1.5f)).empty()) << "height plays no part";
}

// The range is centred where the disc is now: after the tower, or an object it hangs under, moved.
TEST_F(TowerWeaponRangeTest, TheRangeCentreFollowsTheTowerAndItsParentsWhenTheyMove) {
    Tower* t = BuiltRed();
    TowerRange* disc = t->COTowerRange();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->Position(), disc->transform()->position());
    MakeMonster(Monster::MONSTER_RED, Vector3(8, 0, 0), 1000.0f, 0.5f, 0.5f);
    EXPECT_TRUE(ShotFrames(t, Frames(1.5f)).empty()) << "the monster stands by the other place";

    t->transform()->SetPosition(Vector3(8, 0, 0));
    EXPECT_EQ(disc->Position(), disc->transform()->position());
    EXPECT_FALSE(ShotFrames(t, Frames(1.5f)).empty()) << "moved next to it: the tower fires";

    engine::Transform* holder = engine::World::Current().CreateGameObject("Holder")->transform();
    // The tower keeps its world position under the new parent, so the later move of the holder by
    // -8 takes the disc from x = 8 back to 0, again 8 from the monster.
    t->transform()->SetParent(holder, true);
    const float before = disc->Position().x;
    holder->SetPosition(Vector3(-8, 0, 0));
    EXPECT_EQ(disc->Position(), disc->transform()->position());
    EXPECT_FLOAT_EQ(disc->Position().x, before - 8.0f) << "the parent's move carries the disc";
    EXPECT_TRUE(ShotFrames(t, Frames(1.5f)).empty()) << "carried away from the monster";
}

TEST_F(TowerWeaponRangeTest, ReloadRunsOnLogicTimeFasterUnderFastForwardAndStopsInPause) {
    Tower* t = BuiltRed(); // WeaponFiringSpeed 1
    // The large armour keeps the target alive through all the shots, so no gap comes from a lost
    // target.
    MakeMonster(Monster::MONSTER_RED, Vector3(1, 0, 0), 1.0e6f);
    std::vector<int> at = ShotFrames(t, Frames(3.2f));
    // Three shots give at least two gaps to compare; with fewer the loop below could pass without
    // checking anything.
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], Frames(1.0f), 1) << "one shot a second";

    LogicManager::SetSpeedUp(2);
    Step(2);
    at = ShotFrames(t, Frames(2.0f));
    ASSERT_GE(at.size(), 3u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], Frames(0.5f), 1) << "twice as often";
    LogicManager::SetSpeedUp(1);
    Step(2);

    const float timer = t->COCurrentWeapon()->TimeToShoot();
    level->SetStageState(Level::PAUSE);
    EXPECT_TRUE(ShotFrames(t, Frames(3.0f)).empty()) << "no shot in pause";
    // The comparison is exact on purpose: even one small tick of the timer during the pause would
    // fail it.
    EXPECT_EQ(t->COCurrentWeapon()->TimeToShoot(), timer) << "the reload stands still";
    level->SetStageState(Level::TUTORIAL);
    EXPECT_TRUE(ShotFrames(t, Frames(2.0f)).empty()) << "nor while a tutorial page shows";
}

TEST_F(TowerWeaponRangeTest, SlowBecomesAFractionWhenTheWeaponStarts) {
    Tower* t = BuiltRed();
    // The template holds 30 and the started weapon 0.3; a second conversion would leave 0.003. The
    // slow time is in seconds and stays as it is.
    EXPECT_FLOAT_EQ(t->COCurrentWeapon()->Slow, 0.3f) << "the template's 30 percent";
    EXPECT_FLOAT_EQ(t->COCurrentWeapon()->SlowTime, 2.0f);
}

TEST_F(TowerWeaponRangeTest, ANewDiameterRestartsTheChangeFromWhereItIsTheSameValueDoesNot) {
    Tower* t = BuiltRed();
    TowerRange* disc = t->COTowerRange();
    ASSERT_FLOAT_EQ(disc->Srednica(), 4.0f);
    // The change takes 0.5 s of engine frame time.
    disc->SetSrednica(6.0f);
    Step(Frames(0.25f));
    EXPECT_NEAR(disc->Srednica(), 5.0f, 0.05f) << "half way";
    EXPECT_NEAR(t->Range(), disc->Srednica() * 0.5f, kEps) << "the range tests follow the animation";
    disc->SetSrednica(6.0f);
    // From 5 the running change needs 15 more frames, with one spare for rounding. Had the
    // repeated target restarted it, the diameter would be only about 5.5 here.
    Step(Frames(0.25f) + 1);
    EXPECT_FLOAT_EQ(disc->Srednica(), 6.0f) << "the same target did not restart the change";
    EXPECT_FALSE(disc->IsResizing());

    disc->SetSrednica(8.0f);
    Step(Frames(0.25f));
    const float mid = disc->Srednica();
    EXPECT_NEAR(mid, 7.0f, 0.05f);
    disc->SetSrednica(4.0f);
    Step(Frames(0.25f));
    // From about 7 towards 4, half the time gives about 5.5. A restart from the old target 8 would
    // give 6, and one from the old start 6 would give 5, both outside the tolerance.
    EXPECT_NEAR(disc->Srednica(), (mid + 4.0f) * 0.5f, 0.05f) << "a new target restarts from the current diameter";
    Step(Frames(0.25f) + 1);
    EXPECT_FLOAT_EQ(disc->Srednica(), 4.0f);

    // Paused: the change stands still.
    disc->SetSrednica(6.0f);
    level->SetStageState(Level::PAUSE);
    // One second is twice the length of the change, so a change that ran on in pause would have
    // reached 6.
    Step(Frames(1.0f));
    EXPECT_FLOAT_EQ(disc->Srednica(), 4.0f);
}
