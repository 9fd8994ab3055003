#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "monsters/RNSData.h"

// The cubic Hermite curve shared by the path splines (RNS, FastRNS, OXT_RNS, SNS): tangents from the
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
    // n-2's new tangent). Nothing for n < 2. Node is RNSData or any node with position, velocity
    // and distance.
    template <class Node>
    static void BuildTangents(Node* nodes, size_t n);
    // The derived tangent of the first node of segment index -> index+1; zero for an index
    // without such a segment or a zero-length segment.
    template <class Node>
    static engine::Vector3 StartVelocity(const Node* nodes, size_t n, int index);
    // The derived tangent of the last node of segment index-1 -> index; zero likewise.
    template <class Node>
    static engine::Vector3 EndVelocity(const Node* nodes, size_t n, int index);
    // One smoothing pass: every interior tangent becomes the average of the two derived ones
    // (EndVelocity and StartVelocity), each weighted by the length of the segment on the other
    // side; the end tangents become the derived ones. Nothing for n < 2.
    template <class Node>
    static void Smooth(Node* nodes, size_t n);
    // cur.matrix = transpose(hermite x G), G rows (P0, 0), (P1, 0), (T0, 0), (T1, 0) with both end
    // tangents scaled by the segment's length cur.distance.
    static void CalcMatrix(RNSData& cur, const RNSData& next, const engine::Matrix4x4& hermite);
    // The same cubic from explicit end points and (already scaled) tangents, at local parameter u.
    static engine::Vector3 EvalHermite(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& t0,
                                       const engine::Vector3& t1, float u, const engine::Matrix4x4& hermite);
    // The first three components of m x (u^3, u^2, u, 1).
    static engine::Vector3 EvalCubic(const engine::Matrix4x4& m, float u) {
        // Column by column (the fourth row is 0).
        const float u2 = u * u;
        const float u3 = u2 * u;
        const float* c = m.m;
        return {c[0] * u3 + c[4] * u2 + c[8] * u + c[12], c[1] * u3 + c[5] * u2 + c[9] * u + c[13],
                c[2] * u3 + c[6] * u2 + c[10] * u + c[14]};
    }
    // The point at chord fraction `time`: the first node at or below 0 (and for NaN), the last at
    // or above 1, otherwise the segment whose running length first reaches time x maxDistance, at
    // a parameter linear in chord length. `fallback` when there is no node.
    static engine::Vector3 Lookup(const RNSData* nodes, size_t n, float maxDistance, float time,
                                  const engine::Vector3& fallback);
    // The same point, found from `ends` (a scan or a binary search): ends[i] is the running length through
    // segment i, summed in node order (ends[i] = ends[i - 1] + nodes[i].distance, from 0), one per
    // node. Every distance must be a number at or above 0. Gives exactly what Lookup gives.
    // With `hint`, the segment found last time for a nearby time is tried first (then the one after
    // it), and the one found is written back: a walker moving along the path finds its segment at
    // once. The point is the same with any hint.
    static engine::Vector3 LookupSorted(const RNSData* nodes, const float* ends, size_t n, float maxDistance,
                                        float time, const engine::Vector3& fallback, size_t* hint = nullptr);

    // A flat strip laid along a path in the x-z plane, relative to `origin`: `sections` quads, quad
    // k from the point at k / sections to (k + 1) / sections, each of four vertices (left and right
    // at its start, then at its end, `width` apart and turned to face along the path; a quad starts
    // where the one before it ends), with triangles (v, v + 3, v + 1) and (v + 2, v + 3, v).
    struct Strip {
        std::vector<engine::Vector3> vertices;
        std::vector<uint32_t> triangles;
    };
    static Strip BuildStrip(const std::function<engine::Vector3(float)>& pointAt, int sections, float width,
                            const engine::Vector3& origin);
    // The UVs of such a strip with a texture rectangle per quad: `dot` on every `dotsAfter`-th quad
    // (never when 0), `line` on the others.
    static std::vector<engine::Vector2> SectionUVs(int sections, int dotsAfter, const engine::Rect& line,
                                                   const engine::Rect& dot);

    static constexpr size_t kStripQuadVertices = 4;
    static constexpr size_t kStripQuadIndices = 6;

private:
    static constexpr float kHalf = 0.5f;
    static constexpr float kThree = 3.0f;
};

template <class Node>
engine::Vector3 SplineMath::StartVelocity(const Node* nodes, size_t n, int index) {
    if (index < 0 || static_cast<size_t>(index) + 1 >= n) return engine::Vector3::Zero();
    const Node& a = nodes[index];
    const Node& b = nodes[index + 1];
    if (!(a.distance > 0.0f)) return engine::Vector3::Zero();
    return ((b.position - a.position) * kThree / a.distance - b.velocity) * kHalf;
}

template <class Node>
engine::Vector3 SplineMath::EndVelocity(const Node* nodes, size_t n, int index) {
    if (index < 1 || static_cast<size_t>(index) >= n) return engine::Vector3::Zero();
    const Node& a = nodes[index - 1];
    const Node& b = nodes[index];
    if (!(a.distance > 0.0f)) return engine::Vector3::Zero();
    return ((b.position - a.position) * kThree / a.distance - a.velocity) * kHalf;
}

template <class Node>
void SplineMath::BuildTangents(Node* nodes, size_t n) {
    if (n < 2) return;
    for (size_t i = 1; i + 1 < n; ++i) {
        const engine::Vector3 toNext = Normalize(nodes[i + 1].position - nodes[i].position);
        const engine::Vector3 toPrev = Normalize(nodes[i - 1].position - nodes[i].position);
        nodes[i].velocity = Normalize(toNext - toPrev);
    }
    nodes[0].velocity = StartVelocity(nodes, n, 0);
    nodes[n - 1].velocity = EndVelocity(nodes, n, static_cast<int>(n - 1));
}

template <class Node>
void SplineMath::Smooth(Node* nodes, size_t n) {
    if (n < 2) return;
    std::vector<engine::Vector3> next(n);
    next[0] = StartVelocity(nodes, n, 0);
    for (size_t k = 1; k + 1 < n; ++k) {
        const float dPrev = nodes[k - 1].distance;
        const float dNext = nodes[k].distance;
        const float sum = dPrev + dNext;
        const engine::Vector3 e = EndVelocity(nodes, n, static_cast<int>(k));
        const engine::Vector3 s = StartVelocity(nodes, n, static_cast<int>(k));
        next[k] = sum > 0.0f ? (e * dNext + s * dPrev) / sum : engine::Vector3::Zero();
    }
    next[n - 1] = EndVelocity(nodes, n, static_cast<int>(n - 1));
    for (size_t k = 0; k < n; ++k) nodes[k].velocity = next[k];
}
