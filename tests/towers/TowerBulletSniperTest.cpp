/*
 * Checks the sniper shot, whose tracer runs out first and whose blow falls afterwards on whichever
 * monster near the aim point is furthest along its path. The tracer is a mesh that shows a share
 * of its length through texture coordinates and vertex alpha, and it keeps running while the stage
 * is paused.
 */
#include "engine/render/MeshFilter.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/TowerBulletSniper.h"

namespace towers_test {
namespace {

class TowerBulletSniperTest : public BulletsTest {};

TEST_F(TowerBulletSniperTest, TheTracerRunsOutThenTheShotHitsWhateverStandsAtTheAimPoint) {
    Monster* aimed = MakeMonster(Monster::MONSTER_RED, engine::Vector3(2, 0, 0), 5.0f, 0.3f);
    TowerBulletSniper* shot = Fire<TowerBulletSniper>("BulletTestSniper", red, aimed);
    // The tracer's length is a share of the mesh, in proportion to the distance between muzzle and
    // aim point.
    const float len = engine::Vector3::Distance(shot->StartPos(), shot->DestPos()) / TowerBulletSniper::kLengthPerShare;
    EXPECT_FLOAT_EQ(shot->_SelectedLen, len);
    // A blue monster further along its path arrives at the aim point; the red one is still there.
    Monster* other = MakeMonster(Monster::MONSTER_BLUE, engine::Vector3(2.1f, 0, 0), 5.0f, 0.8f);
    level->SetStageState(Level::PAUSE); // the tracer runs on during a pause
    const int frames = UntilGone(shot, 600);
    // The tracer covers its own length plus 1 at 4 a second: a length of 0.6 would take 1.6 / 4 =
    // 0.4 s.
    EXPECT_NEAR(frames, Frames((1.0f + len) / 4.0f), 1);
    // Progress 0.8 beats 0.3, so the monster first aimed at goes unharmed although it never moved.
    EXPECT_FLOAT_EQ(Lost(other), 5.0f) << "the furthest along its path, of either colour";
    EXPECT_FLOAT_EQ(Lost(aimed), 0.0f);
    EXPECT_EQ(red->TotalMonstersKilled(), 0) << "a sniper kill earns nothing";
}

TEST_F(TowerBulletSniperTest, TheTracerShowsItsShareOfTheMesh) {
    Monster* aimed = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1, 0, 0), 5.0f);
    TowerBulletSniper* shot = Fire<TowerBulletSniper>("BulletTestSniper", red, aimed);
    Step();
    const auto& mesh = shot->GetComponent<engine::MeshFilter>()->mesh();
    const auto& uv = mesh->uv();
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_NEAR(uv[1].x - uv[0].x, TowerBulletSniper::kUStep, 1e-6f);
    EXPECT_FLOAT_EQ(uv[2].y, 1.0f) << "the upper row";
    EXPECT_FLOAT_EQ(mesh->colors()[0].a, 1.0f);
    // The second column sits at half the mesh. A tracer shorter than 0.5 does not reach it and
    // leaves it transparent; otherwise it is opaque.
    EXPECT_FLOAT_EQ(mesh->colors()[1].a, 1.0f / 2.0f > shot->_SelectedLen ? 0.0f : 1.0f);
}

} // namespace
} // namespace towers_test
