/*
 * Checks the meshes that the tube and the bolt build ring by ring along a spine of control points.
 * A helper makes a sleeping object with its mesh parts and first end point. Each test then fills
 * in the other end and the settings, wakes the object and steps the world so that the buffers get
 * built. The results are read from the public vertex, UV and control point buffers and from the
 * mesh. A bolt also has to be enabled and stepped again before it shows anything.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "effects/PiorunGubbo.h"
#include "effects/RosnacaMacka.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "monsters/FastRNS.h"
#include "tests/effects/Effects2Fixture.h"

namespace effects2_test {
namespace {

using engine::Vector3;

class SplineTubeTest : public Effects2Test {
protected:
    // A sleeping tube with its mesh holder, renderer and spine on its own object, from A to B.
    template <class T>
    T* MakeTube(const Vector3& a, const Vector3& b) {
        // B is left in m_b for the caller to connect, because the two classes take it differently:
        // RosnacaMacka holds a transform, PiorunGubbo a position. Radius is constantly 1, so
        // Grubosc alone sets the thickness.
        T* tube = MakeAsleep<T>("Tube");
        engine::GameObject* go = tube->gameObject();
        go->template AddComponent<engine::MeshFilter>();
        go->template AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("t"));
        tube->Spine = go->template AddComponent<FastRNS>();
        tube->Radius = Constant(1.0f);
        engine::GameObject* pa = world().CreateGameObject("A");
        pa->transform()->SetPosition(a);
        tube->PunktA = pa->transform();
        m_b = world().CreateGameObject("B");
        m_b->transform()->SetPosition(b);
        return tube;
    }
    // Averages the first r vertices of ring j, which starts at j * (r + 1). The last vertex of a
    // ring repeats the first and is left out, as counting it twice would pull the centre towards
    // the seam.
    static Vector3 RingCentre(const SplineTube& t, int j) {
        const int r = t.Resolution;
        Vector3 sum = Vector3::Zero();
        for (int i = 0; i < r; ++i) sum += t.vertices[static_cast<size_t>(j * (r + 1) + i)];
        return sum / static_cast<float>(r);
    }
    engine::GameObject* m_b = nullptr;
};

TEST_F(SplineTubeTest, BufferAndTriangleCountsWithClampedSettings) {
    struct Case {
        int resolution, sections;
        int usedResolution, usedSections;
        int warnings;
    };
    // Counts from data are bounded both ways (a huge one would overflow the buffer sizes).
    const int maxR = SplineTube::kMaxResolution, maxS = SplineTube::kMaxSections;
    // The lower bounds are 1 for resolution and 2 for sections, with one warning for each setting
    // out of range: {0, 1} raises both and warns twice, {4, -5} raises only the sections and warns
    // once.
    const Case cases[] = {{7, 10, 7, 10, 0},       {1, 2, 1, 2, 0},
                          {0, 1, 1, 2, 2},         {-3, 0, 1, 2, 2},
                          {4, -5, 4, 2, 1},        {maxR, maxS, maxR, maxS, 0},
                          {100000, 3, maxR, 3, 1}, {2, 2000000000, 2, maxS, 1}};
    for (bool bolt : {false, true}) {
        for (const Case& c : cases) {
            // A new capture for each case keeps the warning count to that case alone.
            engine::LogCapture cap;
            SplineTube* tube = bolt ? static_cast<SplineTube*>(MakeTube<PiorunGubbo>({0, 0, 0}, {4, 0, 0}))
                                    : static_cast<SplineTube*>(MakeTube<RosnacaMacka>({0, 0, 0}, {4, 0, 0}));
            if (auto* r = dynamic_cast<RosnacaMacka*>(tube)) {
                r->PunktB = m_b->transform();
                r->Grow = 1.0f;
            }
            if (auto* p = dynamic_cast<PiorunGubbo*>(tube)) p->PunktB = m_b->transform()->position();
            tube->Resolution = c.resolution;
            tube->SectionsNumber = c.sections;
            const std::string what =
                std::string(bolt ? "bolt " : "tube ") + std::to_string(c.resolution) + "x" + std::to_string(c.sections);
            Wake(tube);
            Step();
            // A bolt is drawn only while enabled, so it is switched on between the two steps; the
            // tube needs no switch.
            if (auto* p = dynamic_cast<PiorunGubbo*>(tube)) p->SetEnable(true);
            Step();

            EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "is outside"), c.warnings) << what;
            EXPECT_EQ(tube->Resolution, c.usedResolution) << what;
            EXPECT_EQ(tube->SectionsNumber, c.usedSections) << what;
            const int ring = c.usedResolution + 1;
            EXPECT_EQ(tube->vertices_needed, ring * (c.usedSections + 1)) << what;
            EXPECT_EQ(tube->vertices_no, ring * c.usedSections) << what;
            const engine::Mesh& mesh = *tube->mesh;
            ASSERT_EQ(mesh.vertexCount(), tube->vertices_needed) << what;
            // Each pair of neighbouring rings is joined by one quad per side, six indices each: 7
            // sides and 10 rings give 6 * 7 * 9 = 378.
            ASSERT_EQ(mesh.triangles().size(), static_cast<size_t>(6 * c.usedResolution * (c.usedSections - 1)))
                << what;
            // The indices must stay inside the rings that are filled in. For 7 x 10 they stay
            // below 80 of the 88 vertices, so the spare ring at the origin is never drawn.
            const uint32_t maxIndex = *std::max_element(mesh.triangles().begin(), mesh.triangles().end());
            EXPECT_LT(maxIndex, static_cast<uint32_t>(ring * c.usedSections)) << what;
            for (const Vector3& v : mesh.vertices()) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z)) << what;
            // The last ring's worth of the buffers stays at the origin.
            for (int i = ring * c.usedSections; i < tube->vertices_needed; ++i)
                EXPECT_EQ(mesh.vertices()[static_cast<size_t>(i)], Vector3::Zero()) << what;
            if (c.resolution == 7) {
                EXPECT_EQ(tube->vertices_needed, 88);
                EXPECT_EQ(mesh.triangles().size(), 378u);
                const auto& t = mesh.triangles();
                // The first quad joins vertices 0 and 1 of ring 0 to 8 and 9 of ring 1; the order
                // of the indices sets which side faces out.
                EXPECT_EQ((std::vector<uint32_t>(t.begin(), t.begin() + 6)), (std::vector<uint32_t>{8, 1, 0, 1, 8, 9}));
            }
            tube->gameObject()->SetActive(false);
        }
    }
}

TEST_F(SplineTubeTest, RingsFaceAlongTheSpineExceptTheFirstIgnoresZ) {
    auto* tube = MakeTube<RosnacaMacka>({0, 0, 0}, {0, 0, 6});
    tube->PunktB = m_b->transform();
    tube->Grow = 1.0f;
    tube->Grubosc = 0.5f;
    Wake(tube);
    // Cleared after waking but before the first step, so that the steps build the spine without
    // random bends.
    tube->Rands.fill(Vector3::Zero()); // a straight spine
    Step(2);

    const int r = tube->Resolution;
    ASSERT_EQ(r, 7);
    for (int j = 0; j < tube->SectionsNumber; ++j) {
        const Vector3 c = RingCentre(*tube, j);
        for (int i = 0; i <= r; ++i) {
            const Vector3& v = tube->vertices[static_cast<size_t>(j * (r + 1) + i)];
            EXPECT_NEAR((v - c).magnitude(), 0.5f, 1e-4f) << j << "," << i;
            // The first ring's direction loses its z and is zero, so it keeps its unrotated
            // orientation (flat in x-z); later rings face along z (flat in x-y).
            if (j == 0) {
                EXPECT_NEAR(v.y, c.y, 1e-5f);
            } else {
                EXPECT_NEAR(v.z, c.z, 1e-4f) << j << "," << i;
            }
            EXPECT_NEAR(tube->UVs[static_cast<size_t>(j * (r + 1) + i)].x, static_cast<float>(i) / r, 1e-6f);
        }
        // The last vertex of a ring lies on the first but has U 1 instead of 0, which lets the
        // texture close around the tube.
        EXPECT_NEAR(
            (tube->vertices[static_cast<size_t>(j * (r + 1) + r)] - tube->vertices[static_cast<size_t>(j * (r + 1))])
                .magnitude(),
            0.0f, 1e-4f);
    }
    EXPECT_NEAR((RingCentre(*tube, tube->SectionsNumber - 1) - Vector3(0, 0, 6)).magnitude(), 0.0f, 1e-3f);
}

// B stands 4 units away from A, yet with Grow at 0 the centre of each ring stays on A. The four
// control points are still there.
TEST_F(SplineTubeTest, GrowZeroCollapsesOntoTheFirstControlPoint) {
    auto* tube = MakeTube<RosnacaMacka>({1, 2, 3}, {5, 2, 3});
    tube->PunktB = m_b->transform();
    tube->Grow = 0.0f;
    Wake(tube);
    Step(2);
    for (int j = 0; j < tube->SectionsNumber; ++j)
        EXPECT_NEAR((RingCentre(*tube, j) - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-4f) << j;
    EXPECT_EQ(tube->Ctrls.size(), 4u);
}

TEST_F(SplineTubeTest, BoltIsAFlatRibbonAcrossItsDirection) {
    struct Case {
        Vector3 end;
        float halfWidth; // of a middle section, across the direction in the horizontal plane
    };
    // Along x, the ribbon spreads 0.25 to each side in z. A bolt going straight up has no
    // horizontal direction to lie across, so its two edges fall together.
    for (const Case& c : {Case{{4, 0, 0}, 0.25f}, Case{{0, 4, 0}, 0.0f}}) {
        auto* bolt = MakeTube<PiorunGubbo>({0, 0, 0}, c.end);
        bolt->PunktB = c.end;
        bolt->Grubosc = 0.25f;
        Wake(bolt);
        Step();
        bolt->SetEnable(true);
        Step(); // the first frame draws the bolt as laid out, before any drift
        const auto& v = bolt->vertices;
        // With two vertices a section, section 3 starts at 3 * 2 = 6.
        const Vector3 a = v[6], b = v[7]; // section 3
        EXPECT_NEAR((a - b).magnitude(), 2.0f * c.halfWidth, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
        if (c.halfWidth > 0.0f) {
            EXPECT_NEAR(a.z, c.halfWidth, 1e-4f);
        }
        EXPECT_EQ(bolt->UVs[6].x, 0.0f);
        EXPECT_EQ(bolt->UVs[7].x, 1.0f);
        bolt->gameObject()->SetActive(false);
    }
}

TEST_F(SplineTubeTest, BoltShowsOnlyOnceBuiltAndSwitchesItselfOff) {
    auto* bolt = MakeTube<PiorunGubbo>({0, 0, 0}, {4, 0, 0});
    bolt->PunktB = Vector3(4, 0, 0);
    bolt->IloscZgiec = 2;
    // Equal limits leave nothing to chance in how long the bolt stays on.
    bolt->RandomTimeMin = bolt->RandomTimeMax = 0.25f;
    auto* renderer = bolt->GetComponent<engine::MeshRenderer>();
    Wake(bolt);
    // Two bends make three control points, laid out on waking and before any step.
    EXPECT_EQ(bolt->Ctrls.size(), 3u);
    Step();
    EXPECT_FALSE(bolt->Enable());
    EXPECT_FALSE(renderer->enabled());

    bolt->SetEnable(true);
    EXPECT_TRUE(bolt->Enable());
    EXPECT_FALSE(renderer->enabled()); // no stale mesh before this bolt is built
    Step();
    EXPECT_TRUE(renderer->enabled());
    Step(20); // past 0.25 s
    EXPECT_FALSE(bolt->Enable());
    EXPECT_FALSE(renderer->enabled());
}

} // namespace
} // namespace effects2_test
