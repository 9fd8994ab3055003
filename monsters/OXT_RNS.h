#pragma once
#include <memory>
#include <vector>

#include "effects/OXT_Enums.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "monsters/OXT_RNSData.h"

namespace engine {
class Mesh;
}

// The general-purpose spline of the tool components: a piecewise cubic Hermite curve through the
// world positions of the object's children (in child order), addressed by `time`, the fraction
// 0..1 of its chord length, like the path spline, with two additions set on the object: a number
// of smoothing passes over the node tangents, and a textured strip mesh generated along the curve
// when the object wakes (shown by a MeshFilter on the object; the spline owns the mesh).
//
// Built when the object wakes and on every Init; moving a child counts only after the next Init.
class OXT_RNS : public engine::Component {
public:
    // Minimum number of nodes that make a curve.
    static constexpr int kMinNodes = 2;
    static constexpr const char* kMeshName = "RNS Mesh";

    static void Describe(engine::TypeBuilder& b);

    // ---- designer-set ----
    float m_fTestPosition = 0.0f;
    int _SmoothIterations = 0;
    bool _DrawPath = true;
    bool _DrawNodes = true;
    engine::Color m_drawColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    bool _GenerateMeshOnStart = false;
    float _MeshWidth = 0.1f;
    float _MeshStep = 0.1f;
    OXT_Enums::ERNSMapping _TextureMapping = OXT_Enums::ERNSMapping::CONTINUOUS;
    // Texture rectangles as (x, y, width, height).
    engine::Vector4 _Section1UV = engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    engine::Vector4 _Section2UV = engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    // Every _Section2Interval-th section uses _Section2UV; 0 means none does.
    int _Section2Interval = 0;

    // ---- built ----
    float maxDistance = 0.0f;
    int nodeCount = 0;
    std::vector<OXT_RNSData> m_Nodes;
    engine::Matrix4x4 hermite;

    // Init, then the strip mesh when _GenerateMeshOnStart is set.
    void Awake() override;
    // Lets go of the strip mesh.
    void OnDestroy() override;

    // Rebuilds the spline from the children's current world positions: nodes, tangents (with the
    // smoothing passes) and the segment cubics. With fewer than two children it has no curve.
    void Init();
    // The point at normalised chord position `time`: the first control point at or below 0, the
    // last at or above 1. With one control point that point; with none, the object's position.
    engine::Vector3 GetPosition(float time) const;
    float MaxDistance() const { return maxDistance; }
    // The point at local parameter `time` of the segment that starts at `node`.
    engine::Vector3 GetPositionOnCubic(const OXT_RNSData& node, float time) const;
    // The same cubic from its end points and end tangents, through `hermite`.
    engine::Vector3 GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                       const engine::Vector3& endPos, const engine::Vector3& endVel, float time) const;
    // The coefficient matrix of the segment from currNode to nextNode (tangents scaled by its length).
    void CalcMatrixNode(OXT_RNSData& currNode, const OXT_RNSData& nextNode) const;
    // Appends a node; the node array must have room.
    void AddNode(const engine::Vector3& pos);
    // The node tangents, followed by _SmoothIterations smoothing passes.
    void BuildSpline();
    // One smoothing pass over every node tangent, from the tangents as they were before the pass.
    void Smooth();
    // The derived tangent at the start of segment index -> index + 1 / at the end of index - 1 -> index.
    engine::Vector3 GetStartVelocity(int index) const;
    engine::Vector3 GetEndVelocity(int index) const;

    // Gives the object's MeshFilter the strip mesh (Generate with the designer values); warns and
    // does nothing without a MeshFilter.
    void GenerateMesh();
    // Builds the strip mesh along the curve: sections of about fLenght, fWidth wide, with the
    // texture layout of _TextureMapping (SECTIONS: rDotUV on every nDotsAfter-th section, rLineUV
    // on the others). Refills and returns the spline's own mesh; null with fewer than two nodes.
    std::shared_ptr<engine::Mesh> Generate(float fWidth, float fLenght, int nDotsAfter, const engine::Rect& rLineUV,
                                           const engine::Rect& rDotUV);

    const std::shared_ptr<engine::Mesh>& StripMesh() const { return m_Mesh; }
    // A designer rectangle (x, y, width, height) as a Rect.
    static engine::Rect ToRect(const engine::Vector4& v) { return engine::Rect(v.x, v.y, v.z, v.w); }

private:
    std::shared_ptr<engine::Mesh> m_Mesh;
};
