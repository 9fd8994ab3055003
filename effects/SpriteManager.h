#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

// Draws every small flat sprite of a stage (shadows of coins, gems, items, meteors) as one mesh
// with one atlas texture, so a frame full of sprites costs one draw.
//
// During a frame, gameplay queues sprites (from its logic-draw handlers); after the frame's updates
// (LateUpdate, late in the order) the drawer sorts the queue by height (ascending y: a lower sprite
// is written first and drawn under a higher one), writes one quad per sprite into its mesh and
// parks the quads of busier earlier frames at (115, 0, 0). It holds `SpritesNumber` + 10 sprites a
// frame; queueing beyond that in one frame is ignored. Everything is allocated at wake: a warm
// frame allocates nothing.
//
// Quads lie in the x-z plane, top edge towards +z; corner 0 top left, 1 top right, 2 bottom right,
// 3 bottom left, shifted by the anchor. Vertex colours carry the sprite's blend in alpha.
//
// The object should also carry a MeshFilter (made when missing) and a MeshRenderer with the atlas
// material. The batch is never culled: its mesh reports bounds that hold the whole stage.
class SpriteManager : public engine::Component {
public:
    // Which corner of the quad sits on the sprite's position.
    enum class eZaczepienie { LewyGorny = 0, PrawyGorny = 1, LewyDolny = 2, PrawyDolny = 3, Center = 4 };
    ENGINE_ENUM_NAMES(friend, eZaczepienie, LewyGorny, PrawyGorny, LewyDolny, PrawyDolny, Center)

    // One atlas cell. `UvStart` is its top-left corner in texture units with v measured down from
    // the top edge; `UvSize` its width and height.
    struct Sprite {
        engine::Vector2 UvStart;
        engine::Vector2 UvSize;
        // The corners in quad order: (u, 1-v), (u+w, 1-v), (u+w, 1-v-h), (u, 1-v-h). Made by Init.
        std::array<engine::Vector2, 4> baseUVs{};

        void Init();
        // Corner `index` (0..3); outside that range corner 0.
        engine::Vector2 GetUV(int index) const;
        const std::array<engine::Vector2, 4>& GetAllUV() const { return baseUVs; }
        static void DescribeRecord(engine::RecordBuilder<Sprite>& b);
    };

    // One queued sprite. Fields the kind does not use keep what an earlier use left.
    struct SpriteData {
        enum class EDrawType { Type_T = 0, Type_TR = 1, Type_TS = 2, Type_TSS = 3, Type_TRS = 4 };
        engine::Vector3 m_vPos; // anchor position; y is the sort key
        float m_fSize = 1.0f;   // uniform scale, or the x scale of Type_TSS
        float m_fSize2 = 1.0f;  // z scale of Type_TSS
        float m_fAngle = 0.0f;  // degrees about +y; positive turns +z towards +x
        float m_fBlend = 1.0f;  // alpha 0..1
        int m_nId = 0;          // cell index into sprajty
        EDrawType m_eDrawType = EDrawType::Type_T;
        // The kind's transform of a base corner b, worked out when queued:
        // x' = xx*b.x + xz*b.z, y' = yy*b.y, z' = zx*b.x + zz*b.z (then + m_vPos). The base corners
        // lie at height 0, so yy never moves a corner off the sprite's height.
        float xx = 1.0f, xz = 0.0f, zx = 0.0f, zz = 1.0f, yy = 1.0f;
    };

    static constexpr int kExtraSprites = 10; // capacity is SpritesNumber + this
    static constexpr int kVerticesPerQuad = 4;
    static constexpr int kIndicesPerQuad = 6;
    static constexpr int kMaxSpritesNumber = 100000;   // a larger editor value is clamped
    static constexpr int kFlushExecutionOrder = 10000; // after everyone's LateUpdate
    static constexpr float kCleanX = 115.0f;           // parking position (115, 0, 0)
    static constexpr float kNeverCulledSize = 1.0e6f;  // edge of the batch's reported bounds
    static constexpr int kMaxTableCells = 4096;        // a cell table file holds at most this

    // The drawer of the current scene (a newcomer takes over, with the usual warning).
    static engine::Handle<SpriteManager> instance;

    // ---- designer-set ----
    int SpritesNumber = 1;
    eZaczepienie Zaczepienie = eZaczepienie::LewyGorny;
    std::vector<Sprite> sprajty;
    // Name of a cell table in content/data/ (NAME.json) that replaces `sprajty` at wake; empty
    // keeps `sprajty`. A table that cannot be read is logged (file and key) and `sprajty` stays.
    std::string _CellTable;
    // The largest number of sprites written in one frame so far (a statistic).
    int MaxSpriteUsed = 0;

