/*
 * Builds a smoothed Hermite spline from the object's children and, on request, a textured strip
 * mesh along it. Child positions become nodes with chord lengths, then tangents, then one cubic
 * per segment, and lookups read those stored results. The curve mathematics is delegated to
 * SplineMath, while this code keeps the node array, its count and the total length consistent.
 * Generating a mesh rebuilds the curve first, then samples it through the same lookup that other
 * callers use.
 */
#include "monsters/OXT_RNS.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "monsters/SplineMath.h"

void OXT_RNS::Describe(engine::TypeBuilder& b) {
    b.Field("m_fTestPosition", &OXT_RNS::m_fTestPosition);
    b.Field("_SmoothIterations", &OXT_RNS::_SmoothIterations);
    b.Field("_DrawPath", &OXT_RNS::_DrawPath);
    b.Field("_DrawNodes", &OXT_RNS::_DrawNodes);
    b.Field("m_drawColor", &OXT_RNS::m_drawColor);
    b.Field("_GenerateMeshOnStart", &OXT_RNS::_GenerateMeshOnStart);
    b.Field("_MeshWidth", &OXT_RNS::_MeshWidth);
    b.Field("_MeshStep", &OXT_RNS::_MeshStep);
    b.Field("_TextureMapping", &OXT_RNS::_TextureMapping);
    b.Field("_Section1UV", &OXT_RNS::_Section1UV);
    b.Field("_Section2UV", &OXT_RNS::_Section2UV);
    b.Field("_Section2Interval", &OXT_RNS::_Section2Interval);
}

// Init runs here even though Generate repeats it, because lookups need the curve when no mesh is
// wanted or no MeshFilter exists.
void OXT_RNS::Awake() {
    Init();
    if (_GenerateMeshOnStart) GenerateMesh();
}

// Drops this object's share of the mesh; another holder of the shared pointer keeps it alive.
void OXT_RNS::OnDestroy() { m_Mesh.reset(); }

void OXT_RNS::Init() {
    hermite = SplineMath::HermiteBasis();
    // The array is sized up front and then filled by AddNode, so during the loop nodeCount, not
    // m_Nodes.size(), tells how many entries are real.
    m_Nodes.assign(static_cast<size_t>(transform()->childCount()), OXT_RNSData{});
    nodeCount = 0;
    for (engine::Transform* child : transform()->children()) AddNode(child->position());
    if (nodeCount < kMinNodes) return;
    BuildSpline();
    // Runs after BuildSpline because each matrix takes in the final, smoothed tangents. The last
    // node starts no segment, so four nodes get three matrices.
    for (int i = 0; i + 1 < nodeCount; ++i)
        CalcMatrixNode(m_Nodes[static_cast<size_t>(i)], m_Nodes[static_cast<size_t>(i) + 1]);
}

void OXT_RNS::AddNode(const engine::Vector3& pos) {
    OXT_RNSData node;
    node.position = pos;
    // The first node restarts the total, which is why Init resets nodeCount but not maxDistance.
    if (nodeCount == 0) {
        maxDistance = 0.0f;
    } else {
        OXT_RNSData& prev = m_Nodes[static_cast<size_t>(nodeCount) - 1];
        // A segment's length is stored on the node where it starts, so it can be filled in only
        // once the next node is known.
        prev.distance = (pos - prev.position).magnitude();
        maxDistance += prev.distance;
    }
    // During Init this overwrites a pre-sized slot; once those are used up, a further node is
    // appended. Adding a node does not refresh tangents or matrices.
    if (nodeCount < static_cast<int>(m_Nodes.size())) m_Nodes[static_cast<size_t>(nodeCount)] = node;
    else m_Nodes.push_back(node);
    ++nodeCount;
}

engine::Vector3 OXT_RNS::GetStartVelocity(int index) const {
    return SplineMath::StartVelocity(m_Nodes.data(), static_cast<size_t>(nodeCount), index);
}

engine::Vector3 OXT_RNS::GetEndVelocity(int index) const {
    return SplineMath::EndVelocity(m_Nodes.data(), static_cast<size_t>(nodeCount), index);
}

void OXT_RNS::BuildSpline() {
    if (nodeCount < kMinNodes) return;
    SplineMath::BuildTangents(m_Nodes.data(), static_cast<size_t>(nodeCount));
    for (int i = 0; i < _SmoothIterations; ++i) Smooth();
}

