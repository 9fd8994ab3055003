/*
 * Builds a smoothed spline through the positions of the object's children and finds points on it
 * by fraction of the total chord length. Init sets the basis and appends the nodes, which also
 * measures the segments; the tangents come after that because they divide by those lengths.
 * GetPosition then picks a segment and leaves the cubic to SplineMath.
 */
#include "monsters/SNS.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "monsters/SplineMath.h"

void SNS::Describe(engine::TypeBuilder& b) { b.Field("visible", &SNS::visible); }

void SNS::Init() {
    hermite = SplineMath::HermiteBasis();
    node.clear();
    nodeCount = 0;
    for (engine::Transform* child : transform()->children()) AddNode(child->position());
    if (nodeCount >= kMinNodes) BuildSpline();
}

void SNS::AddNode(const engine::Vector3& pos) {
    SNSData n;
    n.position = pos;
    if (node.empty()) {
        maxDistance = 0.0f;
    } else {
        // A segment's length is known only once its end point arrives, so it is stored on the node
        // before.
        SNSData& prev = node.back();
        prev.distance = (pos - prev.position).magnitude();
        maxDistance += prev.distance;
    }
    node.push_back(n);
    ++nodeCount;
}

engine::Vector3 SNS::GetStartVelocity(int index) const {
    return SplineMath::StartVelocity(node.data(), node.size(), index);
}

engine::Vector3 SNS::GetEndVelocity(int index) const {
    return SplineMath::EndVelocity(node.data(), node.size(), index);
}

void SNS::BuildSpline() {
    if (nodeCount < kMinNodes) return;
    SplineMath::BuildTangents(node.data(), node.size());
    for (int i = 0; i < kSmoothPasses; ++i) Smooth();
}

void SNS::Smooth() { SplineMath::Smooth(node.data(), node.size()); }

engine::Vector3 SNS::GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                        const engine::Vector3& endPos, const engine::Vector3& endVel,
                                        float time) const {
    return SplineMath::EvalHermite(startPos, endPos, startVel, endVel, time, hermite);
}

engine::Vector3 SNS::GetPosition(float time) const {
    if (nodeCount < kMinNodes) return nodeCount == 1 ? node[0].position : transform()->position();
    // With segment lengths 2 and 6 and time 0.5, s is 4: the first segment is passed, sum becomes
    // 2 and u is (4 - 2) / 6, about 0.33.
    const float s = maxDistance * time;
    float sum = 0.0f;
    int i = 0;
    while (i < nodeCount - 1 && s > sum + node[static_cast<size_t>(i)].distance) {
        sum += node[static_cast<size_t>(i)].distance;
        ++i;
    }
    // Past the last segment (a time above 1): the last control point.
    if (i >= nodeCount - 1) return node[static_cast<size_t>(nodeCount) - 1].position;
    const SNSData& a = node[static_cast<size_t>(i)];
    const SNSData& b = node[static_cast<size_t>(i) + 1];
    const float d = a.distance;
    const float u = d > 0.0f ? (s - sum) / d : 0.0f;
    // The stored tangents are per unit of length; multiplying by d makes them per unit of u.
    return GetPositionOnCubic(a.position, a.velocity * d, b.position, b.velocity * d, u);
}
