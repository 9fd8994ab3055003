/*
 * Checks the shot that strikes in its first late tick and is then removed. Hooks that tick ahead
 * of the shot fire it and read the damage just before the blow, while the second test holds a shot
 * back with a pause and gives another one a stale target.
 */
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletInstantHit.h"

namespace towers_test {
namespace {

class TowerBulletInstantHitTest : public BulletsTest {};

TEST_F(TowerBulletInstantHitTest, ItStrikesInTheLateTickOfTheSubStepItWasMadeIn) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    // Starts below any real loss, so the check for zero fails if the late hook never ran.
    float lostAtLate = -1.0f;
    engine::Handle<TowerBulletBase> h;
    bool made = false;
    hook->onUpdate = [&](int) {
        if (made) return;
        made = true;
        h = Fire<TowerBulletInstantHit>("BulletTestInstant", red, m);
    };
    hook->onLate = [&](int) { lostAtLate = Lost(m); }; // the hook's late tick comes before the shot's
    Step();
    hook->onUpdate = nullptr;
    hook->onLate = nullptr;
    EXPECT_FLOAT_EQ(lostAtLate, 0.0f);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f) << "struck in that same late tick";
    EXPECT_TRUE(Gone(h)) << "and removed";
}

TEST_F(TowerBulletInstantHitTest, DuringAPauseItWaitsAndAGoneTargetTakesNothing) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    // Paused before firing, so the shot gets no normal tick before the wait begins.
    level->SetStageState(Level::PAUSE);
    const engine::Handle<TowerBulletBase> waiting(Fire<TowerBulletInstantHit>("BulletTestInstant", red, m));
    Step(10);
    EXPECT_FALSE(Gone(waiting));
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
    level->SetStageState(Level::MODE_NORMAL);
    Step();
    EXPECT_FLOAT_EQ(Lost(m), 5.0f);

    // The pool hands the object out again as another monster: that is not the held target.
    const engine::Handle<TowerBulletBase> stale(Fire<TowerBulletInstantHit>("BulletTestInstant", red, m));
    m->ResetData(*m, nullptr);
    // Read after the reset: the comparison is with the health of the reused monster, not of the
    // one aimed at.
    const float health = m->DestArmor();
    Step();
    EXPECT_TRUE(Gone(stale));
    EXPECT_FLOAT_EQ(m->DestArmor(), health);
}

} // namespace
} // namespace towers_test
