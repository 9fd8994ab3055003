/*
 * Keeps a smooth curve through nodes that code moves, and gives points on it by a fraction of its
 * length. Init sizes the node list, moveNode changes positions, and BuildSpline must follow before
 * GetPosition reflects them fully. The curve mathematics is in SplineMath, which works on the node
 * array held here.
 */
#include "monsters/FastRNS.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "monsters/SplineMath.h"

void FastRNS::Describe(engine::TypeBuilder& b) { b.Field("m_fTestPosition", &FastRNS::m_fTestPosition); }

void FastRNS::Awake() { hermite = SplineMath::HermiteBasis(); }

void FastRNS::Init(int nodes_no) {
    nodeCount = 0;
    // A count of 0 or less gives an empty list, and nodeCount is taken from the list so the two
    // agree.
    m_Nodes = std::vector<FastRNSData>(static_cast<size_t>(nodes_no > 0 ? nodes_no : 0));
    nodeCount = static_cast<int>(m_Nodes.size());
    BuildSpline();
}

void FastRNS::moveNode(int index, const engine::Vector3& new_pos) {
    if (index < 0 || index >= nodeCount) {
        engine::Log::Error("FastRNS " + gameObject()->Path() + ": no node " + std::to_string(index) + " (" +
                               std::to_string(nodeCount) + " nodes)",
                           gameObject());
        return;
    }
    m_Nodes[static_cast<size_t>(index)].position = new_pos;
}

void FastRNS::BuildSpline() {
    const size_t n = m_Nodes.size();
    FastRNSData* nodes = m_Nodes.data();
    // Lengths come first and are computed for any node count; tangents and cubics need at least
    // one segment, hence the return below two nodes.
    maxDistance = SplineMath::BuildDistances(nodes, n);
    if (n < 2) return;
    // With two nodes the start tangent reads node 1's; start it from zero as a fresh build does,
    // so the curve is the straight two-point case whatever the last build left.
    if (n == 2) nodes[1].velocity = engine::Vector3::Zero();
    SplineMath::BuildTangents(nodes, n);
    for (size_t i = 0; i + 1 < n; ++i) SplineMath::CalcMatrix(nodes[i], nodes[i + 1], hermite);
}

engine::Vector3 FastRNS::GetPosition(float time) const {
    return SplineMath::Lookup(m_Nodes.data(), m_Nodes.size(), maxDistance, time, engine::Vector3::Zero());
}

engine::Vector3 FastRNS::GetStartVelocity(int index) const {
    return SplineMath::StartVelocity(m_Nodes.data(), m_Nodes.size(), index);
}

engine::Vector3 FastRNS::GetEndVelocity(int index) const {
    return SplineMath::EndVelocity(m_Nodes.data(), m_Nodes.size(), index);
}
