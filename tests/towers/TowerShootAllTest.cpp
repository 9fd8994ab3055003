/*
 * Checks how a tesla tower spends a volley: its bolts wait in a queue, fire after their delays,
 * and each strikes the monster furthest along the path that the volley has not hit yet. The tests
 * watch the damage frame by frame, or inspect the live bolts and the lists of waiting and spare
 * records. The last two check the points of the arc and where a bolt is made.
 */
#include <algorithm>
#include <map>

#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletTesla.h"
#include "towers/TowerShootAll.h"

namespace towers_test {
namespace {

// A tesla tower (3 bolts a volley, 0.1 s apart, reload 2 s, power 5) on a third place at (0, 0, -6),
// with range radius 2.
class TowerShootAllTest : public BulletsTest {
protected:
    void SetUp() override {
        BuildStage(StageSetup{{engine::Vector3(0, 0, -6)}});
        achievements = world.CreateGameObject("Achievements")->AddComponent<RecordingAchievements>();
        // The cast gives null if the template makes another kind of tower, and the check below
        // then stops the test before the pointer is used.
        tesla = dynamic_cast<TowerShootAll*>(Place("TowerTestTesla", Place(0)));
        ASSERT_TRUE(tesla && tesla->IsActive());
    }
    // Bolts are found as children of the tower; those already removed are left out.
    std::vector<TowerBulletTesla*> Bolts() const {
        std::vector<TowerBulletTesla*> out;
        for (TowerBulletTesla* b : tesla->gameObject()->GetComponentsInChildren<TowerBulletTesla>())
            if (!b->IsRemoved()) out.push_back(b);
        return out;
    }
    // The health of 1000 keeps targets alive through every volley, so lost health can be read at
    // any time. A larger splinePos is further along the path.
    Monster* At(float x, float splinePos) {
        return MakeMonster(Monster::MONSTER_RED, engine::Vector3(x, 0, -6), 1000.0f, splinePos);
    }
    TowerShootAll* tesla = nullptr;
};

TEST_F(TowerShootAllTest, BoltsComeAtTheDelayStepsAndEachTakesTheFurthestMonsterNotYetHit) {
    // Created out of path order, so neither creation order nor position in the scene gives the
    // expected sequence.
    Monster* last = At(-1.0f, 0.1f);
    Monster* first = At(1.0f, 0.9f);
    Monster* middle = At(0.5f, 0.5f);
    std::vector<int> madeAtFrame;
    std::vector<Monster*> hitOrder;
    // Ends after three hits or one second, before the 2 s reload can bring another volley.
    for (int frame = 0; frame < Frames(1.0f) && hitOrder.size() < 3; ++frame) {
        // A hit is recognised by a loss greater than before the step; this array and the one below
        // must list the monsters in the same order.
        const float before[] = {Lost(first), Lost(middle), Lost(last)};
        Step();
        Monster* ms[] = {first, middle, last};
        for (int i = 0; i < 3; ++i)
            if (Lost(ms[i]) > before[i]) {
                hitOrder.push_back(ms[i]);
                madeAtFrame.push_back(frame);
            }
    }
    ASSERT_EQ(hitOrder.size(), 3u);
    EXPECT_EQ(hitOrder, (std::vector<Monster*>{first, middle, last}));
    // 0.1 s apart, within a step of the float count of the delays.
    EXPECT_NEAR(madeAtFrame[1] - madeAtFrame[0], Frames(0.1f), 1);
    EXPECT_NEAR(madeAtFrame[2] - madeAtFrame[0], Frames(0.2f), 1);
    EXPECT_FLOAT_EQ(Lost(first), 5.0f) << "one bolt each";
}

TEST_F(TowerShootAllTest, WithoutDelayTheLastQueuedBoltFiresFirstAndTakesTheFurthest) {
    tesla->_LaserDelay = 0.0f;
    Monster* ms[] = {At(1.0f, 0.9f), At(0.5f, 0.5f), At(-1.0f, 0.1f)};
    ASSERT_GE(FramesUntil([&] { return Bolts().size() == 3; }, Frames(1.0f)), 0) << "all on one tick";
    // Bolt k starts at x (-1)^k k 0.05 from the tower: k = 3 at -0.15, 2 at +0.10, 1 at -0.05.
    std::map<int, engine::Vector3> byOffset;
    // Start offsets are rounded to whole hundredths, -15, 10 and -5, because floats make
    // unreliable map keys.
    for (TowerBulletTesla* b : Bolts()) byOffset[static_cast<int>(std::lround(b->StartPos().x * 100))] = b->DestPos();
    EXPECT_EQ(byOffset[-15], ms[0]->Position());
    EXPECT_EQ(byOffset[10], ms[1]->Position());
    EXPECT_EQ(byOffset[-5], ms[2]->Position());
}

TEST_F(TowerShootAllTest, SpareBoltsOfAVolleyDoNothingAndRecordsAreRecycled) {
    Monster* only = At(1.0f, 0.5f);
    // Covers the delays of 0.1 and 0.2 s but stays short of the reload.
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(Lost(only), 5.0f) << "the first bolt hits, the other two find nothing";
    EXPECT_EQ(tesla->NumHitThisVolley(), 1);
    EXPECT_TRUE(tesla->WaitingBolts().empty());
    // A bolt without a target still hands its record back, so all three are spare.
    EXPECT_EQ(tesla->SpareBolts().size(), 3u);
    // 2.5 s in total takes in the second volley but not a third. The count of spare records stays
    // at 3 instead of growing to 6.
    Step(Frames(2.0f));
    EXPECT_FLOAT_EQ(Lost(only), 10.0f) << "the next volley's list starts empty";
    EXPECT_EQ(tesla->SpareBolts().size(), 3u) << "the records are reused";
}

TEST_F(TowerShootAllTest, AtLevelZeroEveryArcPointIsTheAnchorAndBoltsAreMadeThere) {
    const engine::Vector3 anchor = tesla->transform()->position() + engine::Vector3(0, 0, 0.8924261f);
    for (const engine::Vector3& p : tesla->TeslaFxPos(0))
        EXPECT_NEAR(engine::Vector3::Distance(p, anchor), 0.0f, 1e-5f);
    At(1.0f, 0.5f);
    ASSERT_GE(FramesUntil([&] { return !Bolts().empty(); }, Frames(1.0f)), 0);
    EXPECT_NEAR(engine::Vector3::Distance(Bolts().front()->transform()->position(), anchor), 0.0f, 1e-5f);
}

TEST_F(TowerShootAllTest, ArcPointsRunFromTheFirstAnchorTowardsTheLastWithABulge) {
    std::array<engine::Vector3, TowerShootAll::m_nNumTeslaPos> arc{};
    const std::vector<engine::Vector3> anchors = {engine::Vector3(-1, 0, 1), engine::Vector3(1, 0, 1)};
    TowerShootAll::InitTeslaFxPos(arc, anchors);
    for (int j = 0; j < TowerShootAll::m_nNumTeslaPos; ++j) {
        // The anchors are 2 apart in x and each point advances 0.2, so the far one would be met at
        // j = 10. The bulge is a half sine over those ten steps: none at j = 0, and 0.2 at j = 5,
        // which gives (0, 0, 1.2).
        const engine::Vector3 expected(-1.0f + 0.2f * j, 0.0f, 1.0f + 0.2f * std::sin(j * 0.31415927f));
        EXPECT_NEAR(engine::Vector3::Distance(arc[static_cast<size_t>(j)], expected), 0.0f, 1e-5f) << j;
    }
}

} // namespace
} // namespace towers_test
