#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "monsters/OXT_RNS.h"
#include "monsters/OXT_RNSRider.h"
#include "monsters/RNS.h"

namespace {

using engine::Vector3;
constexpr float kFrame = 1.0f / 60.0f;

class OXT_RNSTest : public ::testing::Test {
protected:
    OXT_RNSTest() { engine::Time::Reset(); }

    // An object holding control points as children, then the component T (which builds on wake).
    template <class T>
    T* MakeSpline(const std::vector<Vector3>& points, int smoothing = 0, const std::string& name = "Spline") {
        engine::GameObject* go = world.CreateGameObject(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.CreateGameObject(name + std::to_string(i), go->transform())->transform()->SetPosition(points[i]);
        if constexpr (std::is_same_v<T, OXT_RNS>) {
            go->SetActive(false);
            T* spline = go->AddComponent<T>();
            spline->_SmoothIterations = smoothing;
            go->SetActive(true);
            return spline;
        } else {
            return go->AddComponent<T>();
        }
    }

    engine::World world;
};

const std::vector<Vector3> kBend = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {5, 0, 3}};

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Without smoothing the editor spline is the path spline through the same points.
TEST_F(OXT_RNSTest, WithoutSmoothingItIsThePathSpline) {
    const OXT_RNS* editor = MakeSpline<OXT_RNS>(kBend);
    const RNS* path = MakeSpline<RNS>(kBend, 0, "Path");
    EXPECT_FLOAT_EQ(editor->MaxDistance(), path->MaxDistance());
    for (int i = -2; i <= 22; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        const Vector3 a = editor->GetPosition(t);
        const Vector3 b = path->GetPosition(t);
        EXPECT_FLOAT_EQ(a.x, b.x) << t;
        EXPECT_FLOAT_EQ(a.z, b.z) << t;
    }
}

// One pass replaces every tangent by the estimates from its neighbours, each weighted by the
// length of the segment on the other side; collinear, evenly spaced points keep (1, 0, 0).
TEST_F(OXT_RNSTest, ASmoothingPassAveragesTheNeighboursEstimates) {
    const OXT_RNS* line = MakeSpline<OXT_RNS>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1);
    for (const OXT_RNSData& n : line->m_Nodes) ExpectNear(n.velocity, Vector3(1, 0, 0), 1e-6f);

    // A right-angle bend: the corner's tangent (0.7071, 0, 0.7071) becomes the mean of
    // (0.926777, 0, 0.176777) and (0.176777, 0, 0.926777); the ends keep their derived tangents.
    const OXT_RNS* bend = MakeSpline<OXT_RNS>({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, 1, "Bend");
    ExpectNear(bend->m_Nodes[1].velocity, Vector3(0.551777f, 0, 0.551777f), 1e-5f);
    ExpectNear(bend->m_Nodes[0].velocity, Vector3(1.146447f, 0, -0.353553f), 1e-5f);
    ExpectNear(bend->m_Nodes[2].velocity, Vector3(-0.353553f, 0, 1.146447f), 1e-5f);
    ExpectNear(bend->GetPosition(0.0f), Vector3(0, 0, 0), 0.0f);
    ExpectNear(bend->GetPosition(1.0f), Vector3(2, 0, 2), 0.0f);
}

// The strip mesh: one texture stretched along it (v = k / n at the section boundaries, shared
// vertices alike from both sections) or section rectangles; a second build refills the same mesh,
// which the object's MeshFilter shows.
TEST_F(OXT_RNSTest, TheStripMeshMapsItsTextureAndIsRefilledInPlace) {
    OXT_RNS* spline = MakeSpline<OXT_RNS>({{0, 0, 0}, {4, 0, 0}});
    std::shared_ptr<engine::Mesh> mesh = spline->Generate(0.5f, 1.0f, 0, engine::Rect(), engine::Rect());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), "RNS Mesh");
    ASSERT_EQ(mesh->vertexCount(), 16);
    EXPECT_EQ(mesh->triangles().size(), 24u);
    for (int k = 0; k < 4; ++k) {
        const auto& uv = mesh->uv();
        EXPECT_FLOAT_EQ(uv[4 * k].y, 0.25f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(uv[4 * k + 1].x, 1.0f);
        EXPECT_FLOAT_EQ(uv[4 * k + 3].y, 0.25f * static_cast<float>(k + 1));
        if (k > 0) {
            EXPECT_EQ(uv[4 * k].y, uv[4 * k - 2].y) << "shared boundary " << k;
            EXPECT_EQ(mesh->vertices()[4 * k], mesh->vertices()[4 * k - 2]) << "a section starts where the last ended";
        }
        // Along +x the band's left edge is a quarter up the screen, its right edge a quarter down.
        EXPECT_NEAR(mesh->vertices()[4 * k + 2].z, 0.25f, 1e-5f);
        EXPECT_NEAR(mesh->vertices()[4 * k + 3].z, -0.25f, 1e-5f);
    }

    spline->_TextureMapping = OXT_Enums::ERNSMapping::SECTIONS;
    const engine::Rect line(0, 0, 1, 0.5f), dot(0, 0.5f, 1, 0.5f);
    std::shared_ptr<engine::Mesh> again = spline->Generate(0.5f, 1.0f, 3, line, dot);
    EXPECT_EQ(again, mesh) << "the same mesh object, refilled";
    EXPECT_FLOAT_EQ(again->uv()[0].y, 0.5f) << "section 0: the dot rectangle";
    EXPECT_FLOAT_EQ(again->uv()[4].y, 0.0f) << "section 1: the line rectangle";
    EXPECT_FLOAT_EQ(again->uv()[12].y, 0.5f) << "section 3: the dot rectangle";

    engine::LogCapture cap;
    spline->GenerateMesh();
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "MeshFilter"), 1) << "no holder: a warning";
    engine::MeshFilter* holder = spline->gameObject()->AddComponent<engine::MeshFilter>();
    spline->GenerateMesh();
    EXPECT_EQ(holder->sharedMesh(), mesh);
    EXPECT_EQ(spline->Generate(0.5f, 10.0f, 0, line, dot)->vertexCount(), 0) << "a section longer than the path";
    cap.Clear();
    EXPECT_EQ(spline->Generate(0.5f, 0.0f, 0, line, dot)->vertexCount(), 0) << "no section length: no sections";
    EXPECT_EQ(cap.Errors(), 1);
    EXPECT_FALSE(MakeSpline<OXT_RNS>({{0, 0, 0}}, 0, "Single")->Generate(0.5f, 1.0f, 0, line, dot));
}

