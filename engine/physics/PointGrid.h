#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A bucket grid over points on the ground plane (x and z), for many range questions asked
// between two changes of the points. Add the points (each gets the next index, from 0), Build
// once, then ask Candidates as often as needed: the indices of every point whose position lies
// inside a box (edges included), each once, in no fixed order (ascending within a cell). Only the
// cells the box covers are visited, and only their points inside the box are listed. A point with
// a coordinate that is not finite is listed for every box. A box with a bound that is not finite
// lists every point in ascending order; one that covers the whole grid lists its points inside
// the box in ascending order.
//
// Cost: Build is linear in the points (a counting sort into a few cells a point, never more than
// kMaxCellsPerSide a side); a query visits the cells the box covers. Once the lists have grown to
// the largest set, nothing is allocated.
class PointGrid {
public:
    static constexpr int kMaxCellsPerSide = 128;

    // Starts a new set of points; the storage is kept.
    void Clear();
    void Add(float x, float z) {
        m_vX.push_back(x);
        m_vZ.push_back(z);
        m_bBuilt = false;
    }
    // Files the points added since Clear; until then Candidates lists nothing.
    void Build();
    bool built() const { return m_bBuilt; }
    size_t size() const { return m_vX.size(); }

    // Empties `out` and fills it with the points that may lie in [minX, maxX] x [minZ, maxZ].
    void Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out) const;
    // Calls visit(index) for the same points in the same order, without listing them, until visit
    // returns false. False when visit stopped it.
    template <typename Visit>
    bool ForEachCandidate(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const;

    // For callers that keep their own copy of each point in filing order: the finite points are
    // filed at places 0 .. filed() - 1 (FiledIndex(k) is the point at place k), cell by cell, and
    // run(begin, end) is called for the runs of places the cells a box covers hold, row by row, until
    // it returns false; a box with a bound that is not finite, or one over every cell, is one run
    // of every place. A run may hold points outside the box: the caller tests each. The points that
    // are not finite are never filed (Loose() lists them, ascending): they are the caller's to add.
    // False when run stopped it.
    template <typename Run>
    bool ForEachRun(float minX, float minZ, float maxX, float maxZ, Run&& run) const;
    size_t filed() const { return m_vOrder.size(); }
    uint32_t FiledIndex(size_t k) const { return m_vOrder[k].index; }
    const std::vector<uint32_t>& Loose() const { return m_vLoose; }

private:
    // The cells a box covers: rows z0..z1 of columns x0..x1; every point, in index order, when
    // `everything` (each listed when `unbounded`, a bound not being finite); no cell when `none`.
    struct Span {
        int x0, x1, z0, z1;
        bool everything;
        bool unbounded;
        bool none;
    };
    // Whether point i has a coordinate that is not finite.
    bool IsLoose(size_t i) const { return m_vCellOf[i] == m_vCellStart.size() - 1; }
    // The cells a box covers, by the rules above.
    // Always inline: the questions that ask it are the hot path, and the call cost more than the
    // rules themselves.
    [[gnu::always_inline]] Span SpanOf(float minX, float minZ, float maxX, float maxZ) const {
        Span span{CellX(minX), CellX(maxX), CellZ(minZ), CellZ(maxZ), false, false, false};
        span.unbounded = !std::isfinite(minX) || !std::isfinite(minZ) || !std::isfinite(maxX) || !std::isfinite(maxZ);
        span.everything =
            span.unbounded || (span.x0 == 0 && span.z0 == 0 && span.x1 == m_nCellsX - 1 && span.z1 == m_nCellsZ - 1);
        span.none = !(minX <= maxX && minZ <= maxZ);
        return span;
    }
    // The cell of a place `c` cells from the grid's low edge, within 0 .. n - 1 (0 for no number).
    // Truncation is the floor for the positive places that reach it; the last cell's index is
    // whole, so clamping before or after the floor is the same. The clamp keeps a place that is
    // not a number through the upper bound and turns it into 0 at the lower, without a branch.
    static int CellAt(float c, int n) {
        const float upper = static_cast<float>(n - 1);
        const float below = upper < c ? upper : c;
        return static_cast<int>(0.0f < below ? below : 0.0f);
    }
    int CellX(float x) const { return CellAt((x - m_fMinX) * m_fInvCell, m_nCellsX); }
    int CellZ(float z) const { return CellAt((z - m_fMinZ) * m_fInvCell, m_nCellsZ); }

    std::vector<float> m_vX;
    std::vector<float> m_vZ;
    // A filed point: its index and position, so a visit reads the cell's run alone.
    struct Filed {
        uint32_t index;
        float x;
        float z;
    };
    // The points of cell c are m_vOrder[m_vCellStart[c] .. m_vCellStart[c + 1]), ascending.
    std::vector<uint32_t> m_vCellStart;
    std::vector<Filed> m_vOrder;
    std::vector<uint32_t> m_vCellOf;
    // Points with a coordinate that is not finite, ascending.
    std::vector<uint32_t> m_vLoose;
    float m_fMinX = 0.0f;
    float m_fMinZ = 0.0f;
    float m_fInvCell = 1.0f;
    int m_nCellsX = 0;
    int m_nCellsZ = 0;
    bool m_bBuilt = false;
};

template <typename Visit>
bool PointGrid::ForEachCandidate(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const {
    if (!m_bBuilt) return true;
    const Span span = SpanOf(minX, minZ, maxX, maxZ);
    const auto inside = [&](float x, float z) { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; };
    if (span.everything) {
        for (size_t i = 0; i < m_vX.size(); ++i)
            if ((span.unbounded || inside(m_vX[i], m_vZ[i]) || IsLoose(i)) && !visit(static_cast<uint32_t>(i)))
                return false;
        return true;
    }
    if (!span.none) {
        for (int z = span.z0; z <= span.z1; ++z) {
            // The cells of a row lie side by side in the order, so a row's cells are one run.
            const size_t row = static_cast<size_t>(z) * static_cast<size_t>(m_nCellsX);
            const uint32_t end = m_vCellStart[row + static_cast<size_t>(span.x1) + 1];
            for (uint32_t k = m_vCellStart[row + static_cast<size_t>(span.x0)]; k < end; ++k)
                if (const Filed& f = m_vOrder[k]; inside(f.x, f.z) && !visit(f.index)) return false;
        }
    }
    for (uint32_t i : m_vLoose)
        if (!visit(i)) return false;
    return true;
}

template <typename Run>
bool PointGrid::ForEachRun(float minX, float minZ, float maxX, float maxZ, Run&& run) const {
    if (!m_bBuilt) return true;
    const Span span = SpanOf(minX, minZ, maxX, maxZ);
    if (span.everything) return m_vOrder.empty() || run(uint32_t{0}, static_cast<uint32_t>(m_vOrder.size()));
    if (span.none) return true;
    for (int z = span.z0; z <= span.z1; ++z) {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(m_nCellsX);
        const uint32_t begin = m_vCellStart[row + static_cast<size_t>(span.x0)];
        const uint32_t end = m_vCellStart[row + static_cast<size_t>(span.x1) + 1];
        if (begin < end && !run(begin, end)) return false;
    }
    return true;
}

} // namespace engine
