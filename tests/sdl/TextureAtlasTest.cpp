// Small pictures on shared pages: which pictures go on a page, the border of repeated edge pixels
// that makes filtered sampling read what the picture's own clamped texture reads, pictures that
// keep changing, and pages emptied once dead pictures hold the room a new one needs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/sdl/TextureAtlas.h"

using namespace engine;
using engine::sdl::TextureAtlas;

namespace {

// Fills an atlas on the processor side and checks what lies on its pages, so no window is needed.
// Place hands back a pointer to a region, or null when the picture has to draw from its own
// texture. Regions are fractions of a page side, and PageAt turns them back into pixels. Each test
// builds its own atlas; the last one also needs BeginFrame, the point where full pages may be
// emptied.
constexpr int kPage = TextureAtlas::kPageSize;
// Width in pixels of the border on each side, so a w by h picture takes up w + 2 * kGutter by h +
// 2 * kGutter.
constexpr int kGutter = TextureAtlas::kGutter;

// A picture whose pixel (x, y) is (x, y, seed, 255).
std::shared_ptr<Texture> Picture(int w, int h, std::uint8_t seed = 7) {
    // Filled row by row, so pixel (x, y) is at index y * w + x. The seed sets the blue channel and
    // tells pictures apart.
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), seed, 255);
    return Texture::FromPixels("Picture", w, h, std::move(px));
}

Color32 PageAt(const TextureAtlas& atlas, const TextureAtlas::Region& r, int x, int y) {
    // Adding 0.5 rounds to the nearest pixel: a product of 2.9999 would otherwise be cut to 2
    // instead of 3. Negative x or y reach into the border.
    const int x0 = static_cast<int>(r.offset.x * kPage + 0.5f), y0 = static_cast<int>(r.offset.y * kPage + 0.5f);
    return atlas.pages()[static_cast<size_t>(r.page)].pixels[static_cast<size_t>(y0 + y) * kPage + (x0 + x)];
}

