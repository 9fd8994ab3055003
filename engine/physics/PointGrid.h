#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A bucket grid over points on the ground plane (x and z), for many range questions asked
// between two changes of the points. Add the points (each gets the next index, from 0), Build
// once, then ask Candidates as often as needed: the indices of every point whose position lies
// inside a box, each once, in no fixed order (ascending within a cell). The answer is a superset
// (whole cells are listed): the caller tests each candidate exactly. A point with a coordinate
// that is not finite is listed for every box. A box with a bound that is not finite, or that
// covers the whole grid, lists every point in ascending order.
//
// Cost: Build is linear in the points (a counting sort into a few cells a point, never more than
// kMaxCellsPerSide a side); a query visits the cells the box covers. Once the lists have grown to
// the largest set, nothing is allocated.
class PointGrid {
public:
    static constexpr int kMaxCellsPerSide = 128;

    // Starts a new set of points; the storage is kept.
    void Clear();
    void Add(float x, float z);
    // Files the points added since Clear; until then Candidates lists nothing.
    void Build();
    bool built() const { return m_bBuilt; }
    size_t size() const { return m_vX.size(); }

    // Empties `out` and fills it with the points that may lie in [minX, maxX] x [minZ, maxZ].
    void Candidates(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out) const;

private:
    int CellX(float x) const;
    int CellZ(float z) const;

    std::vector<float> m_vX;
    std::vector<float> m_vZ;
    // The points of cell c are m_vOrder[m_vCellStart[c] .. m_vCellStart[c + 1]), ascending.
    std::vector<uint32_t> m_vCellStart;
    std::vector<uint32_t> m_vOrder;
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

} // namespace engine
