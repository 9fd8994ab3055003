#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TrailTest : ::testing::Test {
    TrailTest() { Time::Reset(); }
    World world;
    GameObject* go = world.CreateGameObject("Bullet");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Moves along x by `dx` a frame for n frames.
    void Move(int n, float dx) {
        for (int i = 0; i < n; ++i) {
            go->transform()->Translate(Vector3(dx, 0, 0));
            Step();
        }
    }
};

} // namespace

TEST_F(TrailTest, PointsAreRecordedByDistanceAndExpireAfterTime) {
    trail->time = 0.5f;
    trail->minVertexDistance = 0.25f;
    Move(20, 0.1f); // 2 units; a point every 0.3 (three frames) after the first
    const int recorded = trail->positionCount();
    EXPECT_GE(recorded, 6);
    EXPECT_LE(recorded, 8);
    for (int i = 1; i < recorded; ++i)
        EXPECT_GE(Vector3::Distance(trail->point(i - 1).position, trail->point(i).position), 0.25f - 1e-5f);

    Step(20); // standing still: nothing new, older points go
    for (int i = 0; i < trail->positionCount(); ++i) EXPECT_LT(trail->point(i).age, 0.5f);
    Step(20); // 40 frames still: every point is older than 0.5 s
    EXPECT_EQ(trail->positionCount(), 0);
    // ... except when it moves again.
    Move(1, 1.0f);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TrailTest, AMinimumDistanceOfNoNumberRecordsOnlyTheFirstPoint) {
    trail->minVertexDistance = std::numeric_limits<float>::quiet_NaN();
    Move(5, 1.0f);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TrailTest, AnObjectAtRestIsMeasuredFromWhereItWasLastRecorded) {
    trail->minVertexDistance = 1.0f;
    Step(); // the first point, at 0
    go->transform()->SetPosition(Vector3(0.6f, 0, 0));
    Step(3); // not far enough, moving or at rest
    EXPECT_EQ(trail->positionCount(), 1);
    trail->minVertexDistance = 0.5f;
    Step(); // at rest, but now far enough
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->point(1).position.x, 0.6f);
    Step(3);
    EXPECT_EQ(trail->positionCount(), 2) << "no farther from the newest point";

    // Moved while not emitting: measured from the newest point once emitting again.
    trail->emitting = false;
    go->transform()->SetPosition(Vector3(1.0f, 0, 0));
    Step();
    trail->emitting = true;
    Step();
    EXPECT_EQ(trail->positionCount(), 2);
    go->transform()->SetPosition(Vector3(1.2f, 0, 0));
    Step();
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->point(2).position.x, 1.2f);
}