TEST(TextureAtlasTest, OnlySmallClampedFilteredPicturesArePlaced) {
    struct Case {
        const char* name;
        int w, h;
        FilterMode filter;
        TextureWrapMode wrap;
        bool placed;
    } cases[] = {
        {"small", 16, 8, FilterMode::Bilinear, TextureWrapMode::Clamp, true},
        {"largest side", TextureAtlas::kMaxSide, 4, FilterMode::Bilinear, TextureWrapMode::Clamp, true},
        {"too wide", TextureAtlas::kMaxSide + 1, 4, FilterMode::Bilinear, TextureWrapMode::Clamp, false},
        {"repeating", 16, 16, FilterMode::Bilinear, TextureWrapMode::Repeat, false},
        {"point filtered", 16, 16, FilterMode::Point, TextureWrapMode::Clamp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new atlas for each case, so a refusal cannot come from room taken by an earlier
        // picture.
        TextureAtlas atlas;
        auto t = Picture(c.w, c.h);
        t->filterMode = c.filter;
        t->wrapMode = c.wrap;
        EXPECT_EQ(atlas.Place(t) != nullptr, c.placed);
    }
    TextureAtlas atlas;
    EXPECT_EQ(atlas.Place(nullptr), nullptr);
}

TEST(TextureAtlasTest, APictureLiesOnItsRegionInsideABorderOfItsEdgePixels) {
    TextureAtlas atlas;
    auto first = Picture(5, 3, 1), second = Picture(4, 4, 2);
    // The region is copied, so placing the second picture cannot change the values compared below.
    const TextureAtlas::Region a = *atlas.Place(first);
    const TextureAtlas::Region b = *atlas.Place(second);
    EXPECT_FLOAT_EQ(a.scale.x, 5.0f / kPage);
    EXPECT_FLOAT_EQ(a.scale.y, 3.0f / kPage);
    // One pixel less than the border, which leaves room for the neighbouring pixel that filtering
    // reads.
    EXPECT_FLOAT_EQ(a.slack, static_cast<float>(kGutter - 1) / kPage);
    // The regions and their borders do not overlap.
    const float gap = static_cast<float>(2 * kGutter) / kPage;
    // The gap is two borders wide, one for each picture. The second picture is expected on another
    // page, or further along in x or y; 1e-6 allows for float rounding.
    EXPECT_TRUE(a.page != b.page || b.offset.x >= a.offset.x + a.scale.x + gap - 1e-6f ||
                b.offset.y >= a.offset.y + a.scale.y + gap - 1e-6f);
    for (int y = -kGutter; y < 3 + kGutter; ++y)
        for (int x = -kGutter; x < 5 + kGutter; ++x) {
            // Clamping finds the nearest edge pixel: border position (-1, 3) must repeat pixel (0,
            // 2).
            const Color32 want = first->GetPixel32(std::clamp(x, 0, 4), std::clamp(y, 0, 2));
            ASSERT_EQ(PageAt(atlas, a, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(PageAt(atlas, b, 3, 3), second->GetPixel32(3, 3));
    // Asking again gives the same region, and copies nothing.
    const std::uint64_t version = atlas.pages()[0].version;
    EXPECT_EQ(atlas.Place(first)->offset, a.offset);
    EXPECT_EQ(atlas.pages()[0].version, version);
}

TEST(TextureAtlasTest, EditedPicturesAreCopiedAgainUntilTheyChangeTooOften) {
    TextureAtlas atlas;
    auto t = Picture(4, 4);
    const TextureAtlas::Region r = *atlas.Place(t);
    for (int edit = 1; edit <= TextureAtlas::kMaxEdits; ++edit) {
        // Red takes a new value in each round, so a copy left from the round before would fail the
        // check. The old region is still used: the new pixels go to the same spot.
        t->SetPixel32(0, 0, Color32(static_cast<std::uint8_t>(edit), 0, 0, 255));
        t->Apply();
        ASSERT_NE(atlas.Place(t), nullptr) << edit;
        EXPECT_EQ(PageAt(atlas, r, 0, 0).r, edit);
    }
    // No pixel changes here; the Apply alone counts as the one edit too many.
    t->Apply();
    EXPECT_EQ(atlas.Place(t), nullptr) << "a picture that keeps changing draws from its own texture";
    EXPECT_EQ(atlas.Place(t), nullptr);

    // A new picture with no edits, so the refusal comes from its size no longer fitting the
    // region, not from the edit count.
    auto resized = Picture(4, 4);
    ASSERT_NE(atlas.Place(resized), nullptr);
    resized->Resize(8, 8);
    EXPECT_EQ(atlas.Place(resized), nullptr);
}

TEST(TextureAtlasTest, PagesAreEmptiedWhenDeadPicturesHoldTheRoomANewOneNeeds) {
    TextureAtlas atlas;
    const int side = TextureAtlas::kMaxSide;
    // Whole cells along one side, squared: a side of 100 with cells of 30 would give 3 * 3 = 9.
    const int perPage = (kPage / (side + 2 * kGutter)) * (kPage / (side + 2 * kGutter));
    // Owns the pictures; dropping an entry is what makes a picture die.
    std::vector<std::shared_ptr<Texture>> live;
    for (int i = 0; i < perPage * TextureAtlas::kMaxPages; ++i) {
        live.push_back(Picture(side, side));
        ASSERT_NE(atlas.Place(live.back()), nullptr) << i;
    }
    auto late = Picture(side, side);
    EXPECT_EQ(atlas.Place(late), nullptr) << "every page is full";
    atlas.BeginFrame();
    EXPECT_EQ(atlas.Place(late), nullptr) << "no picture died: the pages stay as they are";
    EXPECT_NE(atlas.Place(live.back()), nullptr);

    // Drops the second half, so the first picture is still alive for the last check.
    live.resize(live.size() / 2);
    auto later = Picture(side, side);
    atlas.BeginFrame();
    const TextureAtlas::Region* r = atlas.Place(later);
    ASSERT_NE(r, nullptr) << "after the pages were emptied";
    EXPECT_EQ(PageAt(atlas, *r, 1, 2), later->GetPixel32(1, 2));
    ASSERT_NE(atlas.Place(live.front()), nullptr) << "live pictures are placed again";
}

} // namespace
