#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "monsters/RNSData.h"
#include "monsters/SplineMath.h"

namespace engine {
class Mesh;
}

// The path a walker follows: a piecewise cubic Hermite curve through the world positions of the
// object's children, in child order, with tangents that bend smoothly through every control point.
// A point is addressed by `time`, the fraction 0..1 of the chord length (the summed straight
// distances between consecutive control points); inside a segment the position is linear in chord
// length, not in true arc length. `time` at or below 0 gives the first control point exactly, at
// or above 1 the last one. Callers take a direction from two points a little apart.
//
// The curve is built when the object wakes and again by every Init; moving a child changes nothing
// until the next Init. A lookup reads the running segment lengths (kept side by side) plus one
// cached cubic and allocates nothing. A path with fewer than two distinct control points or with a zero-length
// segment is reported when the object wakes; its lookups still give control points, never NaN.
//
// The menu camera also interpolates a turn angle and an orthographic size along the path, and a
// tool can build a textured strip mesh along it (Generate).
class RNS : public engine::Component {
public:
    // Colour of the path's debug drawing.
    enum DrawColor { WHITE = 0, BLACK = 1, RED = 2, GREEN = 3, BLUE = 4, CYAN = 5, MAGENTA = 6, YELLOW = 7, GOLD = 8 };
    ENGINE_ENUM_NAMES(friend, DrawColor, WHITE, BLACK, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW, GOLD)

    static constexpr float kDirectionStep = 0.05f; // half the distance callers take a direction over

    // ---- designer-set ----
    float m_fTestPosition = 0.0f;
    float StartAngle = 0.0f;
    float EndAngle = 0.0f;
    float _StartOrthographicSize = 0.0f;
    float _EndOrthographicSize = 0.0f;
    bool _DrawPath = true;
    DrawColor m_drawColor = WHITE;

    static void Describe(engine::TypeBuilder& b);
    // Builds the curve and reports a path that walkers cannot follow, naming the object.
    void Awake() override;

    // Rebuilds the whole curve from the children's current world positions.
    void Init();
    // The point at chord fraction `time`; the single control point of a one-point path, the
    // object's own position when it has none.
    engine::Vector3 GetPosition(float time) const;
    // The same point; `hint` is the walker's own memo of where it was on this path (see
    // SplineMath::LookupSorted), any value to start with. A walker still inside the segment it was
    // in last time (nearly every step) gets that segment's cubic here, with the arithmetic of the
    // full lookup, so the point is the same to the bit.
    engine::Vector3 GetPosition(float time, size_t& hint) const {
        const size_t i = hint;
        if (time > 0.0f && time < 1.0f && i + 1 < m_sortedNodes) {
            const float s = maxDistance * time;
            const float* ends = m_SegmentEnds.data();
            const RNSData& node = m_Nodes[i];
            if (!(ends[i] < s) && (i == 0 || ends[i - 1] < s) && node.distance > 0.0f) {
                const float sum = i == 0 ? 0.0f : ends[i - 1];
                return SplineMath::EvalCubic(node.matrix, std::clamp((s - sum) / node.distance, 0.0f, 1.0f));
            }
        }
        return FindPosition(time, hint);
    }
    // The total chord length.
    float MaxDistance() const { return maxDistance; }
    // StartAngle..EndAngle, linear in `time` clamped to 0..1 (the menu camera's turn in degrees).
    float GetAngle(float time) const;
    // _StartOrthographicSize.._EndOrthographicSize the same way.
    float GetOrtographic(float time) const;

    // The point at local parameter `time` of the segment starting at `node`, from its matrix.
    engine::Vector3 GetPositionOnCubic(const RNSData& node, float time) const;
    // The same cubic from two end points and two (already scaled) tangents, with `hermite`.
    engine::Vector3 GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                       const engine::Vector3& endPos, const engine::Vector3& endVel, float time) const;
    // currNode.matrix for the segment from currNode to nextNode.
    void CalcMatrixNode(RNSData& currNode, const RNSData& nextNode) const;
    // Appends a node at `pos`, adding the segment from the previous node to the length.
    void AddNode(const engine::Vector3& pos);
    // Every node's tangent from the current node positions.
    void BuildSpline();
    // The derived end tangents (zero for an index without that segment).
    engine::Vector3 GetStartVelocity(int index) const;
    engine::Vector3 GetEndVelocity(int index) const;

    // A flat strip of width fWidth along the path in sections of about fLenght, every
    // nDotsAfter-th section textured from rDotUV, the others from rLineUV; vertices relative to
    // the object's position. None for a path of fewer than two nodes or a length not above 0.
    std::shared_ptr<engine::Mesh> Generate(float fWidth, float fLenght, int nDotsAfter, const engine::Rect& rLineUV,
                                           const engine::Rect& rDotUV);
    std::shared_ptr<engine::Mesh> Generate(float fWidth, float fLenght, int nDotsAfter);

    // ---- inspection ----
    int NodeCount() const { return nodeCount; }
    const std::vector<RNSData>& Nodes() const { return m_Nodes; }
    const engine::Matrix4x4& Hermite() const { return hermite; }
    // True when the path has two or more control points and no zero-length segment.
    bool IsValidPath() const;

private:
    // GetPosition's full lookup.
    engine::Vector3 FindPosition(float time, size_t& hint) const;

    float maxDistance = 0.0f;
    // The node count while the running lengths are usable (m_SegmentEnds and m_Nodes both hold
    // one entry a node), 0 otherwise.
    size_t m_sortedNodes = 0;
    int nodeCount = 0;
    std::vector<RNSData> m_Nodes;
    // Running chord length through each node's segment, as the lookup sums it; empty while a
    // segment length is no number or negative (the lookup then scans).
    std::vector<float> m_SegmentEnds;
    engine::Matrix4x4 hermite;
};