// The rider plays along the spline through its position curve and stops exactly at its limit,
// disabling itself; Play then starts from 0 but moves only once the component is enabled again.
TEST_F(OXT_RNSTest, TheRiderStopsAtItsLimit) {
    OXT_RNS* spline = MakeSpline<OXT_RNS>({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}});
    engine::GameObject* go = world.CreateGameObject("Rider");
    go->SetActive(false);
    OXT_RNSRider* rider = go->AddComponent<OXT_RNSRider>();
    rider->_Spline = spline;
    rider->_LoopsToPlay = 2.0f;
    rider->_PositionCurve = engine::AnimationCurve::Linear(0, 0, 4, 1);
    rider->_PlayOnStart = true;
    rider->_LookAlongPath = true;
    go->SetActive(true);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(rider->m_EState, OXT_Enums::ERNSRiderState::PLAYING);
    EXPECT_NEAR(rider->m_fCurrentRelativePosition, 1.0f, 1e-4f);
    ExpectNear(go->transform()->position(), spline->GetPosition(0.25f), 1e-5f);
    ExpectNear(go->transform()->forward(), Vector3(1, 0, 0), 1e-4f);
    for (int i = 0; i < 61; ++i) world.Step(kFrame);
    EXPECT_EQ(rider->m_EState, OXT_Enums::ERNSRiderState::STOPPED);
    EXPECT_EQ(rider->m_fCurrentRelativePosition, 2.0f);
    EXPECT_FALSE(rider->enabled());
    ExpectNear(go->transform()->position(), spline->GetPosition(0.5f), 1e-5f);

    rider->Play();
    EXPECT_EQ(rider->m_fCurrentRelativePosition, 0.0f);
    world.Step(kFrame);
    EXPECT_EQ(rider->m_fCurrentRelativePosition, 0.0f) << "disabled: no frame updates";
    rider->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_NEAR(rider->m_fCurrentRelativePosition, kFrame, 1e-6f);
    rider->Pause();
    world.Step(kFrame);
    EXPECT_NEAR(rider->m_fCurrentRelativePosition, kFrame, 1e-6f);
    rider->Play();
    world.Step(kFrame);
    EXPECT_NEAR(rider->m_fCurrentRelativePosition, 2 * kFrame, 1e-6f) << "from a pause it plays on";
}

TEST_F(OXT_RNSTest, ARiderWithoutSplineReportsAndStays) {
    engine::LogCapture cap;
    engine::GameObject* go = world.CreateGameObject("Rider");
    go->transform()->SetPosition(Vector3(1, 2, 3));
    OXT_RNSRider* rider = go->AddComponent<OXT_RNSRider>();
    rider->_PlayOnStart = true;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Nie przypisano ścieżki RNS do obiektu Rider"), 1);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}

} // namespace
