/*
 * Checks the lightning bolt, which strikes when it is made and then fades as a stretched sprite.
 * The bolt's length chooses a band of sprites, its direction gives the angle, and a shared sprite
 * manager draws one quad for it in each frame. The fixture adds that manager to the world and
 * fills it with texture cells before switching it on. A template without bands must log an error
 * and remove the bolt without a blow.
 */
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "tests/towers/BulletsFixture.h"
#include "towers/BulletsSpriteManager.h"
#include "towers/TowerBulletTesla.h"

namespace towers_test {
namespace {

// Test bolts: 3 bands over a range of 3 (a band a unit), cells 1, 3, 5 with two frames each, a life
// of 1 s.
class TowerBulletTeslaTest : public BulletsTest {
protected:
    void SetUp() override {
        BulletsTest::SetUp();
        engine::GameObject* go = world.CreateGameObject("BulletsSpriteManager");
        // Kept inactive until the renderer is added and the cells are filled in, so activation
        // finds them complete.
        go->SetActive(false);
        go->AddComponent<engine::MeshRenderer>();
        batch = go->AddComponent<BulletsSpriteManager>();
        batch->SpritesNumber = 20;
        batch->Zaczepienie = BulletsSpriteManager::eZaczepienie::Center;
        // Eight equal cells in a row. The bands start at cells 1, 3 and 5 with two frames each, so
        // the highest one used is 6.
        for (int i = 0; i < 8; ++i) {
            SpriteManager::Sprite cell;
            cell.UvStart = engine::Vector2(i / 8.0f, 0.0f);
            cell.UvSize = engine::Vector2(1.0f / 8.0f, 1.0f);
            batch->sprajty.push_back(cell);
        }
        go->SetActive(true);
    }
    BulletsSpriteManager* batch = nullptr;
};

TEST_F(TowerBulletTeslaTest, TheBandIsTheLengthOverTheBandWidthRoundedHalfToEven) {
    struct Row {
        float length;
        int band;
    };
    // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2. A length of 10 is held at the
    // last band, 2.
    const Row rows[] = {{0.4f, 0}, {0.5f, 0}, {1.5f, 2}, {1.2f, 1}, {2.5f, 2}, {10.0f, 2}};
    // Targets are set off from the muzzle and not from the tower, so the bolt has exactly the
    // length in the row.
    const engine::Vector3 start = Start(red);
    for (const Row& row : rows) {
        TowerBulletTesla* bolt =
            FireAt<TowerBulletTesla>("BulletTestTesla", red, start + engine::Vector3(row.length, 0, 0));
        EXPECT_EQ(bolt->RangeIndex(), row.band) << "length " << row.length;
        EXPECT_FLOAT_EQ(bolt->SpriteSize().x, row.length) << "stretched to the bolt's full length";
        // The sprite gets thicker by 0.1 a band, from 0.5 at band 0 to 0.7 at band 2.
        EXPECT_FLOAT_EQ(bolt->SpriteSize().z, 0.5f + 0.1f * static_cast<float>(row.band));
    }
}

TEST_F(TowerBulletTeslaTest, TheSpriteIsCentredOnTheBoltAndTurnedOntoIt) {
    struct Row {
        engine::Vector3 to;
        float angle;
    };
    // The angle is in degrees, 0 along +x and growing towards -z, so a target along +z gives -90.
    const Row rows[] = {
        {engine::Vector3(2, 0, 0), 0.0f},    {engine::Vector3(0, 0, 2), -90.0f}, {engine::Vector3(0, 0, -2), 90.0f},
        {engine::Vector3(-2, 0, 0), 180.0f}, {engine::Vector3(1, 0, 1), -45.0f},
    };
    const engine::Vector3 start = Start(red);
    for (const Row& row : rows) {
        TowerBulletTesla* bolt = FireAt<TowerBulletTesla>("BulletTestTesla", red, start + row.to);
        EXPECT_NEAR(bolt->Angle(), row.angle, 1e-3f) << row.to.x << ", " << row.to.z;
        // Halfway between the muzzle and the target, because the sprite is stretched to both sides
        // of its centre.
        EXPECT_NEAR(engine::Vector3::Distance(bolt->SpriteCentre(), start + row.to * 0.5f), 0.0f, 1e-5f);
    }
}

TEST_F(TowerBulletTeslaTest, TheBlowComesAtOnceAndTheSpriteFadesOverItsLife) {
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.5f, 0, 0), 5.0f);
    TowerBulletTesla* bolt = Fire<TowerBulletTesla>("BulletTestTesla", red, m);
    // No frame has run yet, so the stun and the damage come from making the bolt.
    EXPECT_EQ(m->MonsterState(), Monster::HIT_BY_TESLA) << "stunned";
    EXPECT_FLOAT_EQ(m->DestArmor(), 0.0f) << "the tower's weapon power, 5";
    EXPECT_EQ(red->TotalMonstersKilled(), 1);
    Step();
    EXPECT_EQ(batch->lastNumQueue(), 1) << "one quad a frame";
    // With the frame above this makes 0.5 s, half of the bolt's life of 1 s.
    Step(Frames(0.5f) - 1);
    EXPECT_NEAR(bolt->Blend(), 0.5f, 0.02f);
    // The quad was drawn with the blend from before this frame's fade. Over a life of 1 s a frame
    // takes off exactly its own length, hence the added kFrame.
    EXPECT_NEAR(batch->batchMesh()->colors()[0].a, bolt->Blend() + kFrame, 0.02f) << "drawn with its blend";
    EXPECT_GE(UntilGone(bolt, Frames(0.6f)), 1);
    Step();
    EXPECT_EQ(red->TotalMonstersKilled(), 1) << "one strike";
}

TEST_F(TowerBulletTeslaTest, ATemplateWithoutBandsIsRefusedByName) {
    // Opened before firing, since the error is logged while the bolt is being made.
    engine::LogCapture log;
    Monster* m = MakeMonster(Monster::MONSTER_RED, engine::Vector3(1.5f, 0, 0), 5.0f);
    TowerBulletTesla* bolt = Fire<TowerBulletTesla>("BulletTestTeslaNoBands", red, m);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, TowerBulletTesla::kNoSpritesError), 1);
    // The name of the template has to appear in the log too, so that the faulty asset can be
    // found.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletTestTeslaNoBands"), 1);
    EXPECT_TRUE(bolt->IsRemoved());
    EXPECT_FLOAT_EQ(Lost(m), 0.0f);
    // A few frames show that the removed bolt never queues a quad.
    Step(3);
    EXPECT_EQ(batch->lastNumQueue(), 0);
}

} // namespace
} // namespace towers_test
