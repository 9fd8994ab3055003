#pragma once
#include <array>
#include <memory>
#include <vector>

#include "effects/SpriteManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// The stage's one-mesh batcher of sprite-drawn projectiles (the tesla bolts): during a frame they
// queue textured quads lying in the ground plane (position, turn about +y, size, opacity, atlas
// cell); after the frame's updates the batcher parks the slots not queued in that frame at
// (115, 0, 0), off the stage, and hands vertices, texture coordinates and colours to its mesh,
// which the engine draws with the object's material in one draw.
//
// Capacity: SpritesNumber quads are drawn; the arrays hold SpritesNumber + 10 slots, and quads
// queued in the 10 spare slots take vertices that no triangle uses (not drawn). A quad queued when
// every slot is taken is dropped, logged once. Everything is allocated when the batcher wakes: the
// triangle list never changes afterwards and a frame allocates nothing.
//
// The quad is the unit square in the x-z plane, corners (0,0,0) (1,0,0) (1,0,-1) (0,0,-1) (top-left,
// top-right, bottom-right, bottom-left, +z up the screen) moved by the anchor Zaczepienie; a
// positive angle turns +z towards +x. Vertex colours are white with the opacity in alpha (the
// backend multiplies the texture by them). Cells are those of the sprite drawer (UvStart top-left
// with v measured down from the top, UvSize).
//
// The object should also carry a MeshFilter (made when missing) and a MeshRenderer with the atlas
// material. The mesh's bounds hold the whole stage, so it is never culled.
class BulletsSpriteManager : public engine::Component {
public:
    using eZaczepienie = SpriteManager::eZaczepienie;
    using Sprite = SpriteManager::Sprite;

    static constexpr int kExtraSlots = 10;
    static constexpr int kVerticesPerQuad = 4;
    static constexpr int kIndicesPerQuad = 6;
    static constexpr int kMaxSpritesNumber = 100000;
    // Clears after everyone's LateUpdate.
    static constexpr int kFlushExecutionOrder = 10000;
    static constexpr float kCleanX = 115.0f;
    static constexpr float kNeverCulledSize = 1.0e6f;

    // The batcher last woken.
    static engine::Handle<BulletsSpriteManager> instance;

    // ---- designer-set ----
    // The most quads queued in one frame so far (a statistic for tuning SpritesNumber).
    int MaxSpriteUsed = 0;
    int SpritesNumber = 1;
    eZaczepienie Zaczepienie = eZaczepienie::LewyGorny;
    std::vector<Sprite> sprajty;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void LateUpdate() override;

    // ---- queueing: each takes the next slot (dropped when none is left). A cell outside the
    // table is logged once and the quad skipped.
    void DrawSpriteT(const engine::Vector3& pos, float blend, int nSprite);
    void DrawSpriteTS(const engine::Vector3& pos, float size, float blend, int nSprite);
    void DrawSpriteTR(const engine::Vector3& pos, float angle, float blend, int nSprite);
    void DrawSpriteTRS(const engine::Vector3& pos, float angle, float size, float blend, int nSprite);
    // Corners scaled by size.x along x and size.z along z, then turned; heights are not scaled.
    void DrawSpriteTRS(const engine::Vector3& pos, float angle, const engine::Vector3& size, float blend, int nSprite);
    // Nothing unless size and blend are above 0; otherwise the cheapest form.
    void drawSprite(const engine::Vector3& pos, float size, float angle, float blend, int nSprite);

    // The end of a frame: slots not queued parked, the arrays handed to the mesh, the queue empty.
    void clearQueue();

    // ---- inspection ----
    int capacity() const { return m_nCapacity; }
    int queued() const { return queue_sprite_id; }
    int lastNumQueue() const { return m_nLastNumQueue; }
    int droppedQuads() const { return m_nDropped; }
    const std::shared_ptr<engine::Mesh>& batchMesh() const { return mesh; }
    const std::array<engine::Vector3, 4>& BaseVertices() const { return baseVertices; }

private:
    void Build();
    // The quad of the next slot: each anchored corner c becomes pos + the turned (c.x sx, c.y, c.z sz).
    void Queue(const engine::Vector3& pos, float angle, float sx, float sz, float blend, int nSprite);
    bool CheckCell(int nSprite);

    std::array<engine::Vector3, 4> baseVertices{};
    std::shared_ptr<engine::Mesh> mesh;
    int queue_sprite_id = 0;
    int m_nLastNumQueue = 0;
    engine::Vector3 m_vCleanPos{kCleanX, 0.0f, 0.0f};
    int m_nCapacity = 0;
    int m_nDropped = 0;
    bool m_bReportedFull = false;
    std::vector<int> m_vReportedBadCells;
};
