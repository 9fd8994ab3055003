/*
 * Checks a grid that files 2D points into cells and answers which points may lie in a box. Points
 * are added, Build files them, and queries then return point indices in the order of adding,
 * starting at 0. Most tests build a grid through one helper and compare its answers with a plain
 * scan over the same coordinate arrays. Points with a NaN or infinite coordinate cannot be filed
 * in a cell; they are kept apart as loose ones and turn up in the candidates of every box. Random
 * points come from fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/PointGrid.h"

namespace {

using engine::PointGrid;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Both ends are inclusive, so a box with equal corners still holds a point lying exactly there.
// Some tests pass inverted or infinite boxes on purpose.
struct Box {
    float minX, minZ, maxX, maxZ;
};

// Checks the candidates of the box: every point inside it is there, none twice, all indices valid,
// and no finite point outside a finite box.
void ExpectCovers(const PointGrid& grid, const std::vector<float>& xs, const std::vector<float>& zs, const Box& b,
                  const std::string& what) {
    std::vector<uint32_t> got;
    grid.Candidates(b.minX, b.minZ, b.maxX, b.maxZ, got);
    // A sorted copy brings duplicates side by side for adjacent_find and allows the binary search
    // further down.
    std::vector<uint32_t> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << what << ": a point listed twice";
    const bool finiteBox =
        std::isfinite(b.minX) && std::isfinite(b.minZ) && std::isfinite(b.maxX) && std::isfinite(b.maxZ);
    for (uint32_t i : got) {
        // The index must be checked before it is used on xs and zs below. A failed ASSERT leaves
        // this helper, not the calling test.
        ASSERT_LT(i, xs.size()) << what;
        const bool outside = xs[i] < b.minX || xs[i] > b.maxX || zs[i] < b.minZ || zs[i] > b.maxZ;
        // Loose points are candidates of any box, so being outside is an error just for finite
        // ones.
        if (finiteBox && std::isfinite(xs[i]) && std::isfinite(zs[i])) {
            EXPECT_FALSE(outside) << what << ": point " << i << " at (" << xs[i] << ", " << zs[i] << ") is outside";
        }
    }
    for (size_t i = 0; i < xs.size(); ++i) {
        // Comparisons with NaN are false, so a NaN point never counts as inside and is not
        // demanded here.
        const bool inside = xs[i] >= b.minX && xs[i] <= b.maxX && zs[i] >= b.minZ && zs[i] <= b.maxZ;
        if (inside) {
            EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), static_cast<uint32_t>(i)))
                << what << ": point " << i << " at (" << xs[i] << ", " << zs[i] << ") left out";
        }
    }
}

// Adds the points in array order, so index i in the grid's answers means xs[i] and zs[i]. Build
// comes last because points that were added but not built are not listed.
PointGrid Filled(const std::vector<float>& xs, const std::vector<float>& zs) {
    PointGrid grid;
    for (size_t i = 0; i < xs.size(); ++i) grid.Add(xs[i], zs[i]);
    grid.Build();
    return grid;
}

} // namespace

TEST(PointGridTest, EveryPointInsideABoxIsACandidate) {
    struct Case {
        const char* name;
        std::vector<float> xs, zs;
    };
    engine::Random rng(5);
    Case scattered{"scattered", {}, {}};
    Case onLines{"crowded on two lines", {}, {}};
    for (int i = 0; i < 400; ++i) {
        scattered.xs.push_back(rng.NextRange(-20.0f, 20.0f));
        scattered.zs.push_back(rng.NextRange(-8.0f, 12.0f));
        // Odd points lie on the line z = -2 and even ones on x = 3, which crowds a few cells and
        // leaves the others nearly empty.
        onLines.xs.push_back(i % 2 ? rng.NextRange(-10.0f, 10.0f) : 3.0f);
        onLines.zs.push_back(i % 2 ? -2.0f : rng.NextRange(-10.0f, 10.0f));
    }
    const std::vector<Case> cases = {
        scattered,
        onLines,
        {"one spot", std::vector<float>(50, 1.5f), std::vector<float>(50, -2.0f)},
        {"one point", {7.0f}, {7.0f}},
        {"cell edges", {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}},
        {"huge spread", {-3.0e38f, 3.0e38f, 0.0f, 1.0f}, {0.0f, 0.0f, -3.0e38f, 1.0f}},
        {"not finite", {kNaN, 1.0f, kInf, 2.0f, -kInf}, {0.0f, 1.0f, 0.0f, kNaN, 2.0f}},
    };
    for (const Case& c : cases) {
        const PointGrid grid = Filled(c.xs, c.zs);
        // These bounds are just below the largest float, so the box counts as finite although its
        // width, 6.8e38, overflows to infinity. The "huge spread" points do the same to the grid's
        // own extent.
        ExpectCovers(grid, c.xs, c.zs, {-3.4e38f, -3.4e38f, 3.4e38f, 3.4e38f}, std::string(c.name) + ", all");
        for (int q = 0; q < 200; ++q) {
            // Centres reach a little past the scattered points, which span -20 to 20 and -8 to 12,
            // so some boxes hang over the edge or miss the grid.
            const float x = rng.NextRange(-22.0f, 22.0f), z = rng.NextRange(-12.0f, 14.0f);
            // Every tenth box has no size at all.
            const float r = q % 10 == 0 ? 0.0f : rng.NextRange(0.0f, 6.0f);
            ExpectCovers(grid, c.xs, c.zs, {x - r, z - r, x + r, z + r},
                         std::string(c.name) + ", box " + std::to_string(q));
        }
        // A box shrunk onto a point must still find it, also where the point sits on a cell edge.
        // For a point that is not finite the box is not finite either.
        for (size_t i = 0; i < c.xs.size(); ++i)
            ExpectCovers(grid, c.xs, c.zs, {c.xs[i], c.zs[i], c.xs[i], c.zs[i]},
                         std::string(c.name) + ", on point " + std::to_string(i));
    }
}

TEST(PointGridTest, PointsThatAreNotFiniteAndBoxesThatAreNotFiniteListEverything) {
    // Points 1 and 3 are the loose ones; 0 and 2 are filed in cells.
    const std::vector<float> xs = {0.0f, kNaN, 5.0f, 9.0f};
    const std::vector<float> zs = {0.0f, 0.0f, 5.0f, kInf};
    const PointGrid grid = Filled(xs, zs);
    std::vector<uint32_t> got;
    grid.Candidates(100.0f, 100.0f, 101.0f, 101.0f, got);
    EXPECT_EQ(std::count(got.begin(), got.end(), 1u), 1) << "far from every finite point, the loose ones still";
    EXPECT_EQ(std::count(got.begin(), got.end(), 3u), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), 0u), 0) << "the cell far off the box is not visited";
    for (const Box& b : {Box{kNaN, 0.0f, 1.0f, 1.0f}, Box{0.0f, 0.0f, kInf, 1.0f}, Box{-kInf, -kInf, kInf, kInf}}) {
        grid.Candidates(b.minX, b.minZ, b.maxX, b.maxZ, got);
        // The exact order matters: a box that is not finite gives plain index order, where a
        // finite one lists the loose points last. The same vector is reused, so each call must
        // also replace its old contents.
        EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 2, 3}));
    }
}

TEST(PointGridTest, EmptyUnbuiltAndRebuiltGrids) {
    PointGrid grid;
    // The leftover 9 shows that a query empties the vector even when it finds nothing.
    std::vector<uint32_t> got = {9};
    grid.Add(1.0f, 1.0f);
    grid.Candidates(0.0f, 0.0f, 2.0f, 2.0f, got);
    EXPECT_TRUE(got.empty()) << "nothing before Build";
    grid.Build();
    grid.Candidates(0.0f, 0.0f, 2.0f, 2.0f, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0}));
    grid.Clear();
    grid.Build();
    grid.Candidates(-kInf, -kInf, kInf, kInf, got);
    EXPECT_TRUE(got.empty()) << "an empty grid lists nothing";
    grid.Add(4.0f, 4.0f);
    grid.Add(-4.0f, -4.0f);
    grid.Build();
    // Indices start again at 0 after Clear, so (4, 4) is point 0, and (-4, -4) is point 1 and
    // stays out.
    grid.Candidates(3.0f, 3.0f, 5.0f, 5.0f, got);
    EXPECT_EQ(got, (std::vector<uint32_t>{0})) << "the new set, not the old one";
}

// Visiting walks the candidates in the order Candidates lists them and stops where the visitor
// says, also among the points that are not finite (listed last).
TEST(PointGridTest, VisitingFollowsTheListAndStopsWhereTheVisitorSays) {
    engine::Random rng(9);
    std::vector<float> xs, zs;
    for (int i = 0; i < 120; ++i) {
        // Points 0, 30, 60 and 90 get a NaN and are loose, so even the inverted box below has
        // candidates.
        xs.push_back(i % 30 == 0 ? kNaN : rng.NextRange(-10.0f, 10.0f));
        zs.push_back(rng.NextRange(-10.0f, 10.0f));
    }
    const PointGrid grid = Filled(xs, zs);
    for (const Box& b : {Box{-3.0f, -3.0f, 4.0f, 2.0f}, Box{-kInf, -1.0f, 1.0f, 1.0f}, Box{2.0f, 2.0f, 1.0f, 1.0f}}) {
        std::vector<uint32_t> listed;
        grid.Candidates(b.minX, b.minZ, b.maxX, b.maxZ, listed);
        // An empty list would make listed.size() - 1 wrap around.
        ASSERT_FALSE(listed.empty());
        for (size_t stopAt : {size_t{0}, listed.size() / 2, listed.size() - 1, listed.size()}) {
            std::vector<uint32_t> seen;
            const bool whole = grid.ForEachCandidate(b.minX, b.minZ, b.maxX, b.maxZ, [&](uint32_t i) {
                seen.push_back(i);
                // Accepts stopAt candidates and refuses the next. With 10 listed, stopAt 0 sees
                // one, stopAt 9 sees all ten but still counts as stopped, and stopAt 10 never
                // refuses, so the visit returns true.
                return seen.size() <= stopAt;
            });
            const size_t expected = std::min(stopAt + 1, listed.size());
            EXPECT_EQ(whole, stopAt >= listed.size());
            EXPECT_EQ(seen, std::vector<uint32_t>(listed.begin(), listed.begin() + static_cast<long>(expected)));
        }
    }
}

// The runs of filed places hold every finite candidate of the box, each place once and every
// place at most once, and the points that are not finite are the loose ones; a box that is not
// finite, or covers every cell, is one run of every place; a run that returns false stops them.
TEST(PointGridTest, RunsOfFiledPlacesHoldEveryFiniteCandidate) {
    engine::Random rng(13);
    std::vector<float> xs, zs;
    for (int i = 0; i < 150; ++i) {
        // Points 0, 40, 80 and 120 become infinite here and 1, 51 and 101 NaN below: 7 loose and
        // 143 filed.
        xs.push_back(i % 40 == 0 ? kInf : rng.NextRange(-10.0f, 10.0f));
        zs.push_back(i % 50 == 1 ? kNaN : rng.NextRange(-6.0f, 6.0f));
    }
    const PointGrid grid = Filled(xs, zs);
    std::vector<uint32_t> loose;
    for (uint32_t i = 0; i < xs.size(); ++i)
        if (!std::isfinite(xs[i]) || !std::isfinite(zs[i])) loose.push_back(i);
    EXPECT_EQ(grid.Loose(), loose);
    ASSERT_EQ(grid.filed() + loose.size(), xs.size());

    struct Case {
        const char* name;
        Box box;
        // True where the box must come back as a single run over all filed places.
        bool whole;
    };
    const std::vector<Case> cases = {
        {"small", {-1.0f, -1.0f, 1.5f, 0.5f}, false},         {"a point", {2.0f, 2.0f, 2.0f, 2.0f}, false},
        {"far off", {50.0f, 50.0f, 60.0f, 60.0f}, false},     {"inverted", {3.0f, 3.0f, 1.0f, 1.0f}, false},
        {"everything", {-20.0f, -20.0f, 20.0f, 20.0f}, true}, {"not finite", {kNaN, 0.0f, 1.0f, 1.0f}, true},
        {"endless", {-kInf, -kInf, kInf, kInf}, true},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> places;
        int runs = 0;
        // A run is half open, from begin up to but not including end, and may not be empty. The
        // call returns true when no run asked to stop.
        EXPECT_TRUE(grid.ForEachRun(c.box.minX, c.box.minZ, c.box.maxX, c.box.maxZ, [&](uint32_t begin, uint32_t end) {
            EXPECT_LT(begin, end) << c.name;
            for (uint32_t k = begin; k < end; ++k) places.push_back(k);
            ++runs;
            return true;
        }));
        std::vector<uint32_t> points;
        for (uint32_t k : places) {
            ASSERT_LT(k, grid.filed()) << c.name;
            // A place is a position in the grid's own order; FiledIndex turns it back into the
            // index of the point.
            points.push_back(grid.FiledIndex(k));
        }
        std::sort(places.begin(), places.end());
        EXPECT_TRUE(std::adjacent_find(places.begin(), places.end()) == places.end()) << c.name << ": a place twice";
        std::vector<uint32_t> candidates;
        grid.Candidates(c.box.minX, c.box.minZ, c.box.maxX, c.box.maxZ, candidates);
        std::sort(points.begin(), points.end());
        // Checked in one direction, since runs may also hold points outside the box.
        for (uint32_t i : candidates) {
            if (!std::binary_search(loose.begin(), loose.end(), i)) {
                EXPECT_TRUE(std::binary_search(points.begin(), points.end(), i)) << c.name << ": point " << i;
            }
        }
        if (c.whole) {
            EXPECT_EQ(runs, 1) << c.name;
            EXPECT_EQ(places.size(), grid.filed()) << c.name;
        }
    }
    int runs = 0;
    // The band covers the full width but a small part of the height, so it is expected to break
    // into several runs. The second one returns false.
    EXPECT_FALSE(grid.ForEachRun(-20.0f, -1.0f, 20.0f, 1.0f, [&](uint32_t, uint32_t) { return ++runs < 2; }));
    EXPECT_EQ(runs, 2) << "the run that said stop is the last";
}

// The points of one cell are listed in the order they were added, in a grid of many cells.
TEST(PointGridTest, ACellListsItsPointsInTheOrderTheyCame) {
    engine::Random rng(17);
    std::vector<float> xs, zs;
    std::vector<uint32_t> spot;
    for (uint32_t i = 0; i < 200; ++i) {
        // Six points, 5, 42, 79, 116, 153 and 190, share one spot.
        const bool atSpot = i % 37 == 5;
        xs.push_back(atSpot ? 2.5f : rng.NextRange(-10.0f, 10.0f));
        zs.push_back(atSpot ? -1.5f : rng.NextRange(-10.0f, 10.0f));
        if (atSpot) spot.push_back(i);
    }
    const PointGrid grid = Filled(xs, zs);
    std::vector<uint32_t> got;
    grid.Candidates(2.5f, -1.5f, 2.5f, -1.5f, got);
    // The box has no size, so the points at the spot are the whole answer. It is compared unsorted
    // to check the order.
    EXPECT_EQ(got, spot);
}
