/*
 * Checks the PNG writer against the engine's own decoder, then checks that it refuses bad
 * requests. A small picture goes out to a temporary file, and its bytes are read back and decoded,
 * so colour, alpha and row order are all compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"
#include "engine/sdl/PngWriter.h"

using namespace engine;

namespace {

TEST(PngWriterTest, WritesWhatTheCoreDecodesAndRefusesBadInput) {
    const auto dir = std::filesystem::temp_directory_path() / "gemring-png-writer";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "two.png").string();
    // 2 x 2, rows from the top: red, green / blue, half-transparent white.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string error;
    ASSERT_TRUE(sdl::PngWriter::WriteRgba(file, 2, 2, rgba, error)) << error;

    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = Texture::DecodePng("two", bytes.data(), bytes.size(), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->GetPixel32(0, 1), Color32(255, 0, 0, 255)); // the core counts rows from the bottom
    EXPECT_EQ(t->GetPixel32(1, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(t->GetPixel32(1, 0), Color32(255, 255, 255, 128));

    // Each case breaks one thing: 2 x 2 needs 16 bytes and gets 12, a size of 0 comes with a
    // matching empty buffer, and the missing folder comes with a full 16 bytes.
    struct Case {
        const char* name;
        std::string path;
        int width, height;
        size_t bytes;
    } bad[] = {
        {"too few pixels", (dir / "short.png").string(), 2, 2, 12},
        {"no size", (dir / "empty.png").string(), 0, 0, 0},
        {"folder missing", (dir / "nowhere" / "x.png").string(), 2, 2, 16},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        // Cleared each time, so a message left by the previous case cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(sdl::PngWriter::WriteRgba(c.path, c.width, c.height, std::vector<std::uint8_t>(c.bytes), error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
