/*
 * Builds the path curve from the object's children and answers position, angle and size lookups
 * along it. Init collects nodes, derives tangents and caches one cubic per segment, while AddNode
 * also maintains running segment ends. Those ends let a lookup reuse a walker's remembered segment
 * or search sorted lengths; when they are unusable, the lookup scans the nodes instead. Generate
 * rebuilds the curve and samples it into a new strip mesh.
 */
#include "monsters/RNS.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "monsters/SplineMath.h"

namespace {
// The two defaults split the texture by height: v from 0 to 0.5 for ordinary sections, 0.5 to 1
// for the dot sections.
const engine::Rect kDefaultLineUV(0.0f, 0.0f, 1.0f, 0.5f);
const engine::Rect kDefaultDotUV(0.0f, 0.5f, 1.0f, 0.5f);

// Clamping t holds the result at an end value: from 10 to 20, t = 1.5 gives 20.
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void RNS::Describe(engine::TypeBuilder& b) {
    b.Field("m_fTestPosition", &RNS::m_fTestPosition);
    b.Field("StartAngle", &RNS::StartAngle);
    b.Field("EndAngle", &RNS::EndAngle);
    b.Field("_StartOrthographicSize", &RNS::_StartOrthographicSize);
    b.Field("_EndOrthographicSize", &RNS::_EndOrthographicSize);
    b.Field("_DrawPath", &RNS::_DrawPath);
    b.Field("m_drawColor", &RNS::m_drawColor);
}

void RNS::Awake() {
    Init();
    if (!IsValidPath())
        engine::Log::Error("RNS " + gameObject()->Path() +
                               ": the path needs two or more control points with no two "
                               "consecutive ones at the same place (" +
                               std::to_string(nodeCount) + " control points)",
                           gameObject());
}

bool RNS::IsValidPath() const {
    if (nodeCount < 2) return false;
    // The negated comparison rejects a NaN length as well as a zero one. The last node is left out
    // because it starts no segment.
    for (int i = 0; i + 1 < nodeCount; ++i)
        if (!(m_Nodes[i].distance > 0.0f)) return false;
    return true;
}

// Clears the node array and refills it, so references to elements obtained through Nodes() do not
// survive a call. Walkers' hints may, since GetPosition checks a hint against the segment ends
// before using it.
void RNS::Init() {
    hermite = SplineMath::HermiteBasis();
    m_Nodes.clear();
    m_Nodes.reserve(transform()->children().size());
    m_SegmentEnds.clear();
    m_sortedNodes = 0;
    nodeCount = 0;
    for (const engine::Transform* child : transform()->children()) AddNode(child->position());
    if (nodeCount < 2) return;
    BuildSpline();
    // Must follow BuildSpline, because each matrix is computed from the tangents of both its
    // nodes.
    for (int i = 0; i + 1 < nodeCount; ++i) CalcMatrixNode(m_Nodes[i], m_Nodes[i + 1]);
}

void RNS::AddNode(const engine::Vector3& pos) {
    RNSData node;
    node.position = pos;
    if (nodeCount == 0) {
        maxDistance = 0.0f;
    } else {
        RNSData& prev = m_Nodes[nodeCount - 1];
        prev.distance = engine::Vector3::Distance(pos, prev.position);
        maxDistance += prev.distance;
    }
    m_Nodes.push_back(node);
    ++nodeCount;
    // The ends, as the lookup's scan sums them; the last node's segment is empty (length 0).
    m_SegmentEnds.resize(m_Nodes.size());
    // Sums are redone from the first node on each call, since the previous node's length has just
    // changed. Segment lengths 2 and 3 give the ends 2, 5 and 5.
    bool sortable = true;
    float sum = 0.0f;
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
        // True for NaN as well as for negative lengths; either would break the ascending order
        // that a sorted search needs.
        if (!(m_Nodes[i].distance >= 0.0f)) sortable = false;
        sum += m_Nodes[i].distance;
        m_SegmentEnds[i] = sum;
    }
    if (!sortable) m_SegmentEnds.clear();
    // Zero switches off the shortcut in the inline GetPosition, whose test i + 1 < m_sortedNodes
    // then fails for every ordinary hint.
    m_sortedNodes = m_SegmentEnds.size() == m_Nodes.size() ? m_Nodes.size() : 0;
}

