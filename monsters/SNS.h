#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "monsters/SNSData.h"

// A light segment spline: the nodes, segment lengths and tangents of the path spline, always
// smoothed three times, without cached segment cubics: every lookup evaluates the cubic Hermite
// of its segment afresh. Its lookup does not clamp at 0 (a negative time continues the first
// segment's cubic backwards); above 1 it gives the last control point. The control points are
// the children's world positions, read on wake and on every Init. Suits occasional lookups.
class SNS : public engine::Component {
public:
    static constexpr int kSmoothPasses = 3;
    static constexpr int kMinNodes = 2;

    static void Describe(engine::TypeBuilder& b);

    // ---- built ----
    float maxDistance = 0.0f;
    int nodeCount = 0;
    std::vector<SNSData> node;
    engine::Matrix4x4 hermite;
    // Designer-set; nothing reads it.
    bool visible = false;

    void Awake() override { Init(); }

    // Sets the basis, refills the nodes from the children and, with two or more, builds the
    // tangents. With no children the node list is empty and maxDistance keeps its value.
    void Init();
    // Appends a node; the first sets maxDistance to 0, every other adds its segment's length.
    void AddNode(const engine::Vector3& pos);
    const SNSData& getNode(int index) const { return node[static_cast<size_t>(index)]; }
    // The node tangents, then three smoothing passes.
    void BuildSpline();
    engine::Vector3 GetStartVelocity(int index) const;
    engine::Vector3 GetEndVelocity(int index) const;
    // One smoothing pass over every node tangent, from the tangents as they were before the pass.
    void Smooth();
    // The cubic Hermite through the end points with the end tangents, at local parameter `time`.
    engine::Vector3 GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                       const engine::Vector3& endPos, const engine::Vector3& endVel, float time) const;
    // The point at normalised chord position `time` (see the class comment). With one control
    // point that point; with none, the object's position.
    engine::Vector3 GetPosition(float time) const;
};