void OXT_RNS::Smooth() { SplineMath::Smooth(m_Nodes.data(), static_cast<size_t>(nodeCount)); }

void OXT_RNS::CalcMatrixNode(OXT_RNSData& currNode, const OXT_RNSData& nextNode) const {
    SplineMath::CalcMatrix(currNode, nextNode, hermite);
}

engine::Vector3 OXT_RNS::GetPositionOnCubic(const OXT_RNSData& node, float time) const {
    return SplineMath::EvalCubic(node.matrix, time);
}

engine::Vector3 OXT_RNS::GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                            const engine::Vector3& endPos, const engine::Vector3& endVel,
                                            float time) const {
    // EvalHermite takes both positions before both tangents, unlike this method's own parameter
    // order.
    return SplineMath::EvalHermite(startPos, endPos, startVel, endVel, time, hermite);
}

engine::Vector3 OXT_RNS::GetPosition(float time) const {
    return SplineMath::Lookup(m_Nodes.data(), static_cast<size_t>(nodeCount), maxDistance, time,
                              transform()->position());
}

void OXT_RNS::GenerateMesh() {
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    // Checked before Generate, so without a filter the curve is not rebuilt either.
    if (!filter) {
        engine::Log::Warning("OXT_RNS: add a MeshFilter to " + name() + " to show its strip mesh", gameObject());
        return;
    }
    filter->SetSharedMesh(Generate(_MeshWidth, _MeshStep, _Section2Interval, ToRect(_Section1UV), ToRect(_Section2UV)));
}

std::shared_ptr<engine::Mesh> OXT_RNS::Generate(float fWidth, float fLenght, int nDotsAfter,
                                                const engine::Rect& rLineUV, const engine::Rect& rDotUV) {
    Init();
    if (static_cast<int>(m_Nodes.size()) < kMinNodes) return nullptr;
    int n = 0;
    if (fLenght > 0.0f) {
        // Truncates to whole sections: a length of 1.05 with sections of 0.1 gives 10, and a curve
        // shorter than one section gives 0.
        n = static_cast<int>(maxDistance / fLenght);
    } else {
        engine::Log::Error("OXT_RNS: " + name() + " has a section length of 0 or less; its strip has no sections",
                           gameObject());
    }
    SplineMath::Strip strip =
        SplineMath::BuildStrip([this](float x) { return GetPosition(x); }, n, fWidth, transform()->position());
    std::vector<engine::Vector3>& verts = strip.vertices;
    std::vector<uint32_t>& tris = strip.triangles;
    // One entry per vertex, sized before verts is moved into the mesh. A mapping handled by
    // neither branch keeps these zero coordinates.
    std::vector<engine::Vector2> uvs(verts.size(), engine::Vector2(0.0f, 0.0f));
    if (_TextureMapping == OXT_Enums::ERNSMapping::SECTIONS) {
        uvs = SplineMath::SectionUVs(n, nDotsAfter, rLineUV, rDotUV);
    } else if (_TextureMapping == OXT_Enums::ERNSMapping::CONTINUOUS) {
        // Spreads v from 0 to 1 over the whole strip: with n = 4, section 2 runs from 0.5 to 0.75.
        // The guard avoids dividing by zero when there are no sections.
        const float step = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
        for (int k = 0; k < n; ++k) {
            // Vertices v to v + 3 belong to section k, so kStripQuadVertices must be at least 4
            // and match the order in which BuildStrip emits them.
            const size_t v = static_cast<size_t>(k) * SplineMath::kStripQuadVertices;
            const float v0 = step * static_cast<float>(k);
            const float v1 = step * static_cast<float>(k + 1);
            uvs[v] = engine::Vector2(0.0f, v0);
            uvs[v + 1] = engine::Vector2(1.0f, v0);
            uvs[v + 2] = engine::Vector2(0.0f, v1);
            uvs[v + 3] = engine::Vector2(1.0f, v1);
        }
    }

    // The same mesh object is refilled on later calls, so whoever already holds the pointer sees
    // the new strip.
    if (!m_Mesh) m_Mesh = std::make_shared<engine::Mesh>();
    m_Mesh->Clear();
    m_Mesh->SetVertices(std::move(verts));
    m_Mesh->SetUV(std::move(uvs));
    m_Mesh->SetTriangles(std::move(tris));
    m_Mesh->SetName(kMeshName);
    return m_Mesh;
}
