// The first stage drawn by the program itself with --screenshot: after a few seconds of play the
// picture shows red and blue monsters on their roads and the gems lying in their ring.
#include "WindowTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr const char* kStage = "Stage1.1";
// Fifteen seconds of play: the first three waves are out on their roads.
constexpr int kFrames = 900;
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 360;
// The stage's ground is 16 x 9 units around the origin, seen whole; the gem ring stands here.
constexpr float kGroundWidth = 16.0f, kGroundHeight = 9.0f;
constexpr float kRingX = 3.0f, kRingZ = -0.4f, kRingRadius = 1.2f;
// Enough pixels of a colour to be a monster or a gem, not a stray pixel of grass.
constexpr int kMinMonsterPixels = 60;
constexpr int kMinGemPixels = 40;

bool IsRed(const Color32& c) { return c.r > 170 && c.g < 100 && c.b < 100; }
bool IsBlue(const Color32& c) { return c.b > 170 && c.r < 110 && c.g < 150; }
bool IsGem(const Color32& c) { return c.g > 160 && c.r < 110 && c.b < 150; }

TEST(StageScreenshotTest, ShowsMonstersOnTheirPathsAndTheGemRing) {
    if (!sdltest::PrepareDisplay()) GTEST_SKIP() << "no X display: run the window tests under xvfb-run";
    std::string output;
    auto picture = sdltest::ProgramScreenshot("--stage " + std::string(kStage) + " --frames " + std::to_string(kFrames),
                                              "stage-shot", kShotWidth, kShotHeight, output);
    ASSERT_TRUE(picture) << output;
    ASSERT_EQ(picture->width(), kShotWidth);
    ASSERT_EQ(picture->height(), kShotHeight);

    // Rows count from the bottom, as the stage's +z runs up the screen.
    const auto toPixel = [](float x, float z) {
        return std::pair<int, int>{static_cast<int>((x / kGroundWidth + 0.5f) * kShotWidth),
                                   static_cast<int>((z / kGroundHeight + 0.5f) * kShotHeight)};
    };
    int red = 0, blue = 0, gems = 0, distinct = 0;
    Color32 first = picture->GetPixel32(0, 0);
    const auto [ringX, ringY] = toPixel(kRingX, kRingZ);
    const int ringR = static_cast<int>(kRingRadius / kGroundWidth * kShotWidth);
    for (int y = 0; y < kShotHeight; ++y) {
        for (int x = 0; x < kShotWidth; ++x) {
            const Color32 c = picture->GetPixel32(x, y);
            if (c != first) ++distinct;
            if (IsRed(c)) ++red;
            if (IsBlue(c)) ++blue;
            if (IsGem(c) && (x - ringX) * (x - ringX) + (y - ringY) * (y - ringY) <= ringR * ringR) ++gems;
        }
    }
    EXPECT_GT(distinct, kShotWidth * kShotHeight / 2) << "the picture is blank";
    EXPECT_GE(red, kMinMonsterPixels) << "no red monsters";
    EXPECT_GE(blue, kMinMonsterPixels) << "no blue monsters";
    EXPECT_GE(gems, kMinGemPixels) << "no gems in the ring";
}

} // namespace