    static void Describe(engine::TypeBuilder& b);

    void Awake() override;
    void LateUpdate() override;

    // ---- queueing: position first, blend and cell last; ignored when the frame's batch is full.
    // A cell index outside the table is logged (once per index) and the sprite skipped.
    void DrawSpriteT(const engine::Vector3& vPos, float fBlend, int nId);
    void DrawSpriteTR(const engine::Vector3& vPos, float fAngle, float fBlend, int nId);
    void DrawSpriteTS(const engine::Vector3& vPos, float fSize, float fBlend, int nId);
    void DrawSpriteTSS(const engine::Vector3& vPos, float fSizeX, float fSizeZ, float fBlend, int nId);
    void DrawSpriteTRS(const engine::Vector3& vPos, float fAngle, float fSize, float fBlend, int nId);
    // Queues nothing unless size > 0 and blend > 0; otherwise the cheapest kind: TRS when size != 1
    // and angle != 0, TS when size != 1, TR when angle != 0, else T.
    void drawSprite(const engine::Vector3& vPos, float fSize, float fAngle, float fBlend, int nId);

    // The four corner UVs of a cell, shared (not copied), in quad corner order. An index outside
    // the table is logged and gives four zero UVs.
    const std::array<engine::Vector2, 4>& GetUV(int nSpriteID) const;

    // Sort order of the flush: -1, 0 or 1 by ascending m_vPos.y. (The flush sorts by the same key
    // with a radix sort, which keeps sprites of equal height in queueing order.)
    static int CompareSpriteData(const SpriteData& x, const SpriteData& y);

    // ---- inspection ----
    int capacity() const { return m_nCapacity; }
    int queuedCount() const { return m_nQueued; }
    int lastNumQueue() const { return m_nLastNumQueue; }
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    const std::array<engine::Vector3, 4>& baseVertices() const { return m_baseVertices; }
    // The anchored unit-quad corners of an anchor (the table the build applies).
    static std::array<engine::Vector3, 4> AnchoredCorners(eZaczepienie anchor);

    // The flush: sort, write, park, hand the arrays to the mesh. Runs in LateUpdate; public for
    // tools and benchmarks that drive the drawer without a world frame.
    void DrawAllSprites();
    void clearQueue();

private:
    // One queued sprite in the sort: its height as an ordered integer and its pool record.
    struct SortKey {
        uint32_t key;
        uint32_t index;
    };
    static constexpr int kRadixBits = 8;
    static constexpr int kRadixBuckets = 1 << kRadixBits;
    static constexpr int kRadixPasses = 32 / kRadixBits;
    // Up to this many sprites, an insertion sort costs less than the radix sort's counters.
    static constexpr size_t kInsertionSortMost = 48;

    void Build();
    void createTriangles(std::vector<uint32_t>& triangles) const;
    bool LoadCellTable();
    SpriteData* NextRecord(int nId, float y);
    bool CheckCell(int nId) const;
    void ReportBadCell(int nId) const;
    void SortQueue();

    // Sets the record's corner transform for a rotation of fAngle degrees about +y (a positive
    // angle turns +z towards +x) and scales sx (x), sy (y) and sz (z).
    static void SetTransform(SpriteData& d, float fAngle, float sx, float sy, float sz);
    // The write step of every kind: the record's quad at the write counter (corners through its
    // transform, colours, UVs); advances the counter.
    void WriteSprite(const SpriteData& d);
    // An untransformed quad at a position (parking).
    void DrawSpriteT1(const engine::Vector3& vPos, float fBlend, int nId);

    int m_nCapacity = 0;
    int m_nWrite = 0;        // the next quad to write during the flush
    int m_nLastNumQueue = 0; // highest quad count ever written
    engine::Vector3 m_vCleanPos{kCleanX, 0.0f, 0.0f};
    std::array<engine::Vector3, 4> m_baseVertices{};
    std::vector<SpriteData> m_SpritesData; // the record pool; record n is the n-th queued
    std::vector<SortKey> m_vDataToSort;    // this frame's queue (sorted at the flush)
    std::vector<SortKey> m_vSortScratch;   // the radix sort's second buffer
    int m_nQueued = 0;
    std::shared_ptr<engine::Mesh> m_mesh;
    mutable std::vector<int> m_vReportedBadIds; // cells already reported as missing
};
