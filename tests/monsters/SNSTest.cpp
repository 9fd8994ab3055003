#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "monsters/OXT_RNS.h"
#include "monsters/SNS.h"

namespace {

using engine::Vector3;

class SNSTest : public ::testing::Test {
protected:
    engine::GameObject* MakePoints(const std::string& name, const std::vector<Vector3>& points) {
        engine::GameObject* go = world.CreateGameObject(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.CreateGameObject(name + std::to_string(i), go->transform())->transform()->SetPosition(points[i]);
        return go;
    }
    engine::World world;
};

const std::vector<Vector3> kBend = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {5, 0, 3}, {6, 0, 6}};

// The segment spline gives the points of an editor spline smoothed three times.
TEST_F(SNSTest, ItIsTheEditorSplineSmoothedThreeTimes) {
    const SNS* sns = MakePoints("Sns", kBend)->AddComponent<SNS>();
    engine::GameObject* go = MakePoints("Editor", kBend);
    go->SetActive(false);
    OXT_RNS* editor = go->AddComponent<OXT_RNS>();
    editor->_SmoothIterations = 3;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(sns->maxDistance, editor->MaxDistance());
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        const Vector3 a = sns->GetPosition(t);
        const Vector3 b = editor->GetPosition(t);
        EXPECT_NEAR(a.x, b.x, 1e-4f) << t;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << t;
    }
}

// No clamping at the start: a negative time continues the first segment's cubic backwards.
// Past 1 the last control point.
TEST_F(SNSTest, ANegativeTimeExtendsTheFirstSegment) {
    const SNS* sns = MakePoints("Sns", kBend)->AddComponent<SNS>();
    const Vector3 before = sns->GetPosition(-0.05f);
    EXPECT_LT(before.x, 0.0f);
    const SNSData& a = sns->getNode(0);
    const SNSData& b = sns->getNode(1);
    const float u = -0.05f * sns->maxDistance / a.distance;
    const Vector3 cubic =
        sns->GetPositionOnCubic(a.position, a.velocity * a.distance, b.position, b.velocity * a.distance, u);
    EXPECT_NEAR(before.x, cubic.x, 1e-5f);
    EXPECT_NEAR(before.z, cubic.z, 1e-5f);
    EXPECT_EQ(sns->GetPosition(1.5f), kBend.back());
}

// One control point: no length and no tangents; none: the nodes are gone and the length stays
// that of the previous build.
TEST_F(SNSTest, FewControlPoints) {
    SNS* one = MakePoints("One", {{1, 0, 1}})->AddComponent<SNS>();
    EXPECT_EQ(one->nodeCount, 1);
    EXPECT_EQ(one->maxDistance, 0.0f);
    EXPECT_EQ(one->GetPosition(0.5f), Vector3(1, 0, 1));

    engine::GameObject* go = MakePoints("Many", kBend);
    SNS* sns = go->AddComponent<SNS>();
    const float length = sns->maxDistance;
    for (engine::Transform* child : std::vector<engine::Transform*>(go->transform()->children()))
        world.DestroyImmediate(child->gameObject());
    sns->Init();
    EXPECT_TRUE(sns->node.empty());
    EXPECT_EQ(sns->nodeCount, 0);
    EXPECT_EQ(sns->maxDistance, length);
}

} // namespace
