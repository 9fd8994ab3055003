/*
 * Checks the double ray, which deals its whole damage while it is being made and afterwards is
 * only a picture. Its two lines start on opposite sides of the tower, meet where the target stood
 * and disappear after the weapon's active time.
 */
#include "engine/render/LineRenderer.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletRB.h"

namespace towers_test {
namespace {

class TowerBulletRBTest : public BulletsTest {};

TEST_F(TowerBulletRBTest, TheBlowLandsWhenMadeAndTheRaysStayWhereTheTargetStood) {
    TowerWeapon* weapon = Weapon(red);
    weapon->BulletActiveTime = 0.6f;
    // Set before firing, because the ray takes its end points when it is made. The x offset of 0.3
    // becomes -0.3 for the second line.
    weapon->ShootOffset = engine::Vector3(0.3f, 0.5f, 0.0f);
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 1), 5.0f);
    // A copy taken before the blow, so the line ends are compared with the place where the monster
    // stood when it was hit.
    const engine::Vector3 stood = m->Position();
    TowerBulletRB* ray = Fire<TowerBulletRB>("BulletTestRB", red, m);
    EXPECT_FLOAT_EQ(m->DestArmor(), 0.0f) << "the whole damage at once";
    EXPECT_EQ(red->TotalMonstersKilled(), 1);
    const engine::Vector3 tower = red->transform()->position();
    EXPECT_EQ(ray->_LineRendererRed->GetPosition(0), tower + engine::Vector3(0.3f, 0.5f, 0.0f));
    EXPECT_EQ(ray->_LineRendererBlue->GetPosition(0), tower + engine::Vector3(-0.3f, 0.5f, 0.0f)) << "mirrored across";
    EXPECT_EQ(ray->_LineRendererRed->GetPosition(1), stood);
    EXPECT_EQ(ray->_LineRendererBlue->GetPosition(1), stood);
    const int frames = UntilGone(ray, 120);
    EXPECT_NEAR(frames, Frames(0.6f), 2) << "three phases of a third of the active time";
    EXPECT_EQ(red->TotalMonstersKilled(), 1) << "it never hits again";
}

} // namespace
} // namespace towers_test
