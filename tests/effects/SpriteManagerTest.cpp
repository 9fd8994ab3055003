/*
 * Checks how queued sprites become quads of one shared mesh. Each test wakes a manager with a
 * small table of atlas cells, queues sprites through the draw calls and steps the world, which
 * writes the queue into the mesh in order of height and empties it. Quads are then read back by
 * their place in the mesh, which is the height order and not the order of the calls. Other tests
 * cover the fixed capacity, the parking of quads left over from busier frames, bad cell numbers
 * and the loading of cell tables from content.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/effects/EffectsFixture.h"

namespace {

using effects_test::EffectsTest;
using engine::Vector2;
using engine::Vector3;
using Anchor = SpriteManager::eZaczepienie;

// Two cells: the whole texture, and a quarter-wide half-high cell.
std::vector<SpriteManager::Sprite> TwoCells() {
    // UvStart counts from the top of the texture, while V in the mesh counts from the bottom. The
    // second cell therefore covers U 0.25 to 0.5 and V 1 down to 0.5.
    SpriteManager::Sprite whole;
    whole.UvStart = Vector2(0, 0);
    whole.UvSize = Vector2(1, 1);
    SpriteManager::Sprite part;
    part.UvStart = Vector2(0.25f, 0.0f);
    part.UvSize = Vector2(0.25f, 0.5f);
    return {whole, part};
}

class SpriteManagerTest : public EffectsTest {
protected:
    // The cells, the anchor and the size are set while the object sleeps, so they are in place
    // when it wakes. The mesh gets room for ten sprites more than spritesNumber.
    SpriteManager* Make(int spritesNumber, Anchor anchor = Anchor::LewyGorny) {
        SpriteManager* sm = MakeAsleep<SpriteManager>("Sprites");
        sm->gameObject()->AddComponent<engine::MeshRenderer>();
        sm->SpritesNumber = spritesNumber;
        sm->Zaczepienie = anchor;
        sm->sprajty = TwoCells();
        Wake(sm);
        return sm;
    }
    // Quad q owns vertices 4q to 4q + 3, in the order top left, top right, bottom right, bottom
    // left, with +z as up.
    static std::array<Vector3, 4> Quad(const SpriteManager& sm, int quad) {
        const auto& v = sm.mesh()->vertices();
        const size_t f = static_cast<size_t>(quad) * 4;
        return {v[f], v[f + 1], v[f + 2], v[f + 3]};
    }
    static void ExpectQuad(const SpriteManager& sm, int quad, const std::array<Vector3, 4>& want) {
        const auto got = Quad(sm, quad);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(engine::ApproxEqual(got[i], want[i], 1e-5f))
                << "quad " << quad << " corner " << i << ": (" << got[i].x << ", " << got[i].y << ", " << got[i].z
                << ")";
    }
    // A quad counts as parked when its four corners lie at kCleanX or beyond, with one unit of
    // slack; a single corner nearer than that makes it visible.
    static bool Parked(const SpriteManager& sm, int quad) {
        for (const Vector3& v : Quad(sm, quad))
            if (v.x < SpriteManager::kCleanX - 1.0f) return false;
        return true;
    }
};

TEST_F(SpriteManagerTest, AnchorTableShiftsTheUnitQuad) {
    struct Row {
        Anchor anchor;
        std::array<Vector3, 4> corners;
    };
    // The anchor is the point of the unit quad that lands on the drawn position. For PrawyGorny
    // the top right corner is at the origin, so the quad reaches to -1 in both x and z.
    const std::vector<Row> rows = {
        {Anchor::LewyGorny, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, -1), Vector3(0, 0, -1)}},
        {Anchor::PrawyGorny, {Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(-1, 0, -1)}},
        {Anchor::LewyDolny, {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, 0)}},
        {Anchor::PrawyDolny, {Vector3(-1, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(-1, 0, 0)}},
        {Anchor::Center,
         {Vector3(-0.5f, 0, 0.5f), Vector3(0.5f, 0, 0.5f), Vector3(0.5f, 0, -0.5f), Vector3(-0.5f, 0, -0.5f)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.anchor));
        SpriteManager* sm = Make(1, row.anchor);
        sm->DrawSpriteT(Vector3::Zero(), 1.0f, 0);
        Step();
        ExpectQuad(*sm, 0, row.corners);
        // Removed at once, so that the next row starts without an older manager in the world.
        world.DestroyImmediate(sm->gameObject());
    }
}

TEST_F(SpriteManagerTest, EachDrawKindTransformsTheAnchoredCorners) {
    SpriteManager* sm = Make(4, Anchor::Center);
    // Heights order the quads: TS first, then TR, TSS, TRS.
    sm->DrawSpriteTS(Vector3(2, 0.1f, 3), 2.0f, 1.0f, 0);
    sm->DrawSpriteTR(Vector3(0, 0.2f, 0), 90.0f, 1.0f, 0);
    sm->DrawSpriteTSS(Vector3(0, 0.3f, 0), 2.0f, 4.0f, 1.0f, 0);
    sm->DrawSpriteTRS(Vector3(1, 0.4f, 1), 90.0f, 2.0f, 1.0f, 0);
    Step();
    // Scaling comes before the move: the top left corner (-0.5, 0.5) doubles to (-1, 1) and lands
    // on (1, 4) around the point (2, 3).
    ExpectQuad(*sm, 0, {Vector3(1, 0.1f, 4), Vector3(3, 0.1f, 4), Vector3(3, 0.1f, 2), Vector3(1, 0.1f, 2)});
    // A quarter turn takes +z to +x: the top-left corner (-0.5, 0.5) goes to (0.5, 0.5).
    ExpectQuad(*sm, 1,
               {Vector3(0.5f, 0.2f, 0.5f), Vector3(0.5f, 0.2f, -0.5f), Vector3(-0.5f, 0.2f, -0.5f),
                Vector3(-0.5f, 0.2f, 0.5f)});
    // TSS takes a separate size for each axis, so 2 by 4 gives half sizes of 1 in x and 2 in z.
    ExpectQuad(*sm, 2, {Vector3(-1, 0.3f, 2), Vector3(1, 0.3f, 2), Vector3(1, 0.3f, -2), Vector3(-1, 0.3f, -2)});
    // The order is scale, turn, move: the top left corner (-0.5, 0.5) becomes (-1, 1), then (1,
    // 1), then (2, 2).
    ExpectQuad(*sm, 3, {Vector3(2, 0.4f, 2), Vector3(2, 0.4f, 0), Vector3(0, 0.4f, 0), Vector3(0, 0.4f, 2)});
}

TEST_F(SpriteManagerTest, WritesQuadsInAscendingHeightWithTheirCellsAndBlend) {
    SpriteManager* sm = Make(1);
    sm->DrawSpriteT(Vector3(0, 2.0f, 0), 0.25f, 1);
    sm->DrawSpriteT(Vector3(0, 0.5f, 0), 0.5f, 0);
    sm->DrawSpriteT(Vector3(0, 1.0f, 0), 0.75f, 1);
    Step();
    EXPECT_FLOAT_EQ(Quad(*sm, 0)[0].y, 0.5f);
    EXPECT_FLOAT_EQ(Quad(*sm, 1)[0].y, 1.0f);
    EXPECT_FLOAT_EQ(Quad(*sm, 2)[0].y, 2.0f);
    // The four vertices of a quad share its blend as alpha, so colours 0, 4 and 8 stand for quads
    // 0, 1 and 2. The blends must have moved along with the heights.
    const auto& colors = sm->mesh()->colors();
    EXPECT_FLOAT_EQ(colors[0].a, 0.5f);
    EXPECT_FLOAT_EQ(colors[4].a, 0.75f);
    EXPECT_FLOAT_EQ(colors[8].a, 0.25f);
    const auto& uv = sm->mesh()->uv();
    const std::array<Vector2, 4> part = {Vector2(0.25f, 1), Vector2(0.5f, 1), Vector2(0.5f, 0.5f),
                                         Vector2(0.25f, 0.5f)};
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(engine::ApproxEqual(uv[8 + i], part[i])) << i;
    EXPECT_TRUE(engine::ApproxEqual(uv[0], Vector2(0, 1)));

    // Below the ground too, and across many sprites.
    const std::vector<float> heights = {-1.0f, 0.5f, -3.0f, 0.0f, 2.5f, -0.25f, 1e-3f, -1e-3f, 7.0f, 0.25f, -7.0f};
    // These eleven heights fill the capacity of 1 + 10 exactly; one more would be dropped.
    for (float y : heights) sm->DrawSpriteT(Vector3(0, y, 0), 1.0f, 0);
    Step();
    std::vector<float> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    for (size_t q = 0; q < sorted.size(); ++q) EXPECT_FLOAT_EQ(Quad(*sm, static_cast<int>(q))[0].y, sorted[q]) << q;
}

// Sprites at one height keep the order they were queued in, in a frame of a few sprites and in a
// crowded one (the two take different sorts).
TEST_F(SpriteManagerTest, SpritesAtOneHeightKeepTheirQueueOrderInSmallAndCrowdedFrames) {
    for (int count : {7, 300}) {
        SCOPED_TRACE(count);
        SpriteManager* sm = Make(count);
        std::vector<std::pair<float, float>> queued; // height, alpha (the queue position)
        for (int i = 0; i < count; ++i) {
            // Gives five heights from -2 to 2 with repeats. Even the frame of seven has ties:
            // sprites 0 and 5 share -2, and sprites 1 and 6 share 0.
            const float y = static_cast<float>((i * 7) % 5) - 2.0f;
            // Alpha grows with the queue position and differs for each sprite, so it shows which
            // of two sprites at one height came first.
            const float alpha = static_cast<float>(i) / static_cast<float>(count);
            queued.emplace_back(y, alpha);
            sm->DrawSpriteT(Vector3(0, y, 0), alpha, 0);
        }
        Step();
        // A stable sort by height alone is the model for the expected order, since it leaves equal
        // heights as they were queued.
        std::stable_sort(queued.begin(), queued.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto& colors = sm->mesh()->colors();
        for (size_t q = 0; q < queued.size(); ++q) {
            ASSERT_FLOAT_EQ(Quad(*sm, static_cast<int>(q))[0].y, queued[q].first) << q;
            ASSERT_FLOAT_EQ(colors[q * 4].a, queued[q].second) << q;
        }
        world.DestroyImmediate(sm->gameObject());
    }
}

TEST_F(SpriteManagerTest, HoldsSpritesNumberPlusTenAFrameAndIgnoresTheRest) {
    SpriteManager* sm = Make(1);
    EXPECT_EQ(sm->capacity(), 11);
    for (int frame = 0; frame < 2; ++frame) {
        // The twelfth sprite finds the queue full and is ignored. The second frame shows that a
        // step empties the queue, as eleven fit again.
        for (int i = 0; i < 12; ++i) sm->DrawSpriteT(Vector3(static_cast<float>(i), 0, 0), 1.0f, 0);
        EXPECT_EQ(sm->queuedCount(), 11) << "frame " << frame;
        Step();
        EXPECT_EQ(sm->lastNumQueue(), 11);
        for (int q = 0; q < 11; ++q) EXPECT_FALSE(Parked(*sm, q)) << q;
    }
    EXPECT_EQ(sm->MaxSpriteUsed, 11);
    EXPECT_EQ(sm->mesh()->vertexCount(), 44);
    EXPECT_EQ(sm->mesh()->triangles().size(), 66u);
    const auto& t = sm->mesh()->triangles();
    // The second quad is split into its top left, top right and bottom left corners, then top
    // right, bottom right and bottom left.
    EXPECT_EQ((std::vector<uint32_t>(t.begin() + 6, t.begin() + 12)), (std::vector<uint32_t>{4, 5, 7, 5, 6, 7}));
}

TEST_F(SpriteManagerTest, ParksTheQuadsABusierFrameLeft) {
    SpriteManager* sm = Make(10);
    auto frame = [&](int n) {
        for (int i = 0; i < n; ++i) sm->DrawSpriteT(Vector3(static_cast<float>(i), 0, 0), 1.0f, 0);
        Step();
    };
    frame(8);
    frame(5);
    for (int q = 0; q < 5; ++q) EXPECT_FALSE(Parked(*sm, q)) << q;
    for (int q = 5; q < 8; ++q) EXPECT_TRUE(Parked(*sm, q)) << q;
    // Quads 5 to 7 were parked a frame ago and must stay so, while 3 and 4 are parked now.
    frame(3);
    for (int q = 3; q < 8; ++q) EXPECT_TRUE(Parked(*sm, q)) << q;
    // Still 8 after frames of 8, 5 and 3 sprites, so this is not the count of the latest frame.
    EXPECT_EQ(sm->lastNumQueue(), 8);
    frame(0);
    for (int q = 0; q < sm->capacity(); ++q) EXPECT_TRUE(Parked(*sm, q)) << q;
    EXPECT_EQ(sm->MaxSpriteUsed, 8);
}

TEST_F(SpriteManagerTest, DrawSpritePicksTheCheapestKind) {
    using Kind = SpriteManager::SpriteData::EDrawType;
    struct Row {
        float size, angle, blend;
        bool queued;
        Kind kind;
    };
    // Size 1 needs no scaling and angle 0 no turning, which decides between the four kinds. With
    // blend 0 or size 0 nothing is queued, and the kind in those rows is not looked at.
    const std::vector<Row> rows = {
        {1.0f, 30.0f, 1.0f, true, Kind::Type_TR}, {1.0f, 0.0f, 1.0f, true, Kind::Type_T},
        {2.0f, 0.0f, 1.0f, true, Kind::Type_TS},  {2.0f, 30.0f, 1.0f, true, Kind::Type_TRS},
        {1.0f, 0.0f, 0.0f, false, Kind::Type_T},  {0.0f, 0.0f, 1.0f, false, Kind::Type_T},
    };
    SpriteManager* sm = Make(1, Anchor::Center);
    for (const Row& r : rows) {
        sm->drawSprite(Vector3(0, 0, 0), r.size, r.angle, r.blend, 0);
        ASSERT_EQ(sm->queuedCount(), r.queued ? 1 : 0) << r.size << " " << r.angle << " " << r.blend;
        Step();
        if (!r.queued) continue;
        // The corner (0.5, 0.5) of a Center quad tells the kind: scaled, rotated or neither.
        const Vector3 c = Quad(*sm, 0)[1];
        const float s = r.kind == Kind::Type_TS || r.kind == Kind::Type_TRS ? r.size : 1.0f;
        const float a = (r.kind == Kind::Type_TR || r.kind == Kind::Type_TRS ? r.angle : 0.0f) * engine::Mathf::Deg2Rad;
        // The corner (0.5, 0.5) after scale and turn. For size 2 at 30 degrees it is x = 2 *
        // (0.433 + 0.25) = 1.366 and z = 2 * (-0.25 + 0.433) = 0.366.
        EXPECT_NEAR(c.x, s * (0.5f * std::cos(a) + 0.5f * std::sin(a)), 1e-5f);
        EXPECT_NEAR(c.z, s * (-0.5f * std::sin(a) + 0.5f * std::cos(a)), 1e-5f);
    }
}

TEST_F(SpriteManagerTest, CellOutsideTheTableIsLoggedAndSkipped) {
    engine::LogCapture cap;
    SpriteManager* sm = Make(1);
    // Both bad cells are drawn in three frames, yet each is logged once, so a repeated mistake
    // does not flood the log.
    for (int frame = 0; frame < 3; ++frame) {
        sm->DrawSpriteT(Vector3::Zero(), 1.0f, 7);
        sm->DrawSpriteTS(Vector3::Zero(), 2.0f, 1.0f, -1);
        EXPECT_EQ(sm->queuedCount(), 0);
        Step();
    }
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "atlas cell 7"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "atlas cell -1"), 1);
    // A cell outside the table gives four zero corners instead of reading past its end.
    const auto& uv = sm->GetUV(99);
    for (const Vector2& v : uv) EXPECT_EQ(v, Vector2::Zero());
    EXPECT_TRUE(engine::ApproxEqual(sm->GetUV(1)[2], Vector2(0.5f, 0.5f)));
}

TEST_F(SpriteManagerTest, NewestDrawerServesAndTheBatchIsNeverCulled) {
    engine::LogCapture cap(true);
    // The level is lowered while the two managers are made, so that the message about the second
    // one reaches the capture.
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    SpriteManager* first = Make(1);
    SpriteManager* second = Make(1);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    EXPECT_EQ(SpriteManager::instance.Get(), second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(cap.Contains("Already an instance of a manager"));
    EXPECT_EQ(second->GetComponent<engine::MeshFilter>()->sharedMesh(), second->mesh());
    // Never culled: wherever this frame's sprites (and the parked quads) lie, they are inside the
    // bounds the batch reports.
    for (const Vector3& at : {Vector3(-900, 0, 700), Vector3(600, 3, -800), Vector3(0, 0, 0)}) {
        second->DrawSpriteT(at, 1.0f, 0);
        Step();
        const engine::Bounds& bounds = second->mesh()->bounds();
        // Without vertices the loop below would pass without checking anything.
        ASSERT_FALSE(second->mesh()->vertices().empty());
        for (const Vector3& v : second->mesh()->vertices())
            EXPECT_TRUE(bounds.Contains(v))
                << "(" << v.x << ", " << v.y << ", " << v.z << ") outside for a sprite at x " << at.x;
    }
}

TEST_F(SpriteManagerTest, ReadsItsCellsFromTheContentTable) {
    SpriteManager* sm = MakeAsleep<SpriteManager>("Sprites");
    sm->gameObject()->AddComponent<engine::MeshRenderer>();
    sm->_CellTable = "SpriteAtlas";
    Wake(sm);
    // No cells were set by hand, so the 64 come from the named table.
    ASSERT_EQ(sm->sprajty.size(), 64u);
    // Cell 24 (the shadow) is column 0 of row 3 in the 8 x 8 grid.
    EXPECT_TRUE(engine::ApproxEqual(sm->GetUV(24)[0], Vector2(0.0f, 1.0f - 3.0f / 8.0f)));
    EXPECT_TRUE(engine::ApproxEqual(sm->GetUV(24)[2], Vector2(1.0f / 8.0f, 1.0f - 4.0f / 8.0f)));
}

TEST_F(SpriteManagerTest, BadCellTableKeepsTheSceneCells) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "gemring_fx_table";
    std::filesystem::create_directories(root / "data");
    struct Row {
        const char* text;
        const char* where;
    };
    // Each text breaks the table in its own way, and the log must name the place: a size with one
    // number, an unsupported format, text that is not JSON, a list at the top, an index that
    // differs from the position.
    const std::vector<Row> rows = {
        {"{\"format\": 1, \"cells\": [{\"UvStart\": [0, 0], \"UvSize\": [1]}]}", "cells[0].UvSize"},
        {"{\"format\": 2, \"cells\": []}", "format"},
        {"not json", "malformed JSON: parse error at line 1"},
        {"[]", "not a JSON object"},
        {"{\"format\": 1, \"cells\": [{\"index\": 3, \"UvStart\": [0, 0], \"UvSize\": [1, 1]}]}", "cells[0].index"},
    };
    world.SetContentRoot(root);
    for (const Row& row : rows) {
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the manager wakes and reads it.
        std::ofstream(root / "data" / "Bad.json") << row.text;
        engine::LogCapture cap;
        SpriteManager* sm = MakeAsleep<SpriteManager>("Sprites");
        sm->sprajty = TwoCells();
        sm->_CellTable = "Bad";
        Wake(sm);
        EXPECT_EQ(sm->sprajty.size(), 2u) << row.text;
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "data/Bad.json"), 1) << row.text;
        EXPECT_TRUE(cap.Contains(row.where)) << row.text;
        world.DestroyImmediate(sm->gameObject());
    }
    engine::LogCapture cap;
    // A table name that climbs out of the data folder is refused, and the cells set by hand stay.
    SpriteManager* escape = MakeAsleep<SpriteManager>("Sprites");
    escape->sprajty = TwoCells();
    escape->_CellTable = "../../etc/passwd";
    Wake(escape);
    EXPECT_EQ(escape->sprajty.size(), 2u);
    EXPECT_TRUE(cap.Contains("leaves the data folder"));
    std::filesystem::remove_all(root);
}

} // namespace
