#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletInstantHit.h"

namespace towers_test {
namespace {

class TowerBulletInstantHitTest : public BulletsTest {};

TEST_F(TowerBulletInstantHitTest, ItStrikesInTheLateTickOfTheSubStepItWasMadeIn) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    float lostAtLate = -1.0f;
    TowerBulletInstantHit* shot = nullptr;
    hook->onUpdate = [&](int) {
        if (!shot) shot = Fire<TowerBulletInstantHit>("BulletTestInstant", red, m);
    };
    hook->onLate = [&](int) { lostAtLate = Lost(m); }; // the hook's late tick comes before the shot's
    Step();
    hook->onUpdate = nullptr;
    hook->onLate = nullptr;
    EXPECT_FLOAT_EQ(lostAtLate, 0.0f);
    EXPECT_FLOAT_EQ(Lost(m), 5.0f) << "struck in that same late tick";
    EXPECT_TRUE(shot->IsRemoved());
}

TEST_F(TowerBulletInstantHitTest, DuringAPauseItWaitsAndAGoneTargetTakesNothing) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 20.0f);
    level->SetStageState(Level::PAUSE);
    TowerBulletInstantHit* waiting = Fire<TowerBulletInstantHit>("BulletTestInstant", red, m);
    Step(10);
    EXPECT_FALSE(waiting->IsRemoved());
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
    level->SetStageState(Level::MODE_NORMAL);
    Step();
    EXPECT_FLOAT_EQ(Lost(m), 5.0f);

    // The pool hands the object out again as another monster: that is not the held target.
    TowerBulletInstantHit* stale = Fire<TowerBulletInstantHit>("BulletTestInstant", red, m);
    m->ResetData(*m, nullptr);
    const float health = m->DestArmor();
    Step();
    EXPECT_TRUE(stale->IsRemoved());
    EXPECT_FLOAT_EQ(m->DestArmor(), health);
}

} // namespace
} // namespace towers_test
