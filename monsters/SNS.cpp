#include "monsters/SNS.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "monsters/SplineMath.h"

namespace {
constexpr float kHalf = 0.5f;
constexpr float kThree = 3.0f;
} // namespace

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
        SNSData& prev = node.back();
        prev.distance = (pos - prev.position).magnitude();
        maxDistance += prev.distance;
    }
    node.push_back(n);
    ++nodeCount;
}

engine::Vector3 SNS::GetStartVelocity(int index) const {
    const SNSData& n0 = node[static_cast<size_t>(index)];
    const SNSData& n1 = node[static_cast<size_t>(index) + 1];
    if (!(n0.distance > 0.0f)) return engine::Vector3::Zero();
    const engine::Vector3 temp = kThree * (n1.position - n0.position) / n0.distance;
    return (temp - n1.velocity) * kHalf;
}

engine::Vector3 SNS::GetEndVelocity(int index) const {
    const SNSData& n0 = node[static_cast<size_t>(index) - 1];
    const SNSData& n1 = node[static_cast<size_t>(index)];
    if (!(n0.distance > 0.0f)) return engine::Vector3::Zero();
    const engine::Vector3 temp = kThree * (n1.position - n0.position) / n0.distance;
    return (temp - n0.velocity) * kHalf;
}

void SNS::BuildSpline() {
    const int n = nodeCount;
    if (n < kMinNodes) return;
    for (int i = 1; i < n - 1; ++i) {
        const engine::Vector3 p = node[static_cast<size_t>(i)].position;
        const engine::Vector3 next = (node[static_cast<size_t>(i) + 1].position - p).normalized();
        const engine::Vector3 prev = (node[static_cast<size_t>(i) - 1].position - p).normalized();
        node[static_cast<size_t>(i)].velocity = (next - prev).normalized();
    }
    node[0].velocity = GetStartVelocity(0);
    node[static_cast<size_t>(n) - 1].velocity = GetEndVelocity(n - 1);
    for (int i = 0; i < kSmoothPasses; ++i) Smooth();
}

void SNS::Smooth() {
    const int n = nodeCount;
    if (n < kMinNodes) return;
    std::vector<engine::Vector3> next(static_cast<size_t>(n));
    next[0] = GetStartVelocity(0);
    for (int k = 1; k < n - 1; ++k) {
        const float dPrev = node[static_cast<size_t>(k) - 1].distance;
        const float dNext = node[static_cast<size_t>(k)].distance;
        const float sum = dPrev + dNext;
        next[static_cast<size_t>(k)] =
            sum > 0.0f ? (GetEndVelocity(k) * dNext + GetStartVelocity(k) * dPrev) / sum : engine::Vector3::Zero();
    }
    next[static_cast<size_t>(n) - 1] = GetEndVelocity(n - 1);
    for (int k = 0; k < n; ++k) node[static_cast<size_t>(k)].velocity = next[static_cast<size_t>(k)];
}

engine::Vector3 SNS::GetPositionOnCubic(const engine::Vector3& startPos, const engine::Vector3& startVel,
                                        const engine::Vector3& endPos, const engine::Vector3& endVel,
                                        float time) const {
    return SplineMath::EvalHermite(startPos, endPos, startVel, endVel, time, hermite);
}

engine::Vector3 SNS::GetPosition(float time) const {
    if (nodeCount < kMinNodes) return nodeCount == 1 ? node[0].position : transform()->position();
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
    return GetPositionOnCubic(a.position, a.velocity * d, b.position, b.velocity * d, u);
}
