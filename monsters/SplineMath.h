#pragma once
#include <cstddef>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "monsters/RNSData.h"

// The cubic Hermite curve shared by the path splines (RNS, FastRNS): tangents from the
// neighbouring nodes, one coefficient matrix per segment, and the lookup by the fraction of the
// chord length. Every function guards what the data may hold: no node, one node, zero-length
// segments and out-of-range indexes give a point or a zero vector, never NaN or a read past the
// nodes.
class SplineMath {
public:
    SplineMath() = delete;

    // A vector this short or shorter normalises to zero.
    static constexpr float kNormalizeEpsilon = 0.00001f;
    // Paths of up to this many nodes are looked up by a scan of their running lengths, longer ones
    // by a binary search.
    static constexpr size_t kScanNodes = 24;

    // Rows (2, -2, 1, 1), (-3, 3, -2, -1), (0, 0, 1, 0), (1, 0, 0, 0).
    static engine::Matrix4x4 HermiteBasis();
    // The unit vector along v, or zero when |v| <= kNormalizeEpsilon.
    static engine::Vector3 Normalize(const engine::Vector3& v);

    // Segment lengths into nodes[0..n-2].distance and their sum, in node order (the last node's
    // distance is left as it is).
    static float BuildDistances(RNSData* nodes, size_t n);
    // Every node's tangent: interior nodes first, then node 0, then node n-1 (which uses node
    // n-2's new tangent). Nothing for n < 2.
    static void BuildTangents(RNSData* nodes, size_t n);
    // The derived tangent of the first node of segment index -> index+1; zero for an index
    // without such a segment or a zero-length segment.
    static engine::Vector3 StartVelocity(const RNSData* nodes, size_t n, int index);
    // The derived tangent of the last node of segment index-1 -> index; zero likewise.
    static engine::Vector3 EndVelocity(const RNSData* nodes, size_t n, int index);
    // cur.matrix = transpose(hermite x G), G rows (P0, 0), (P1, 0), (T0, 0), (T1, 0) with both end
    // tangents scaled by the segment's length cur.distance.
    static void CalcMatrix(RNSData& cur, const RNSData& next, const engine::Matrix4x4& hermite);
    // The same cubic from explicit end points and (already scaled) tangents, at local parameter u.
    static engine::Vector3 EvalHermite(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& t0,
                                       const engine::Vector3& t1, float u, const engine::Matrix4x4& hermite);
    // The first three components of m x (u^3, u^2, u, 1).
    static engine::Vector3 EvalCubic(const engine::Matrix4x4& m, float u);
    // The point at chord fraction `time`: the first node at or below 0 (and for NaN), the last at
    // or above 1, otherwise the segment whose running length first reaches time x maxDistance, at
    // a parameter linear in chord length. `fallback` when there is no node.
    static engine::Vector3 Lookup(const RNSData* nodes, size_t n, float maxDistance, float time,
                                  const engine::Vector3& fallback);
    // The same point, found from `ends` (a scan or a binary search): ends[i] is the running length through
    // segment i, summed in node order (ends[i] = ends[i - 1] + nodes[i].distance, from 0), one per
    // node. Every distance must be a number at or above 0. Gives exactly what Lookup gives.
    static engine::Vector3 LookupSorted(const RNSData* nodes, const float* ends, size_t n, float maxDistance,
                                        float time, const engine::Vector3& fallback);
};
