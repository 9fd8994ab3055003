#include "engine/physics/PointGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The smallest cell side, so points all in one spot still give a usable grid.
constexpr float kMinCell = 1.0e-4f;
// Points usually crowd along lines (paths), so cells are made smaller than one a point would give.
constexpr float kCellsPerPoint = 4.0f;
} // namespace

void PointGrid::Clear() {
    m_vX.clear();
    m_vZ.clear();
    m_vLoose.clear();
    m_nCellsX = m_nCellsZ = 0;
    m_bBuilt = false;
}

void PointGrid::Add(float x, float z) {
    m_vX.push_back(x);
    m_vZ.push_back(z);
    m_bBuilt = false;
}

namespace {
// The cell of a place `c` cells from the grid's low edge, within 0 .. n - 1 (0 for no number).
// Truncation is the floor for the positive places that reach it; the last cell's index is whole,
// so clamping before or after the floor is the same. The clamp keeps a place that is not a number
// through the upper bound and turns it into 0 at the lower, without a branch.
int CellAt(float c, int n) {
    const float upper = static_cast<float>(n - 1);
    const float below = upper < c ? upper : c;
    return static_cast<int>(0.0f < below ? below : 0.0f);
}
} // namespace

int PointGrid::CellX(float x) const { return CellAt((x - m_fMinX) * m_fInvCell, m_nCellsX); }

int PointGrid::CellZ(float z) const { return CellAt((z - m_fMinZ) * m_fInvCell, m_nCellsZ); }

namespace {
// Cells along a side of length `side` with cells of 1 / invCell, within 1 .. the limit.
int CellsAlong(float side, float invCell) {
    const float f = side * invCell;
    if (!(f < static_cast<float>(PointGrid::kMaxCellsPerSide - 1))) return PointGrid::kMaxCellsPerSide;
    return static_cast<int>(f) + 1;
}
} // namespace

void PointGrid::Build() {
    const size_t n = m_vX.size();
    m_vLoose.clear();
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const float x = m_vX[i], z = m_vZ[i];
        if (!std::isfinite(x) || !std::isfinite(z)) {
            m_vLoose.push_back(static_cast<uint32_t>(i));
            continue;
        }
        if (!any) {
            minX = maxX = x;
            minZ = maxZ = z;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    const size_t filed = n - m_vLoose.size();
    const float w = maxX - minX, h = maxZ - minZ;
    m_fMinX = minX;
    m_fMinZ = minZ;
    if (filed == 0 || !std::isfinite(w) || !std::isfinite(h)) {
        // One cell holds everything (a spread too wide for a float grid is not worth one).
        m_fInvCell = 0.0f;
        m_nCellsX = m_nCellsZ = 1;
    } else {
        // About kCellsPerPoint cells a point, within the side limit.
        float cell = std::sqrt(w * h / (static_cast<float>(filed) * kCellsPerPoint));
        if (!std::isfinite(cell)) cell = std::max(w, h);
        cell = std::max(
            {cell, w / static_cast<float>(kMaxCellsPerSide), h / static_cast<float>(kMaxCellsPerSide), kMinCell});
        m_fInvCell = 1.0f / cell;
        m_nCellsX = CellsAlong(w, m_fInvCell);
        m_nCellsZ = CellsAlong(h, m_fInvCell);
    }

    const size_t cells = static_cast<size_t>(m_nCellsX) * static_cast<size_t>(m_nCellsZ);
    // Counts per cell, shifted by one, become each cell's start; then a fill pointer per cell.
    m_vCellStart.assign(cells + 1, 0);
    m_vCellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(m_vX[i]) || !std::isfinite(m_vZ[i])) {
            m_vCellOf[i] = static_cast<uint32_t>(cells);
            continue;
        }
        const uint32_t c = static_cast<uint32_t>(CellZ(m_vZ[i]) * m_nCellsX + CellX(m_vX[i]));
        m_vCellOf[i] = c;
        ++m_vCellStart[c + 1];
    }
    for (size_t c = 0; c < cells; ++c) m_vCellStart[c + 1] += m_vCellStart[c];
    m_vOrder.resize(filed);
    // Walking the points in order keeps each cell ascending. The fill pointers end at each cell's
    // end, the next cell's start, so they are shifted back afterwards.
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = m_vCellOf[i];
        if (c != cells) m_vOrder[m_vCellStart[c]++] = Filed{static_cast<uint32_t>(i), m_vX[i], m_vZ[i]};
    }
    for (size_t c = cells; c > 0; --c) m_vCellStart[c] = m_vCellStart[c - 1];
    m_vCellStart[0] = 0;
    m_bBuilt = true;
}

PointGrid::Span PointGrid::SpanOf(float minX, float minZ, float maxX, float maxZ) const {
    Span span{CellX(minX), CellX(maxX), CellZ(minZ), CellZ(maxZ), false, false, false};
    span.unbounded = !std::isfinite(minX) || !std::isfinite(minZ) || !std::isfinite(maxX) || !std::isfinite(maxZ);
    span.everything =
        span.unbounded || (span.x0 == 0 && span.z0 == 0 && span.x1 == m_nCellsX - 1 && span.z1 == m_nCellsZ - 1);
    span.none = !(minX <= maxX && minZ <= maxZ);
    return span;
}

void PointGrid::Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out) const {
    out.clear();
    ForEachCandidate(minX, minZ, maxX, maxZ, [&out](uint32_t i) {
        out.push_back(i);
        return true;
    });
}

} // namespace engine
