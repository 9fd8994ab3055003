// The draw frame's triangle copy: whole triangles with every index below the vertex count are kept,
// in order and carried by the base; anything else is dropped, however large the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/DrawFrame.h"

using engine::sdl::DrawFrame;

namespace {

constexpr std::uint32_t kBase = 100;
constexpr std::uint32_t kTop = 0x80000000u;

struct CopyCase {
    std::string name;
    std::vector<std::uint32_t> indices;
    std::size_t vertexCount;
    std::vector<std::uint32_t> kept; // before the base is added
};

TEST(DrawFrameTest, CopyTrianglesKeepsWholeTrianglesInRange) {
    const std::vector<CopyCase> cases = {
        {"two triangles of a quad", {0, 1, 2, 2, 3, 0}, 4, {0, 1, 2, 2, 3, 0}},
        {"highest index just in range", {3, 2, 1}, 4, {3, 2, 1}},
        {"an index at the vertex count", {0, 1, 2, 2, 4, 0}, 4, {0, 1, 2}},
        {"an index with the top bit set", {0, 1, 2, kTop + 1, 0, 1}, 4, {0, 1, 2}},
        {"the largest index", {0xFFFFFFFFu, 0, 1, 0, 1, 2}, 4, {0, 1, 2}},
        {"no vertices", {0, 0, 0}, 0, {}},
        {"a broken triangle at the end", {0, 1, 2, 3, 0}, 4, {0, 1, 2}},
        // Differences that wrap past the top bit must not pass for in range.
        {"index far above a count past half the range", {0, 1, kTop - 1}, kTop - 2, {}},
        {"a count above half the range", {kTop + 1, 0, 1}, std::size_t{kTop} + 5, {kTop + 1, 0, 1}},
        {"three quads",
         {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8},
         12,
         {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}},
        {"many triangles, one bad in the middle",
         {0, 1, 2, 1, 2, 3, 2, 3, 9, 3, 4, 5, 4, 5, 0},
         6,
         {0, 1, 2, 1, 2, 3, 3, 4, 5, 4, 5, 0}},
    };
    for (const CopyCase& c : cases) {
        std::vector<std::uint32_t> out(c.indices.size(), 0xDEADu);
        const std::size_t n =
            DrawFrame::CopyTriangles(c.indices.data(), c.indices.size(), c.vertexCount, kBase, out.data());
        std::vector<std::uint32_t> expected = c.kept;
        for (std::uint32_t& i : expected) i += kBase;
        out.resize(n);
        EXPECT_EQ(out, expected) << c.name;
    }
}

} // namespace
