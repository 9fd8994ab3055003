/*
 * Builds a frame's command list on the CPU. Vertices are appended first, then indices are checked
 * and rebased onto the shared vertex array, and CommitDraw turns the new run of indices into a
 * draw command or extends the last one. AddTriangles and CommitTriangles chain these steps for a
 * single mesh.
 */
#include "engine/sdl/DrawFrame.h"

#include <algorithm>

namespace engine::sdl {

// The slow path of CopyTriangles, which overwrites from the start whatever the fast pass wrote to
// out. The count must be a multiple of three. With vertexCount 4, base 10 and indices 0 1 2 0 2 7,
// it writes 10 11 12, drops the second triangle for its 7, and returns 3.
std::size_t DrawFrame::KeepValid(const std::uint32_t* indices, std::size_t count, std::size_t vertexCount,
                                 std::uint32_t base, std::uint32_t* out) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; i += kIndicesPerTriangle) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        out[kept] = base + a;
        out[kept + 1] = base + b;
        out[kept + 2] = base + c;
        kept += kIndicesPerTriangle;
    }
    return kept;
}

void DrawFrame::Reset() {
    m_commands.clear();
    m_vertexCount = 0;
    m_indexCount = 0;
    m_drawCalls = 0;
}

void DrawFrame::AddClear(const PixelRect& viewport, bool color, bool depth, const Color& clearColor) {
    // A clear of neither buffer would change nothing on screen, yet would sit between two draws
    // and keep them from merging.
    if (!color && !depth) return;
    Command c;
    c.kind = Command::Kind::Clear;
    c.viewport = viewport;
    c.clearColor = color;
    c.clearDepth = depth;
    c.color = clearColor;
    m_commands.push_back(c);
}

int DrawFrame::AddTriangles(const PixelRect& viewport, const DrawState& state, const DrawVertex* vertices,
                            std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount) {
    // Read before AppendVertices, which moves m_vertexCount past the new vertices.
    const std::size_t first = m_vertexCount;
    DrawVertex* out = AppendVertices(vertexCount);
    std::copy(vertices, vertices + vertexCount, out);
    return CommitTriangles(viewport, state, first, vertexCount, indices, indexCount);
}

int DrawFrame::CommitTriangles(const PixelRect& viewport, const DrawState& state, std::size_t firstVertex,
                               std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount) {
    const std::size_t firstIndex = m_indexCount;
    const int added = AppendTriangles(firstVertex, vertexCount, indices, indexCount);
    if (added > 0) CommitDraw(viewport, state, firstIndex, 1);
    return added;
}

int DrawFrame::AppendTriangles(std::size_t firstVertex, std::size_t vertexCount, const std::uint32_t* indices,
                               std::size_t indexCount) {
    const std::size_t firstIndex = m_indexCount;
    // Room is made for every index because the fast pass may write them all before any is dropped.
    // The count then advances by the kept ones only: six indices with one bad triangle advance it
    // by 3 and return 1.
    Grow(m_indices, firstIndex + indexCount);
    const std::size_t kept = CopyTriangles(indices, indexCount, vertexCount, static_cast<std::uint32_t>(firstVertex),
                                           m_indices.data() + firstIndex);
    m_indexCount = firstIndex + kept;
    return static_cast<int>(kept / kIndicesPerTriangle);
}

void DrawFrame::CommitDraw(const PixelRect& viewport, const DrawState& state, std::size_t firstIndex, int items) {
    if (firstIndex >= m_indexCount) return;
    const auto added = static_cast<std::uint32_t>(m_indexCount - firstIndex);
    Command* last = m_commands.empty() ? nullptr : &m_commands.back();
    // A draw covers one unbroken run of indices, so the new run must start where the last one
    // ends: a draw at 0 with 6 indices takes in 3 more from index 6 and becomes 9. Only the last
    // command is considered, which keeps the drawing order.
    if (last && last->kind == Command::Kind::Draw && last->viewport == viewport && last->state == state &&
        last->firstIndex + last->indexCount == firstIndex) {
        last->indexCount += added;
        last->items += items;
    } else {
        Command c;
        c.kind = Command::Kind::Draw;
        c.viewport = viewport;
        c.state = state;
        c.firstIndex = static_cast<std::uint32_t>(firstIndex);
        c.indexCount = added;
        c.items = items;
        m_commands.push_back(c);
        ++m_drawCalls;
    }
}

} // namespace engine::sdl
