/*
 * Checks the curves that monsters follow: positions along a path, its tangents, its strip mesh,
 * and the variant whose nodes are moved and rebuilt in place. Expected points come from sources
 * apart from the method under test, such as a written-out Hermite formula, a plain scan over the
 * segments or the other spline class. The world and MakePath come from the shared monsters
 * fixture, which is aliased here so the tests get their own suite name. In address sanitizer
 * builds, allocation hooks feed a file-wide counter that one test switches on around its rebuilds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "monsters/FastRNS.h"
#include "monsters/RNS.h"
#include "monsters/SplineMath.h"
#include "tests/monsters/MonstersFixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its public interface; the header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
// Where this is not defined, the preprocessor reads it as 0: the counting blocks drop out and the
// rest of the test still runs.
#define GEMRING_COUNT_ALLOCATIONS 1
#endif

using namespace monsters_test;
using engine::Vector3;

namespace {

#if GEMRING_COUNT_ALLOCATIONS
// Allocations seen by the sanitizer's allocator while counting is on.
int g_allocations = 0;
// Limits the count to a chosen stretch of code, since the hooks also see allocations from the test
// framework and the engine.
bool g_counting = false;
// Runs inside the allocator, so it must not allocate itself; it just bumps an integer.
void OnMalloc(const volatile void*, size_t) {
    if (g_counting) ++g_allocations;
}
// Does nothing, but the install call takes a pair of hooks.
void OnFree(const volatile void*) {}
#endif

// The standard cubic Hermite form, written out.
Vector3 Hermite(const Vector3& p0, const Vector3& p1, const Vector3& t0, const Vector3& t1, float u) {
    // At u = 0 only p0 has weight and at u = 1 only p1. At u = 0.5 the weights are 0.5 and 0.5 for
    // the points, 0.125 and -0.125 for the tangents. The arguments are both points, then both
    // tangents, unlike GetPositionOnCubic, which takes point, tangent, point, tangent.
    const float u2 = u * u;
    const float u3 = u2 * u;
    return p0 * (2 * u3 - 3 * u2 + 1) + p1 * (-2 * u3 + 3 * u2) + t0 * (u3 - 2 * u2 + u) + t1 * (u3 - u2);
}

} // namespace

using SplineTest = MonstersTest;

TEST_F(SplineTest, EndsAreTheExactFirstAndLastControlPoints) {
    const Vector3 first(0.3f, 0.1f, -1.7f);
    const Vector3 last(4.1f, 0.2f, 2.9f);
    RNS* path = MakePath("Path", {first, {1.0f, 0.0f, 0.5f}, {2.5f, 0.0f, -0.25f}, last});
    // Compared without a tolerance, because the ends must be the control points themselves and not
    // a rounded result of the cubic. NaN is expected to behave like a time before the start.
    for (float t : {0.0f, -0.0f, -0.001f, -5.0f, NAN}) EXPECT_EQ(path->GetPosition(t), first) << t;
    for (float t : {1.0f, 1.0001f, 2.0f, 100.0f}) EXPECT_EQ(path->GetPosition(t), last) << t;
}

TEST_F(SplineTest, PositionIsLinearInChordLengthInsideASegment) {
    // Segments of length 3 and 4: a time is split at 3/7 and measured along each segment's chord.
    const Vector3 p0(0, 0, 0), p1(3, 0, 0), p2(3, 0, 4);
    RNS* path = MakePath("Path", {p0, p1, p2});
    EXPECT_FLOAT_EQ(path->MaxDistance(), 7.0f);
    EXPECT_TRUE(Near(path->GetPosition(3.0f / 7.0f), p1));

    const auto& n = path->Nodes();
    ASSERT_EQ(path->NodeCount(), 3);
    struct Row {
        float time;
        int segment;
        float u;
    };
    // Time times 7 is the distance travelled. For 5/7 that is 5, which leaves 2 of the second
    // segment's 4 after the first 3, so u = 0.5; for 1.5/7 it is half of the first segment's 3.
    const Row rows[] = {
        {1.5f / 7.0f, 0, 0.5f}, {0.75f / 7.0f, 0, 0.25f}, {5.0f / 7.0f, 1, 0.5f}, {6.0f / 7.0f, 1, 0.75f}};
    for (const Row& r : rows) {
        const RNSData& a = n[r.segment];
        const RNSData& b = n[r.segment + 1];
        // A node's distance is the length of the segment that starts there, so both tangents are
        // scaled by a.distance; using b.distance for the second would take the next segment's
        // length.
        const Vector3 expect = Hermite(a.position, b.position, a.velocity * a.distance, b.velocity * a.distance, r.u);
        EXPECT_TRUE(Near(path->GetPosition(r.time), expect)) << r.time;
    }

    // Three evenly spaced collinear points: the middle is at half the length.
    RNS* straight = MakePath("Straight", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(Near(straight->GetPosition(0.5f), Vector3(1, 0, 0)));
}

TEST_F(SplineTest, TwoPointPathHasTheDerivedEndTangents) {
    const Vector3 p0(1, 0, 1), p1(5, 0, 4); // length 5
    RNS* path = MakePath("Path", {p0, p1});
    const auto& n = path->Nodes();
    // The stored velocity is per unit of length, so multiplying by the chord length of 5 gives the
    // Hermite tangent: 1.5 chords at the start and 0.75 at the end.
    EXPECT_TRUE(Near(n[0].velocity * n[0].distance, (p1 - p0) * 1.5f));
    EXPECT_TRUE(Near(n[1].velocity * n[0].distance, (p1 - p0) * 0.75f));
    // Traced at u = 0.5: 0.5 + 1.5 * 0.125 - 0.75 * 0.125 = 0.59375 of the chord, so half the time
    // is past the middle of even a straight path.
    EXPECT_TRUE(Near(path->GetPosition(0.5f), p0 + (p1 - p0) * 0.59375f));
}

TEST_F(SplineTest, HermiteCubicMatchesTheStandardForm) {
    // Serves just to call the method on; the cubic is given its points and tangents as arguments.
    RNS* path = MakePath("Path", {{0, 0, 0}, {1, 0, 0}});
    const Vector3 p0(0, 0, 0), p1(1, 0, 0), t0(0, 1, 0), t1(0, -1, 0);
    struct Row {
        float u;
        Vector3 expect;
    };
    // For u = 0.25, x is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and y is 0.140625 + 0.046875 =
    // 0.1875 from the two opposed tangents.
    const Row rows[] = {
        {0.0f, {0, 0, 0}}, {0.25f, {0.15625f, 0.1875f, 0}}, {0.5f, {0.5f, 0.25f, 0}}, {0.75f, {0.84375f, 0.1875f, 0}},
        {1.0f, {1, 0, 0}},
    };
    for (const Row& r : rows) EXPECT_TRUE(Near(path->GetPositionOnCubic(p0, t0, p1, t1, r.u), r.expect)) << r.u;
}

TEST_F(SplineTest, DegeneratePathsGiveControlPointsAndAreReportedAtWake) {
    // Must exist before the paths are made, because the errors are logged while they wake.
    engine::LogCapture cap;
    engine::GameObject* empty = world.CreateGameObject("EmptyPath");
    empty->transform()->SetPosition({2, 0, 3});
    RNS* none = empty->AddComponent<RNS>();
    RNS* one = MakePath("OnePoint", {{1, 0, 1}});
    RNS* twin = MakePath("TwinPoints", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}});
    RNS* same = MakePath("AllSame", {{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "EmptyPath"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "OnePoint"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "TwinPoints"), 1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "AllSame"), 1);
    MakePath("GoodPath", {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "GoodPath"), 0);

    // With no control points the path falls back to the position of its own object.
    EXPECT_EQ(none->GetPosition(0.5f), Vector3(2, 0, 3));
    EXPECT_EQ(one->GetPosition(0.5f), Vector3(1, 0, 1));
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        // The repeated point makes a segment of length zero, where a division by the length would
        // give NaN or infinity.
        EXPECT_TRUE(Finite(twin->GetPosition(t))) << t;
        EXPECT_EQ(same->GetPosition(t), Vector3(1, 1, 1)) << t;
    }
    // An index outside the four nodes, above or below, gives a zero velocity.
    EXPECT_EQ(twin->GetStartVelocity(7), Vector3::Zero());
    EXPECT_EQ(twin->GetEndVelocity(-1), Vector3::Zero());
}

// The path's lookup searches its running lengths; it must land on exactly the point the plain scan
// over the segments gives, on segment boundaries, inside segments, next to zero-length segments
// and at the ends, with any memo of the segment found before (a walker's, one left from
// elsewhere, one past the end).
TEST_F(SplineTest, SearchedLookupIsExactlyTheScan) {
    RNS* zigzag = MakePath("Zigzag", {{0, 0, 0}, {1, 0, 2}, {3, 0, -1}, {3.5f, 0, 4}, {8, 0, 4.2f}, {9, 0, 0}});
    RNS* twin = MakePath("TwinPoints", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}, {5, 0, 2}});
    RNS* two = MakePath("Two", {{0, 0, 0}, {0, 0, 7}});
    std::vector<Vector3> many; // long enough to be searched rather than scanned
    // x grows by 1 with i, so no two points coincide, while the changing z makes the segment
    // lengths uneven.
    for (int i = 0; i < 3 * static_cast<int>(SplineMath::kScanNodes); ++i)
        many.emplace_back(static_cast<float>(i), 0.0f, (i % 3) ? 0.5f * static_cast<float>(i % 5) : 0.0f);
    RNS* longPath = MakePath("Long", many);
    for (const RNS* path : {zigzag, twin, two, longPath}) {
        SCOPED_TRACE(path->name());
        const std::vector<RNSData>& nodes = path->Nodes();
        // Covers times outside the path, the largest float below 1, and NaN.
        std::vector<float> times{-1.0f, 0.0f, 1e-7f, 0.5f, 0.99999994f, 1.0f, 2.0f, std::nanf("")};
        // The fraction of every node (a boundary) and a hair either side of it.
        float run = 0.0f;
        for (const RNSData& n : nodes) {
            run += n.distance;
            const float at = run / path->MaxDistance();
            times.insert(times.end(), {at, std::nextafter(at, 0.0f), std::nextafter(at, 1.0f)});
        }
        for (int i = 0; i <= 997; ++i) times.push_back(static_cast<float>(i) / 997.0f);
        // Lives outside the loop, so the memo is carried from one time to the next. The times are
        // not sorted, so it can be behind or ahead of the segment needed.
        size_t walker = 0;
        for (const float t : times) {
            const Vector3 scan =
                SplineMath::Lookup(nodes.data(), nodes.size(), path->MaxDistance(), t, Vector3::Zero());
            // Set again for each time, so these two calls start from a poor memo. For Zigzag's six
            // nodes they are 9, past the end, and 5, the last node, where no segment starts.
            size_t pastEnd = nodes.size() + 3, last = nodes.size() - 1;
            for (const Vector3& got : {path->GetPosition(t), path->GetPosition(t, walker),
                                       path->GetPosition(t, pastEnd), path->GetPosition(t, last)})
                EXPECT_TRUE(got.x == scan.x && got.y == scan.y && got.z == scan.z) << t;
        }
    }
}

TEST_F(SplineTest, ControlPointsAreReadOnlyByABuild) {
    RNS* path = MakePath("Path", {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}});
    const Vector3 before = path->GetPosition(0.6f);
    path->transform()->GetChild(2)->SetPosition({5, 0, 5});
    // The built nodes keep copies of the positions, so moving a child changes neither the inside
    // nor the end of the curve until Init runs.
    EXPECT_EQ(path->GetPosition(0.6f), before);
    EXPECT_EQ(path->GetPosition(1.0f), Vector3(2, 0, 1));
    path->Init();
    EXPECT_EQ(path->GetPosition(1.0f), Vector3(5, 0, 5));
}

TEST_F(SplineTest, AngleAndOrthographicSizeInterpolateWithClampedTime) {
    RNS* path = MakePath("Path", {{0, 0, 0}, {1, 0, 0}});
    path->StartAngle = 10.0f;
    path->EndAngle = 50.0f;
    path->_StartOrthographicSize = 4.0f;
    path->_EndOrthographicSize = 2.0f;
    // Columns are time, angle and size. At 0.25 the angle is 10 + 0.25 * 40 = 20 and the size 4 -
    // 0.25 * 2 = 3.5; times outside 0 to 1 take the nearer end's value.
    const float rows[][3] = {
        {-1.0f, 10.0f, 4.0f}, {0.0f, 10.0f, 4.0f}, {0.25f, 20.0f, 3.5f}, {1.0f, 50.0f, 2.0f}, {3.0f, 50.0f, 2.0f}};
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(path->GetAngle(r[0]), r[1]) << r[0];
        EXPECT_FLOAT_EQ(path->GetOrtographic(r[0]), r[2]) << r[0];
    }
}

TEST_F(SplineTest, GenerateBuildsSectionsWithDotsEveryNth) {
    RNS* path = MakePath("Path", {{0, 0, 0}, {0, 0, 10}});
    const engine::Rect line(0, 0, 1, 0.5f), dot(0, 0.5f, 1, 0.5f);
    // A section of 20 does not fit on a path of 10, so the mesh is returned but empty.
    EXPECT_EQ(path->Generate(1.0f, 20.0f, 3)->vertexCount(), 0);

    auto mesh = path->Generate(1.0f, 1.0f, 3, line, dot);
    // Ten sections of length 1 with four vertices of their own; six triangle indices per section
    // give the 60 checked below.
    ASSERT_EQ(mesh->vertexCount(), 40);
    // Sections 0, 3, 6 and 9 take the dot rectangle, whose y starts at 0.5; the others take the
    // line rectangle, starting at 0.
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(mesh->uv()[4 * k].y, k % 3 == 0 ? 0.5f : 0.0f) << k;
    // Sections follow on: each starts where the previous one ended, the band across the path.
    EXPECT_EQ(mesh->vertices()[4], mesh->vertices()[2]);
    // The path runs along +z with a band width of 1, so the edges lie half a unit to either side
    // in x.
    EXPECT_TRUE(Near(mesh->vertices()[0], Vector3(-0.5f, 0, 0)));
    EXPECT_TRUE(Near(mesh->vertices()[1], Vector3(0.5f, 0, 0)));
    EXPECT_EQ(mesh->triangles().size(), 60u);

    // An interval of 0 means no dots, so even section 0 uses the line rectangle.
    auto plain = path->Generate(1.0f, 1.0f, 0, line, dot);
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(plain->uv()[4 * k].y, 0.0f) << k;
}

TEST_F(SplineTest, FastSplineIsThePathCurveAndRebuildsInPlace) {
    const Vector3 pts[] = {{0, 0, 0}, {2, 0, 1}, {3, 0, 4}, {6, 0, 4}};
    RNS* path = MakePath("Path", {pts[0], pts[1], pts[2], pts[3]});
    FastRNS* fast = world.CreateGameObject("Tube")->AddComponent<FastRNS>();
    // Init sets the node count and leaves the nodes at the origin; the moves and a BuildSpline
    // must follow before the curve has its shape.
    fast->Init(4);
    for (const FastRNSData& n : fast->Nodes()) EXPECT_EQ(n.position, Vector3::Zero());
    EXPECT_EQ(fast->GetPosition(0.5f), Vector3::Zero());
    for (int i = 0; i < 4; ++i) fast->moveNode(i, pts[i]);
    fast->BuildSpline();
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20.0f;
        EXPECT_TRUE(Near(fast->GetPosition(t), path->GetPosition(t))) << t;
    }

    // A rebuild without moving a node gives the same curve; the node storage stays where it is.
    const FastRNSData* storage = fast->Nodes().data();
    const Vector3 mid = fast->GetPosition(0.4f);
#if GEMRING_COUNT_ALLOCATIONS
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    g_counting = true;
    // Proves that the hook is live: if it did not fire, the zero expected after the rebuilds would
    // pass without showing anything.
    auto control = std::make_unique<int>(1); // the counter sees an allocation
    EXPECT_GE(g_allocations, 1);
    g_allocations = 0;
#endif
    fast->BuildSpline();
    // Shifts the nodes by the same amount, so the rebuilt curve must be the old one moved by 1 in
    // z.
    for (int i = 0; i < 4; ++i) fast->moveNode(i, pts[i] + Vector3(0, 0, 1));
    fast->BuildSpline();
#if GEMRING_COUNT_ALLOCATIONS
    // Switched off before the check, so that allocations made by the assertion itself are not
    // counted.
    g_counting = false;
    EXPECT_EQ(g_allocations, 0) << "a rebuild allocates nothing";
#endif
    EXPECT_EQ(fast->Nodes().data(), storage);
    EXPECT_TRUE(Near(fast->GetPosition(0.4f), mid + Vector3(0, 0, 1)));

    // Between a move and the rebuild the ends already read the nodes, the inside the old curve.
    const Vector3 inside = fast->GetPosition(0.5f);
    fast->moveNode(3, {9, 0, 9});
    // Both reads happen without a rebuild; a caller that moves nodes must call BuildSpline before
    // the ends and the inside agree again.
    EXPECT_EQ(fast->GetPosition(1.0f), Vector3(9, 0, 9));
    EXPECT_EQ(fast->GetPosition(0.5f), inside);

    engine::LogCapture cap;
    // Valid indices are 0 to 3, so one past the end and one below zero should each log an error.
    fast->moveNode(4, {1, 1, 1});
    fast->moveNode(-1, {1, 1, 1});
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "no node"), 2);
}

TEST_F(SplineTest, TwoNodeFastSplineIsTheStraightTwoPointCase) {
    FastRNS* fast = world.CreateGameObject("Tube")->AddComponent<FastRNS>();
    RNS* path = MakePath("Path", {{0, 0, 0}, {4, 0, 0}});
    fast->Init(2);
    // Node 0 is left at the origin where Init put it, which matches the path's first point.
    fast->moveNode(1, {4, 0, 0});
    // Building repeatedly without a move shows that the tangents do not drift by feeding on those
    // of the previous build; the point stays at x = 0.59375 * 4 = 2.375.
    for (int build = 0; build < 3; ++build) {
        fast->BuildSpline();
        EXPECT_TRUE(Near(fast->GetPosition(0.5f), path->GetPosition(0.5f))) << build;
    }
}
