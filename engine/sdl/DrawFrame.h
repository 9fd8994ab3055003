#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine::sdl {

// A vertex ready for the graphics card: clip-space position (x, y, z, w, before the divide),
// texture coordinate and colour.
struct DrawVertex {
    float x = 0, y = 0, z = 0, w = 1;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// A rectangle of window pixels, origin at the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Everything a draw call depends on besides its geometry. Equal states may share one call.
struct DrawState {
    std::uint32_t texture = 0; // backend texture name; 0 draws untextured (white)
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    bool depthWrite = false;
    bool operator==(const DrawState&) const = default;
};

// One frame as a list of commands over shared vertex and index arrays, built on the CPU from the
// render model and then replayed by the graphics code (again for a screenshot, so the picture is
// exactly the frame that was shown).
//
// Triangles added in a row with the same viewport and state merge into the previous draw command:
// that is the batching, and the number of draw commands is the number of draw calls.
//
// The arrays keep their size from frame to frame (Reset only forgets the contents), so once they
// have grown to a frame's size, building the next frame allocates nothing.
class DrawFrame {
public:
    struct Command {
        enum class Kind { Clear, Draw };
        Kind kind = Kind::Draw;
        PixelRect viewport;
        // Clear
        bool clearColor = false;
        bool clearDepth = false;
        Color color;
        // Draw
        DrawState state;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        int items = 0; // pieces of geometry merged into this call
    };

    void Reset();
    void AddClear(const PixelRect& viewport, bool color, bool depth, const Color& clearColor);
    // Appends triangles over `vertexCount` new vertices; `indices` count from the first of them and
    // must be below vertexCount (a triangle with an index out of range is dropped). Merges with the
    // previous draw command when the viewport and state match. Returns the triangles kept.
    int AddTriangles(const PixelRect& viewport, const DrawState& state, const DrawVertex* vertices,
                     std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);
    // Room for `count` vertices at the end of the vertex array, to be filled in place and then
    // committed with CommitTriangles (avoids a copy for big meshes). The room is not cleared, and
    // the pointer holds until the next append.
    DrawVertex* AppendVertices(std::size_t count) {
        const std::size_t first = m_vertexCount;
        Grow(m_vertices, first + count);
        m_vertexCount = first + count;
        return m_vertices.data() + first;
    }
    int CommitTriangles(const PixelRect& viewport, const DrawState& state, std::size_t firstVertex,
                        std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);
    // The two halves of CommitTriangles, for many meshes drawn as one call: AppendTriangles adds
    // the indices (checked the same way) with no draw command and returns the triangles kept;
    // CommitDraw makes every index appended from `firstIndex` on one draw of `items` pieces
    // (merged with the previous draw command when they match; nothing when there are none).
    int AppendTriangles(std::size_t firstVertex, std::size_t vertexCount, const std::uint32_t* indices,
                        std::size_t indexCount);
    // Room for `count` indices at the end of the index array, to be filled in place with indices
    // already checked and counted from the frame's first vertex (see CopyTriangles), then made a
    // draw with CommitDraw. The room is not cleared, and the pointer holds until the next append.
    std::uint32_t* AppendIndices(std::size_t count) {
        const std::size_t first = m_indexCount;
        Grow(m_indices, first + count);
        m_indexCount = first + count;
        return m_indices.data() + first;
    }
    // The check of AppendTriangles: writes base + index for the whole triangles of `indices` whose
    // three indices are below vertexCount, in order, to `out` (room for `count`); returns the
    // indices written.
    static std::size_t CopyTriangles(const std::uint32_t* indices, std::size_t count, std::size_t vertexCount,
                                     std::uint32_t base, std::uint32_t* out) {
        const std::size_t whole = count - count % kIndicesPerTriangle;
        // Meshes are nearly always well formed: copied in one pass without branches, and copied
        // again triangle by triangle only when an index was out of range. With both below 2^31, an
        // index is below the vertex count exactly when their difference borrows (its top bit is
        // set): the differences are and-ed and the indices or-ed, which vectorises without the
        // unsigned comparisons that SSE2 lacks.
        constexpr std::uint32_t kTop = 0x80000000u;
        if (vertexCount > kTop) return KeepValid(indices, whole, vertexCount, base, out);
        const auto n = static_cast<std::uint32_t>(vertexCount);
        std::uint32_t borrowed = kTop, any = 0;
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint32_t index = indices[i];
            borrowed &= index - n;
            any |= index;
            out[i] = base + index;
        }
        if ((borrowed & kTop) == 0 || (any & kTop) != 0) return KeepValid(indices, whole, vertexCount, base, out);
        return whole;
    }
    void CommitDraw(const PixelRect& viewport, const DrawState& state, std::size_t firstIndex, int items);

    const std::vector<Command>& commands() const { return m_commands; }
    std::span<const DrawVertex> vertices() const { return {m_vertices.data(), m_vertexCount}; }
    std::span<const std::uint32_t> indices() const { return {m_indices.data(), m_indexCount}; }
    int drawCalls() const { return m_drawCalls; }
    int triangles() const { return static_cast<int>(m_indexCount / kIndicesPerTriangle); }

    static constexpr std::size_t kIndicesPerTriangle = 3;

private:
    // Writes base + index for the triangles whose three indices are below vertexCount; returns the
    // indices written.
    static std::size_t KeepValid(const std::uint32_t* indices, std::size_t count, std::size_t vertexCount,
                                 std::uint32_t base, std::uint32_t* out);

    // Makes `v` hold at least `count` elements, growing by doubling.
    template <class T>
    static void Grow(std::vector<T>& v, std::size_t count) {
        if (count > v.size()) v.resize(count > 2 * v.size() ? count : 2 * v.size());
    }

    std::vector<Command> m_commands;
    std::vector<DrawVertex> m_vertices;   // the first m_vertexCount are this frame's
    std::vector<std::uint32_t> m_indices; // the first m_indexCount are this frame's
    std::size_t m_vertexCount = 0;
    std::size_t m_indexCount = 0;
    int m_drawCalls = 0;
};

} // namespace engine::sdl
