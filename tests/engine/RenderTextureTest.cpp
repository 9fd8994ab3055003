#include <gtest/gtest.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <random>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

// A content folder of its own under the system's temp dir, removed afterwards.
struct TempContent {
    std::filesystem::path root;
    explicit TempContent(const std::string& tag) {
        root = std::filesystem::temp_directory_path() /
               ("gemring-render-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(root / "textures");
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path Texture(const std::string& name) const { return root / "textures" / (name + ".png"); }
    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(Texture(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// Encodes RGBA rows, top row first (as PNG stores them).
std::vector<unsigned char> EncodePng(int w, int h, const std::vector<unsigned char>& rgbaTopDown) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopDown.data(), 0, nullptr));
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgbaTopDown.data(), 0, nullptr));
    out.resize(size);
    return out;
}

struct RenderTextureTest : ::testing::Test {
    RenderTextureTest() : content("tex") {
        Texture::ClearCache();
        world.SetContentRoot(content.root);
    }
    ~RenderTextureTest() override { Texture::ClearCache(); }
    TempContent content;
    World world;
};

} // namespace

TEST_F(RenderTextureTest, PngDecodesWithBottomRowFirstAndIsSharedByName) {
    // Top row: red, green; bottom row: blue, half-transparent white.
    content.WriteBytes("Small", EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
    LogCapture cap;
    std::string error;
    auto t = Texture::LoadAsset("Small", error);
    ASSERT_TRUE(t);
    EXPECT_TRUE(error.empty()) << error;
    // The size is known from the header; the pixels wait for their first reader.
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_FALSE(t->isDecoded());
    EXPECT_EQ(t->pixels().size(), 4u);
    EXPECT_TRUE(t->isDecoded());
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255)); // lower-left
    EXPECT_EQ(t->GetPixel32(1, 0), Color32(255, 255, 255, 128));
    EXPECT_EQ(t->GetPixel32(0, 1), Color32(255, 0, 0, 255)); // upper-left
    EXPECT_EQ(t->GetPixel32(1, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(t->AssetName(), "Small");
    EXPECT_EQ(Texture::LoadAsset("Small", error), t);
    EXPECT_EQ(cap.Errors(), 0);
}

TEST_F(RenderTextureTest, UnreadableFilesGivePlaceholderAndNameTheFile) {
    const std::vector<unsigned char> good = EncodePng(4, 4, std::vector<unsigned char>(4 * 4 * 4, 200));
    content.WriteBytes("Garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    content.WriteBytes("Truncated",
                       std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    content.WriteBytes("Empty", {});
    for (const std::string name : {"Missing", "Garbage", "Truncated", "Empty", "../escape"}) {
        SCOPED_TRACE(name);
        LogCapture cap;
        std::string error;
        auto t = Texture::LoadAsset(name, error);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(cap.Count(LogLevel::Error, name), 1);
        EXPECT_EQ(t->width(), Texture::kPlaceholderSize);
        // Magenta and black cells.
        EXPECT_EQ(t->GetPixel32(0, 0), Color32(255, 0, 255, 255));
        EXPECT_EQ(t->GetPixel32(Texture::kPlaceholderCell, 0), Color32(0, 0, 0, 255));
    }
}

// A file whose chunks are all there but whose picture data is broken loads without a word; the
// first read of its pixels logs the file and gives the checker at the header's size.
TEST_F(RenderTextureTest, BrokenPictureDataIsReportedWhenFirstRead) {
    std::vector<unsigned char> bytes = EncodePng(4, 4, std::vector<unsigned char>(4 * 4 * 4, 200));
    const std::string idat = "IDAT";
    const auto at = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end());
    ASSERT_NE(at, bytes.end());
    at[idat.size()] ^= 0xff; // the first data byte: the chunk's check sum no longer matches
    content.WriteBytes("Flipped", bytes);
    LogCapture cap;
    std::string error;
    auto t = Texture::LoadAsset("Flipped", error);
    ASSERT_TRUE(t);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(cap.Errors(), 0);
    EXPECT_EQ(t->width(), 4);

    const Texture copy(*t); // a copy reads the pixels too
    EXPECT_EQ(cap.Count(LogLevel::Error, "Flipped"), 1);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_TRUE(copy.isPlaceholder());
    EXPECT_EQ(t->pixels().size(), 16u);
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(255, 0, 255, 255));
    EXPECT_EQ(t->GetPixel32(Texture::kPlaceholderCell, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(cap.Errors(), 1);
}

TEST_F(RenderTextureTest, BilinearSamplingClampsToTheEdgePixels) {
    auto t = Texture::FromPixels("Ramp", 2, 1, {Color32(0, 0, 0, 255), Color32(255, 255, 255, 255)});
    struct Case {
        float u, v, grey;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},  {1.0f, 1.0f, 1.0f},  {0.5f, 0.5f, 0.5f},  {0.25f, 0.0f, 0.0f},
        {0.75f, 1.0f, 1.0f}, {2.0f, -1.0f, 1.0f}, {-3.0f, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        const Color got = t->GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(got.r, c.grey, kEps);
        EXPECT_NEAR(got.a, 1.0f, kEps);
    }
}

TEST_F(RenderTextureTest, EditsBumpTheVersionOnlyOnApplyAndRefuseWrongSizes) {
    LogCapture cap;
    auto t = Texture::FromPixels("Gen", 2, 2, std::vector<Color32>(4, Color32(1, 2, 3, 4)));
    const uint64_t v = t->version();
    t->SetPixel(1, 1, Color::Red());
    t->SetPixel(5, 5, Color::Red()); // outside: ignored
    EXPECT_EQ(t->version(), v);
    t->Apply();
    EXPECT_GT(t->version(), v);
    EXPECT_EQ(t->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_FALSE(t->SetPixels(std::vector<Color32>(3)));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Gen"), 1);
    EXPECT_EQ(t->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    // A generated texture is named by a token that leads back to it while it lives.
    std::string error;
    EXPECT_EQ(Texture::LoadAsset(t->AssetName(), error), t);
}

// A large picture gives only its header and its end at load (a file cut short is still refused
// then, naming it); its pixels come from the file when first read, and a file gone by then gives
// the checker and an error naming it.
TEST_F(RenderTextureTest, LargePicturesAreReadWhenFirstDecoded) {
    constexpr int kSide = 96;
    std::vector<unsigned char> rgba(kSide * kSide * 4);
    std::mt19937 noise(7);
    for (unsigned char& c : rgba) c = static_cast<unsigned char>(noise() >> 24);
    const std::vector<unsigned char> bytes = EncodePng(kSide, kSide, rgba);
    ASSERT_GT(bytes.size(), 16384u) << "the picture must be larger than what a load reads";
    content.WriteBytes("Large", bytes);
    content.WriteBytes("LargeCut", std::vector<unsigned char>(bytes.begin(), bytes.end() - 100));
    content.WriteBytes("LargeGone", bytes);

    LogCapture cap;
    std::string error;
    auto t = Texture::LoadAsset("Large", error);
    ASSERT_TRUE(t);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FALSE(t->isDecoded());
    EXPECT_EQ(t->width(), kSide);
    const Color32 topLeft = t->GetPixel32(0, kSide - 1); // bottom row first
    EXPECT_EQ(topLeft, Color32(rgba[0], rgba[1], rgba[2], rgba[3]));
    EXPECT_FALSE(t->isPlaceholder());

    auto cut = Texture::LoadAsset("LargeCut", error);
    EXPECT_TRUE(cut->isPlaceholder());
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    EXPECT_EQ(cap.Count(LogLevel::Error, "LargeCut"), 1);

    auto gone = Texture::LoadAsset("LargeGone", error);
    ASSERT_FALSE(gone->isDecoded());
    std::filesystem::remove(content.Texture("LargeGone"));
    EXPECT_TRUE(gone->isPlaceholder());
    EXPECT_EQ(gone->width(), kSide);
    EXPECT_EQ(cap.Count(LogLevel::Error, "LargeGone"), 1);
    EXPECT_EQ(cap.Errors(), 2);
}
