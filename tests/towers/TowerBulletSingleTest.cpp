/*
 * Checks the shot that waits one sub-step and strikes in its next logic tick. The hook ticks ahead
 * of the shot and notes the damage at the start of each sub-step, which shows exactly when the
 * blow falls.
 */
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletSingle.h"

namespace towers_test {
namespace {

class TowerBulletSingleTest : public BulletsTest {};

TEST_F(TowerBulletSingleTest, ItStrikesOneSubStepAfterItWasMade) {
    LogicManager::SetSpeedUp(2);
    Step();
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    std::vector<float> lostAtUpdate;
    engine::Handle<TowerBulletBase> h;
    bool made = false;
    hook->onUpdate = [&](int) {
        // Noted before the shot's own tick. Entry 0 is from before the shot exists and entry 1
        // from just before it strikes, so both are zero.
        lostAtUpdate.push_back(Lost(m));
        if (made) return;
        made = true;
        h = Fire<TowerBulletSingle>("BulletTestSingle", red, m);
    };
    Step();
    hook->onUpdate = nullptr;
    ASSERT_EQ(lostAtUpdate.size(), 2u);
    EXPECT_FLOAT_EQ(lostAtUpdate[1], 0.0f) << "nothing in the sub-step it was made in";
    EXPECT_FLOAT_EQ(Lost(m), 5.0f) << "struck in the second sub-step's logic tick";
    EXPECT_TRUE(Gone(h));
    EXPECT_EQ(red->TotalMonstersKilled(), 0);
}

TEST_F(TowerBulletSingleTest, AGoneTargetEndsTheShotWithoutABlow) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    const engine::Handle<TowerBulletBase> shot(Fire<TowerBulletSingle>("BulletTestSingle", red, m));
    // The reset makes the held target stale, although the object itself is still there.
    m->ResetData(*m, nullptr);
    Step();
    EXPECT_TRUE(Gone(shot));
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
}

} // namespace
} // namespace towers_test
