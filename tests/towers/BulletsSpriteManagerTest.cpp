/*
 * Checks how BulletsSpriteManager turns queued sprites into quads of one batch mesh, each quad
 * owning four vertices in the order of queueing. The fixture registers the types, then Make builds
 * a ready manager; a test draws into it and reads back vertices, colours, triangles or counters. A
 * draw shows in the mesh at once, while clearQueue closes the frame and parks the quads that frame
 * did not use. Bad requests must leave the queue unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "towers/BulletsSpriteManager.h"
#include "towers/TowersTypes.h"

namespace {

class BulletsSpriteManagerTest : public ::testing::Test {
protected:
    BulletsSpriteManagerTest() {
        engine::RegisterEngineTypes();
        RegisterTowersTypes();
    }
    BulletsSpriteManager* Make(
        int spritesNumber, BulletsSpriteManager::eZaczepienie anchor = BulletsSpriteManager::eZaczepienie::LewyGorny) {
        engine::GameObject* go = world.CreateGameObject("Bullets");
        // The object stays inactive until the count, the anchor and the cells are set, so
        // activation finds them all in place.
        go->SetActive(false);
        go->AddComponent<engine::MeshRenderer>();
        BulletsSpriteManager* b = go->AddComponent<BulletsSpriteManager>();
        b->SpritesNumber = spritesNumber;
        b->Zaczepienie = anchor;
        for (int i = 0; i < 4; ++i) {
            SpriteManager::Sprite cell;
            // Four cells side by side, each a quarter wide: cell 2 starts at u = 2 * 0.25 = 0.5.
            cell.UvStart = engine::Vector2(0.25f * i, 0.0f);
            cell.UvSize = engine::Vector2(0.25f, 0.5f);
            b->sprajty.push_back(cell);
        }
        go->SetActive(true);
        return b;
    }
    const std::vector<engine::Vector3>& Verts(BulletsSpriteManager* b) const { return b->batchMesh()->vertices(); }
    engine::World world;
};

TEST_F(BulletsSpriteManagerTest, QuadsNotQueuedInAFrameAreParkedOffTheStage) {
    BulletsSpriteManager* b = Make(20);
    for (int i = 0; i < 5; ++i) b->DrawSpriteT(engine::Vector3(static_cast<float>(i), 0, 0), 1.0f, 1);
    b->clearQueue();
    // Quad 4 starts at vertex 16, and with the top-left anchor its first corner is the drawn
    // position itself. The first clearQueue leaves it there because its frame used the quad.
    EXPECT_EQ(Verts(b)[4 * 4], engine::Vector3(4, 0, 0));
    b->clearQueue(); // a frame with nothing queued
    for (int q = 0; q < 5; ++q)
        for (int c = 0; c < 4; ++c) EXPECT_GE(Verts(b)[static_cast<size_t>(4 * q + c)].x, 115.0f) << q;
    EXPECT_EQ(b->MaxSpriteUsed, 5) << "the highest count of one frame stays";
}

TEST_F(BulletsSpriteManagerTest, BeyondTheDrawnCountQuadsTakeUndrawnSlotsThenAreDropped) {
    engine::LogCapture log;
    BulletsSpriteManager* b = Make(20);
    // A count of 20 gives 30 slots, so 35 draws fill 30 and drop 5.
    ASSERT_EQ(b->capacity(), 30);
    for (int i = 0; i < 35; ++i) b->DrawSpriteT(engine::Vector3(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(b->queued(), 30);
    EXPECT_EQ(b->droppedQuads(), 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletsSpriteManager"), 1) << "logged once";
    const std::vector<uint32_t>& tris = b->batchMesh()->triangles();
    // 20 drawn quads take 120 indices and the 10 spare slots 60 more, 180 in all; each must stay
    // below vertex 80, where the spare slots begin.
    ASSERT_EQ(tris.size(), static_cast<size_t>(20 * 6 + 60));
    for (size_t i = 0; i < tris.size(); ++i) EXPECT_LT(tris[i], 4u * 20u) << "no triangle uses the spare slots";
    // The queue was not cleared and is still full, so this second overflow must not log again.
    for (int i = 0; i < 35; ++i) b->DrawSpriteT(engine::Vector3(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletsSpriteManager"), 1);
}

TEST_F(BulletsSpriteManagerTest, TheTurnedScaledQuadStretchesAlongXAndZBeforeTurning) {
    BulletsSpriteManager* b = Make(4, BulletsSpriteManager::eZaczepienie::Center);
    const engine::Vector3 pos(1, 0.25f, 2);
    b->DrawSpriteTRS(pos, 0.0f, engine::Vector3(2, 1, 0.5f), 0.7f, 2);
    // Centre anchor: corners (-0.5, 0, 0.5) ... scaled by (2, 0.5) around the position.
    EXPECT_EQ(Verts(b)[0], pos + engine::Vector3(-1.0f, 0, 0.25f));
    EXPECT_EQ(Verts(b)[2], pos + engine::Vector3(1.0f, 0, -0.25f));
    EXPECT_FLOAT_EQ(Verts(b)[0].y, 0.25f) << "heights are not scaled";
    EXPECT_FLOAT_EQ(b->batchMesh()->colors()[0].a, 0.7f);
    // The cell's v start of 0 comes out as 1 in the mesh: v is flipped.
    EXPECT_EQ(b->batchMesh()->uv()[0], engine::Vector2(0.5f, 1.0f));
    b->DrawSpriteTRS(pos, 90.0f, engine::Vector3(2, 1, 0.5f), 1.0f, 2);
    // A quarter turn takes +x to -z: the long side now runs along z.
    EXPECT_NEAR(Verts(b)[4].x - pos.x, 0.25f, 1e-5f);
    // The second quad begins at vertex 4. Its unturned corner (-1, 0, 0.25) becomes (0.25, 0, 1)
    // after the turn.
    EXPECT_NEAR(Verts(b)[4].z - pos.z, 1.0f, 1e-5f);
}

TEST_F(BulletsSpriteManagerTest, ACellOutsideTheTableIsSkippedAndNamed) {
    engine::LogCapture log;
    BulletsSpriteManager* b = Make(4);
    b->DrawSpriteT(engine::Vector3(), 1.0f, 9);
    EXPECT_EQ(b->queued(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "sprite 9"), 1);
    // Cell 1 exists, so only the zero size here and the zero opacity in the next call can keep the
    // queue empty.
    b->drawSprite(engine::Vector3(), 0.0f, 0.0f, 1.0f, 1);
    b->drawSprite(engine::Vector3(), 1.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(b->queued(), 0) << "no size or no opacity draws nothing";
}

} // namespace