void RNS::BuildSpline() { SplineMath::BuildTangents(m_Nodes.data(), static_cast<size_t>(nodeCount)); }

engine::Vector3 RNS::GetStartVelocity(int index) const {
    return SplineMath::StartVelocity(m_Nodes.data(), static_cast<size_t>(nodeCount), index);
}

engine::Vector3 RNS::GetEndVelocity(int index) const {
    return SplineMath::EndVelocity(m_Nodes.data(), static_cast<size_t>(nodeCount), index);
}

void RNS::CalcMatrixNode(RNSData& currNode, const RNSData& nextNode) const {
    SplineMath::CalcMatrix(currNode, nextNode, hermite);
}

engine::Vector3 RNS::GetPositionOnCubic(const RNSData& node, float time) const {
    return SplineMath::EvalCubic(node.matrix, time);
}

engine::Vector3 RNS::GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                        const engine::Vector3& endPos, const engine::Vector3& endVel,
                                        float time) const {
    return SplineMath::EvalHermite(startPos, endPos, startVel, endVel, time, hermite);
}

engine::Vector3 RNS::GetPosition(float time) const {
    // A throwaway hint: callers without a memo start at segment 0 and the updated value is
    // discarded.
    size_t hint = 0;
    return GetPosition(time, hint);
}

// Reached when the hinted segment does not contain the point, or when time lies at or beyond an
// end of the path.
engine::Vector3 RNS::FindPosition(float time, size_t& hint) const {
    if (nodeCount == 0) return transform()->position();
    const size_t n = static_cast<size_t>(nodeCount);
    // Both arrays must hold one entry per node before they are indexed together. Otherwise the
    // plain scan is used, and it leaves the hint untouched.
    if (m_SegmentEnds.size() == n && m_Nodes.size() == n)
        return SplineMath::LookupSorted(m_Nodes.data(), m_SegmentEnds.data(), n, maxDistance, time,
                                        engine::Vector3::Zero(), &hint);
    return SplineMath::Lookup(m_Nodes.data(), n, maxDistance, time, engine::Vector3::Zero());
}

float RNS::GetAngle(float time) const { return Lerp01(StartAngle, EndAngle, time); }

float RNS::GetOrtographic(float time) const { return Lerp01(_StartOrthographicSize, _EndOrthographicSize, time); }

std::shared_ptr<engine::Mesh> RNS::Generate(float fWidth, float fLenght, int nDotsAfter) {
    return Generate(fWidth, fLenght, nDotsAfter, kDefaultLineUV, kDefaultDotUV);
}

std::shared_ptr<engine::Mesh> RNS::Generate(float fWidth, float fLenght, int nDotsAfter, const engine::Rect& rLineUV,
                                            const engine::Rect& rDotUV) {
    Init();
    if (m_Nodes.size() < 2) return nullptr;
    // Also refuses NaN, and keeps the division below from running with zero.
    if (!(fLenght > 0.0f)) {
        engine::Log::Error("RNS " + gameObject()->Path() + ": Generate needs a section length above 0", gameObject());
        return nullptr;
    }
    // Rounds down to whole sections: a length of 7 with sections of 2 gives 3. The same n goes to
    // BuildStrip and SectionUVs so that vertices and texture coordinates correspond.
    const int n = static_cast<int>(maxDistance / fLenght);
    SplineMath::Strip strip =
        SplineMath::BuildStrip([this](float x) { return GetPosition(x); }, n, fWidth, transform()->position());
    std::vector<engine::Vector2> uv = SplineMath::SectionUVs(n, nDotsAfter, rLineUV, rDotUV);
    std::vector<engine::Vector3>& vertices = strip.vertices;
    std::vector<uint32_t>& triangles = strip.triangles;
    // Each call creates a separate mesh that the path does not keep, so its lifetime rests with
    // the caller.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}
