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
    // Counts per cell become each cell's end, then fill pointers that walk down to its start.
    m_vCellStart.assign(cells + 1, 0);
    m_vCellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(m_vX[i]) || !std::isfinite(m_vZ[i])) {
            m_vCellOf[i] = static_cast<uint32_t>(cells);
            continue;
        }
        const uint32_t c = static_cast<uint32_t>(CellZ(m_vZ[i]) * m_nCellsX + CellX(m_vX[i]));
        m_vCellOf[i] = c;
        ++m_vCellStart[c];
    }
    for (size_t c = 1; c < cells; ++c) m_vCellStart[c] += m_vCellStart[c - 1];
    m_vCellStart[cells] = static_cast<uint32_t>(filed);
    m_vOrder.resize(filed);
    // Walking the points backwards, each filled from its cell's end down, keeps each cell
    // ascending and leaves each fill pointer at its cell's start.
    for (size_t i = n; i-- > 0;) {
        const uint32_t c = m_vCellOf[i];
        if (c != cells) m_vOrder[--m_vCellStart[c]] = Filed{static_cast<uint32_t>(i), m_vX[i], m_vZ[i]};
    }
    m_bBuilt = true;
}

void PointGrid::Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out) const {
    out.clear();
    ForEachCandidate(minX, minZ, maxX, maxZ, [&out](uint32_t i) {
        out.push_back(i);
        return true;
    });
}

} // namespace engine
