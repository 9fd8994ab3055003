#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "monsters/RNSData.h"
#include "monsters/SplineMath.h"

// One node of a FastRNS: the same record as a path spline's node.
using FastRNSData = RNSData;

// The path spline's curve (cubic Hermite segments, tangents from the neighbouring nodes, points
// addressed by the fraction of the chord length) with nodes placed by code: Init makes the nodes
// once, then every frame the caller moves them (moveNode), rebuilds once (BuildSpline) and samples
// (GetPosition). A rebuild recomputes lengths, tangents and segment cubics in place and allocates
// nothing; only Init allocates.
//
// Between moveNode and BuildSpline the lengths, tangents and cubics still describe the old
// positions, while the two ends of a lookup read the node positions directly. A two-node curve is
// the straight two-point case of the path spline; zero-length segments give their start point.
class FastRNS : public engine::Component {
public:
    // ---- designer-set ----
    float m_fTestPosition = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    // Sets the Hermite basis.
    void Awake() override;

    // Makes nodes_no nodes at the origin with zero tangents (none for a count below 1) and builds.
    void Init(int nodes_no);
    // Sets one node's position; an index outside the nodes is logged and ignored.
    void moveNode(int index, const engine::Vector3& new_pos);
    // Recomputes segment lengths, total length, tangents and cubics from the node positions.
    void BuildSpline();
    // The point at chord fraction `time` (the first node at or below 0, the last at or above 1);
    // the origin when there are no nodes.
    engine::Vector3 GetPosition(float time) const;
    float MaxDistance() const { return maxDistance; }
    engine::Vector3 GetStartVelocity(int index) const;
    engine::Vector3 GetEndVelocity(int index) const;

    // ---- inspection ----
    int NodeCount() const { return nodeCount; }
    const std::vector<FastRNSData>& Nodes() const { return m_Nodes; }

private:
    int nodeCount = 0;
    float maxDistance = 0.0f;
    std::vector<FastRNSData> m_Nodes;
    engine::Matrix4x4 hermite = SplineMath::HermiteBasis();
};