TEST_F(TrailTest, NotEmittingRecordsNothingAndClearForgets) {
    Move(5, 1.0f);
    EXPECT_EQ(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = false;
    Move(5, 1.0f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, RibbonFacesTheViewAndFadesAndNarrowsTowardsTheTail) {
    trail->time = 1.0f;
    trail->minVertexDistance = 0.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->startColor = Color::White();
    trail->endColor = Color(1, 1, 1, 0);
    Move(30, 0.1f); // a line along +x, newest at the head
    trail->BuildMesh(Vector3(0, 0, -10), Vector3::Forward(), true);
    const Mesh& m = *trail->drawMesh();
    const int n = m.vertexCount() / 2;
    ASSERT_GE(n, 2);
    // Head: full width across y (facing the camera on -z), opaque.
    EXPECT_NEAR(Vector3::Distance(m.vertices()[0], m.vertices()[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(m.vertices()[0].z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m.colors()[0].a, 1.0f);
    // Tail: older, narrower, more transparent.
    const size_t tail = static_cast<size_t>(n - 1) * 2;
    EXPECT_LT(Vector3::Distance(m.vertices()[tail], m.vertices()[tail + 1]), 0.6f);
    EXPECT_LT(m.colors()[tail].a, 0.6f);
    // Wound like Mesh::Quad: normals point back at the viewer (-z).
    const Vector3 a = m.vertices()[m.triangles()[0]], b = m.vertices()[m.triangles()[1]],
                  c = m.vertices()[m.triangles()[2]];
    EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0.0f);

    // Lying flat for a top-down view: the ribbon's width runs along z.
    trail->alignment = TrailAlignment::Up;
    trail->BuildMesh(Vector3(0, 10, 0), Vector3::Down(), true);
    const Mesh& flat = *trail->drawMesh();
    EXPECT_NEAR(flat.vertices()[0].y, flat.vertices()[1].y, 1e-5f);
    EXPECT_NEAR(Mathf::Abs(flat.vertices()[0].z - flat.vertices()[1].z), 1.0f, 1e-4f);
}

TEST_F(TrailTest, BoundsHoldTheLineAsTheLastStepLeftIt) {
    trail->time = 1.0f;
    trail->minVertexDistance = 0.01f;
    trail->startWidth = 0.4f;
    trail->endWidth = 1.0f;
    go->transform()->SetPosition(Vector3(0, 0, 2));
    Step();
    Move(4, 0.5f);                                   // points at x = 0 .. 2
    go->transform()->SetPosition(Vector3(10, 0, 2)); // moved after the step: not in the bounds yet
    const Bounds b = trail->bounds();
    EXPECT_NEAR(b.min().x, -0.5f, 1e-5f) << "widened by half the wider end";
    EXPECT_NEAR(b.max().x, 2.5f, 1e-5f);
    EXPECT_NEAR(b.min().z, 1.5f, 1e-5f);
    EXPECT_NEAR(b.max().z, 2.5f, 1e-5f);

    trail->emitting = false;
    Step(90); // every point expires: the bounds shrink to the object's position
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->bounds().center, Vector3(10, 0, 2));
    EXPECT_EQ(trail->bounds().extents, Vector3::Zero());
}

TEST_F(TrailTest, KeepsItsPointsInOrderWhileTheyCycleAndWhenItsTimeGrows) {
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    // A point a frame for far longer than the trail holds, so the points it keeps are renewed
    // many times over.
    Move(400, 1.0f);
    const auto expectLine = [&](const char* when) {
        const int n = trail->positionCount();
        ASSERT_GE(n, 2) << when;
        const float head = go->transform()->position().x;
        for (int i = 0; i < n; ++i) {
            const TrailRenderer::Point p = trail->point(i);
            EXPECT_EQ(p.position.x, head - static_cast<float>(n - 1 - i)) << when << ", point " << i;
            if (i > 0) {
                EXPECT_GT(trail->point(i - 1).age, p.age) << when << ", point " << i;
            }
        }
        EXPECT_EQ(trail->point(n - 1).age, 0.0f) << when;
    };
    expectLine("after 400 frames");
    EXPECT_EQ(trail->positionCount(), 30) << "points younger than 0.5 s at 60 frames a second";

    // A far longer time (a paused stage freezes trails so) keeps every point, old and new.
    trail->time = 1000.0f;
    Move(200, 1.0f);
    expectLine("after the time grew");
    EXPECT_EQ(trail->positionCount(), 230);
}

TEST_F(TrailTest, StepsOfNoTimeAgeNothingAndKeepEveryPoint) {
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 100; ++i) {
        go->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        trail->Simulate(0.0f);
    }
    ASSERT_EQ(trail->positionCount(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(trail->point(i).position.x, static_cast<float>(i));
        EXPECT_EQ(trail->point(i).age, 0.0f);
    }
}

TEST_F(TrailTest, FollowsItsObjectWhenOnlyAnAncestorMoves) {
    GameObject* holder = world.CreateGameObject("Holder");
    go->transform()->SetParent(holder->transform());
    trail->minVertexDistance = 0.1f;
    Step();
    ASSERT_EQ(trail->positionCount(), 1);
    for (int i = 1; i <= 3; ++i) {
        holder->transform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        Step();
        ASSERT_EQ(trail->positionCount(), i + 1);
        EXPECT_EQ(trail->point(i).position, Vector3(static_cast<float>(i), 0, 0));
    }
    EXPECT_EQ(trail->bounds().center.x, 1.5f);
}
