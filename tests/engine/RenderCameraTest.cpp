/*
 * Checks a camera's conversions between screen pixels, world points, rays and clip space, and how
 * the main camera is picked. Each test builds its cameras in the fixture's own world, while the
 * screen is shared state that the fixture resets. The expected pixel numbers rest on the reset
 * screen being 1280 by 720 with y growing upwards, and a screen point's z is its depth in front of
 * the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

constexpr float kEps = 2e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct RenderCameraTest : ::testing::Test {
    // The last test changes the resolution, so resetting at both ends keeps that from reaching
    // another test.
    RenderCameraTest() { Screen::Reset(); }
    ~RenderCameraTest() override { Screen::Reset(); }
    // The camera belongs to its game object in world, so callers must not delete it.
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, bool ortho, const std::string& tag = "Untagged") {
        GameObject* go = world.CreateGameObject("Cam");
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
    World world;
};

} // namespace

TEST_F(RenderCameraTest, ScreenAndWorldPointsRoundTripThroughRaysAndMatrices) {
    struct Case {
        Vector3 pos, euler;
        bool ortho;
        Rect viewport;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 0}, false, Rect(0, 0, 1, 1)},
        {{3, 5, -2}, {20, 35, 10}, false, Rect(0, 0, 1, 1)},
        {{0, 0, -10}, {0, 0, 0}, true, Rect(0, 0, 1, 1)},
        {{-4, 12, 7}, {60, -120, 0}, true, Rect(0.5f, 0.25f, 0.5f, 0.5f)},
    };
    // The first point lies outside the last case's viewport, which starts at x = 640, so the
    // conversions have to extrapolate rather than clamp.
    const Vector3 screenPoints[] = {{100, 50, 7}, {640, 360, 20}, {1279, 719, 1.5f}, {900, 600, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " euler " << c.euler.x << "," << c.euler.y);
        Camera* cam = MakeCamera(c.pos, c.euler, c.ortho);
        cam->SetRect(c.viewport);
        const Matrix4x4 vp = cam->viewProjectionMatrix();
        for (const Vector3& s : screenPoints) {
            const Vector3 world = cam->ScreenToWorldPoint(s);
            // Pixel values run past 1000, where float rounding is coarser, hence a wider tolerance
            // than kEps.
            ExpectNear(cam->WorldToScreenPoint(world), s, 1e-2f);
            // The ray through the screen point passes through that world point.
            const Ray ray = cam->ScreenPointToRay(s);
            // Needs depths beyond the near plane, where the ray starts; a closer point would lie
            // behind the origin and flip the direction.
            const Vector3 toPoint = world - ray.origin;
            ExpectNear(toPoint.normalized(), ray.direction);
            // The matrices the backend draws with agree: clip-space xy is 2 * viewport - 1.
            const Vector3 v = cam->WorldToViewportPoint(world);
            const Vector4 clip = vp * Vector4(world.x, world.y, world.z, 1.0f);
            EXPECT_NEAR(clip.x / clip.w, 2 * v.x - 1, kEps);
            EXPECT_NEAR(clip.y / clip.w, 2 * v.y - 1, kEps);
            EXPECT_GT(clip.z / clip.w, -1.0f);
            EXPECT_LT(clip.z / clip.w, 1.0f);
        }
        // Out here world is the fixture's World again, not the Vector3 that shadows it in the
        // inner loop.
        world.DestroyImmediate(cam->gameObject());
    }
}

TEST_F(RenderCameraTest, CameraLooksAlongItsForwardWithRightOnTheRight) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10});
    const Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
    const Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 640);
    EXPECT_GT(up.y, 360);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0); // behind
    const Ray centre = cam->ScreenPointToRay({640, 360, 0});
    ExpectNear(centre.direction, Vector3::Forward());
    ExpectNear(centre.origin, {0, 0, -10 + cam->nearClipPlane});
}

TEST_F(RenderCameraTest, TopDownOrthographicCameraMapsScreenCentreToGroundBelow) {
    Camera* cam = MakeCamera({3, 10, 4}, {90, 0, 0}, true);
    cam->orthographicSize = 5;
    const Ray ray = cam->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
    ExpectNear(ray.direction, Vector3::Down());
    // Solves origin.y + t * direction.y = 0 for the ground plane; the ray points straight down, so
    // the divisor is about 1.
    const float t = ray.origin.y / -ray.direction.y;
    ExpectNear(ray.GetPoint(t), {3, 0, 4});
    ExpectNear(cam->WorldToScreenPoint({3, 0, 4}), {640, 360, 10});
    // World +x is screen right, world +z is screen up; the view is 2 * orthographicSize high.
    ExpectNear(cam->WorldToScreenPoint({3, 0, 9}), {640, 720, 10});
    // 720 pixels cover 10 world units, so one unit is 72 pixels.
    EXPECT_NEAR(cam->WorldToScreenPoint({4, 0, 4}).x, 640 + 72, kEps);
}

TEST_F(RenderCameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, false);
    Camera* first = MakeCamera({}, {}, false, Camera::kMainCameraTag);
    Camera* second = MakeCamera({}, {}, false, Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera remains: a disabled component and an inactive object both drop out of
    // the list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
    Screen::SetResolution(800, 400);
    EXPECT_FLOAT_EQ(other->aspect(), 2.0f);
}
