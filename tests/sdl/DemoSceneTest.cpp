// The backend demo scene, drawn in this process and by the program itself with --screenshot: the
// picture is not blank, and the red quad lands where the camera puts it.
#include "WindowTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/ParticleAnimTypes.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

using namespace engine;
using sdltest::Near;

namespace {

constexpr const char* kScene = "BackendDemo";
constexpr int kFrames = 120;
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 360;
// Where the scene puts its camera and its red quad.
constexpr float kOrthoSize = 5.0f;
constexpr float kRedX = -6.0f, kRedY = 3.0f;
// A picture of one flat colour has none; the demo scene has thousands.
constexpr double kMinVariance = 300.0;

double LumaVariance(const std::vector<std::uint8_t>& rgba) {
    double sum = 0, sumSq = 0;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const double l = 0.299 * rgba[i * 4] + 0.587 * rgba[i * 4 + 1] + 0.114 * rgba[i * 4 + 2];
        sum += l;
        sumSq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    return sumSq / static_cast<double>(n) - mean * mean;
}

// Screen pixel of the red quad's centre for a screen of the size (the camera is orthographic, at
// the origin of x and y).
std::pair<int, int> RedQuadPixel(int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float x = (kRedX / (kOrthoSize * aspect) + 1.0f) * 0.5f * static_cast<float>(width);
    const float y = (kRedY / kOrthoSize + 1.0f) * 0.5f * static_cast<float>(height);
    return {static_cast<int>(x), static_cast<int>(y)};
}

// The scene in a window of the program's test size.
class DemoSceneTest : public sdltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_backend->Close();
        ASSERT_TRUE(m_backend->Open(sdltest::TestWindowConfig(kShotWidth, kShotHeight), *m_world));
    }
};

TEST_F(DemoSceneTest, DrawsQuadsTextVertexColoursAndParticles) {
    RegisterRenderTypes();
    RegisterAnimationAndParticleTypes();
    ContentError error;
    {
        LogCapture cap;
        ASSERT_TRUE(m_world->LoadSceneNow(kScene, LoadSceneMode::Single, &error)) << error.ToString();
        EXPECT_EQ(cap.Errors(), 0) << (cap.Entries().empty() ? "" : cap.Entries()[0].message);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
    }
    for (int i = 0; i < kFrames; ++i) Frame();
    sdltest::Picture p = Read();
    EXPECT_GT(LumaVariance(p.rgba), kMinVariance);

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    auto pixel = [&](const Vector3& w) {
        Vector3 s = cam->WorldToScreenPoint(w);
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(pixel(Vector3(kRedX, kRedY, 0)), 255, 0, 0));
    if (const char* dump = std::getenv("GEMRING_DUMP_SHOT")) m_backend->SaveScreenshot(dump);
    auto [rx, ry] = RedQuadPixel(kShotWidth, kShotHeight);
    EXPECT_TRUE(Near(p.At(rx, ry), 255, 0, 0));
    // Vertex colours: the corners of the colour quad (red, green, blue, yellow) differ.
    const Color32 lowerLeft = pixel(Vector3(6 - 1.1f, 3 - 1.1f, 0)), upperRight = pixel(Vector3(6 + 1.1f, 3 + 1.1f, 0));
    EXPECT_GT(lowerLeft.r, 180);
    EXPECT_LT(lowerLeft.b, 80);
    EXPECT_GT(upperRight.b, 180);
    EXPECT_LT(upperRight.r, 80);
    // The checker texture shows both its colours.
    bool light = false, teal = false;
    for (float x = -3.1f; x < -0.9f; x += 0.1f) {
        Color32 c = pixel(Vector3(x, 3.3f, 0)); // off the cell boundary at the centre
        light = light || Near(c, 240, 240, 240, 12);
        teal = teal || Near(c, 0, 170, 160, 12);
    }
    EXPECT_TRUE(light && teal);
    // The text line and the sparks leave lit pixels around their objects.
    auto litAround = [&](const Vector3& centre, float halfWidth, float halfHeight, auto test) {
        int n = 0;
        for (float y = centre.y - halfHeight; y <= centre.y + halfHeight; y += 0.05f)
            for (float x = centre.x - halfWidth; x <= centre.x + halfWidth; x += 0.05f)
                if (test(pixel(Vector3(x, y, 0)))) ++n;
        return n;
    };
    EXPECT_GT(
        litAround(Vector3(0, -0.5f, 0), 3.0f, 0.3f, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 20);
    EXPECT_GT(litAround(Vector3(0, -3.0f, 0), 3.0f, 1.8f, [](Color32 c) { return c.r > 150 && c.b < 120; }), 5);
    EXPECT_GT(RenderRegistry::stats().triangles, 20);
}

TEST(DemoProgramTest, ScreenshotAfterFramesShowsTheSceneWithTheRedQuadInPlace) {
    if (!sdltest::PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
    std::string output;
    auto picture = sdltest::ProgramScreenshot("--scene " + std::string(kScene) + " --frames " + std::to_string(kFrames),
                                              "demo-shot", kShotWidth, kShotHeight, output);
    ASSERT_TRUE(picture) << output;
    ASSERT_EQ(picture->width(), kShotWidth);
    ASSERT_EQ(picture->height(), kShotHeight);

    std::vector<std::uint8_t> rgba(picture->rawData(), picture->rawData() + picture->pixels().size() * 4);
    EXPECT_GT(LumaVariance(rgba), kMinVariance);
    auto [rx, ry] = RedQuadPixel(kShotWidth, kShotHeight);
    EXPECT_EQ(picture->GetPixel32(rx, ry), Color32(255, 0, 0, 255)); // the texture's rows count from the bottom
}

} // namespace
