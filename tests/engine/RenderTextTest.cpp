/*
 * Exercises text from font file to screen commands: loading fonts and rasterising glyphs into an
 * atlas, falling back for characters a font lacks, decoding UTF-8, laying out TextMesh, and the
 * buttons and text fields of ImmediateGui. A TextMesh takes its measures and texture coordinates
 * from its font, so several tests compute the expected size from the font and compare. Time,
 * Screen and ImmediateGui are static state that the fixture resets before each test. The
 * ImmediateGui test steps the world first in each simulated frame, then sets the input, then makes
 * its calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/Font.h"
#include "engine/render/ImmediateGui.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEps = 1e-4f;
// The same pixel size goes to MakeText and to the direct font queries, so their measurements can
// be compared.
constexpr int kSize = 20;

// Time, Screen and ImmediateGui are reset here because a test may leave them changed: the bounds
// test sets ImmediateGui::fontSize, and the button test installs its own input sources.
struct RenderTextTest : ::testing::Test {
    RenderTextTest() {
        Time::Reset();
        Screen::Reset();
        ImmediateGui::Reset();
    }
    ~RenderTextTest() override { ImmediateGui::Reset(); }
    // Leaves anchor, alignment and line spacing at their defaults; tests that need others set them
    // on the returned component, which belongs to an object in the world.
    TextMesh* MakeText(const std::string& text) {
        auto* t = world.CreateGameObject("Text")->AddComponent<TextMesh>();
        t->SetText(text);
        t->SetFontSize(kSize);
        return t;
    }
    World world;
};

} // namespace

TEST_F(RenderTextTest, DefaultFontRasterisesGlyphsAndFallsBackToNotdef) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const Font::Glyph& a = font->GetGlyph('A', kSize);
    EXPECT_FALSE(a.missing);
    EXPECT_GT(a.advance, 0);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.height, 0);
    // The atlas holds the coverage of the glyph's bitmap.
    int covered = 0;
    // Counts the pixels with any coverage inside the glyph's rectangle; none at all would mean the
    // bitmap was never copied into the atlas or the rectangle points elsewhere.
    for (int y = a.atlasY; y < a.atlasY + a.height; ++y)
        for (int x = a.atlasX; x < a.atlasX + a.width; ++x) covered += font->atlas()->GetPixel32(x, y).a > 0;
    EXPECT_GT(covered, 0);
    // A space moves the pen but has no bitmap, so a zero width is normal and does not mark a
    // missing glyph.
    const Font::Glyph& space = font->GetGlyph(' ', kSize);
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(space.width, 0);
    const Font::Glyph& none = font->GetGlyph(0x10FFFD, kSize); // in no font
    EXPECT_TRUE(none.missing);
    EXPECT_GT(none.advance, 0);
    EXPECT_GT(none.width, 0); // the .notdef box is drawn
    LogCapture cap;
    std::string error;
    EXPECT_EQ(Font::LoadAsset("NoSuchFont", error), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Error, "NoSuchFont.ttf"), 1);
}

// A font read in place from its file measures and draws every glyph exactly as the same bytes read
// into memory; a file that is no font is refused with an error naming it, and nothing is cached.
TEST_F(RenderTextTest, AFontReadFromItsFileMatchesItsBytesAndABadFileIsRefused) {
    Font::ClearCache(); // a fresh atlas, filled in the same order as the one from memory
    std::string error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ContentFiles::ReadAll(ContentFiles::Path("fonts", Font::kDefaultFile, ".ttf"), bytes, error)) << error;
    auto fromMemory = Font::FromMemory("Plain", bytes, error);
    auto fromFile = Font::LoadAsset(Font::kDefaultFile, error);
    ASSERT_TRUE(fromMemory && fromFile) << error;
    // Each font must be asked for the same glyphs in the same order, since the atlases are
    // compared pixel by pixel at the end and a glyph's place depends on what came before it.
    for (int size : {12, kSize, 48}) {
        const Font::LineMetrics a = fromMemory->GetLineMetrics(size), b = fromFile->GetLineMetrics(size);
        EXPECT_EQ(a.ascender, b.ascender);
        EXPECT_EQ(a.descender, b.descender);
        EXPECT_EQ(a.lineHeight, b.lineHeight);
        EXPECT_EQ(fromMemory->GetKerning('A', 'V', size), fromFile->GetKerning('A', 'V', size));
        // The last two are ż and a code point the font lacks, so the comparison covers an accented
        // letter and the .notdef box. The uint32_t casts give the list a single element type.
        for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{'W'}, 0x17Cu, 0x10FFFDu}) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(cp));
            const Font::Glyph& x = fromMemory->GetGlyph(cp, size);
            const Font::Glyph& y = fromFile->GetGlyph(cp, size);
            EXPECT_EQ(x.advance, y.advance);
            EXPECT_EQ(std::make_tuple(x.bearingX, x.bearingY, x.width, x.height, x.missing),
                      std::make_tuple(y.bearingX, y.bearingY, y.width, y.height, y.missing));
        }
    }
    EXPECT_EQ(fromMemory->atlas()->pixels(), fromFile->atlas()->pixels());

    test_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "fonts");
    // Opening the stream creates the file and nothing is written, which leaves it at zero bytes.
    std::ofstream(dir.path() / "fonts" / "Empty.ttf").flush();
    std::ofstream(dir.path() / "fonts" / "Text.ttf") << "not a font at all";
    std::filesystem::create_directories(dir.path() / "fonts" / "Folder.ttf");
    // Switched only now, because the default font's file above had to be found under the usual
    // content root. From here names resolve inside the temporary folder.
    world.SetContentRoot(dir.path());
    const struct {
        const char* name;
        const char* message;
    } bad[] = {{"Empty", "empty font file"},
               {"Text", "not a readable font"},
               {"Folder", "is a folder, not a file"},
               {"Missing", "missing font file"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        EXPECT_EQ(Font::LoadAsset(c.name, error), nullptr);
        // The error text pairs file and cause, for example "Empty.ttf: empty font file", so each
        // way of failing can be told from the others.
        EXPECT_NE(error.find(std::string(c.name) + ".ttf: " + c.message), std::string::npos) << error;
        EXPECT_EQ(cap.Count(LogLevel::Error, std::string(c.name) + ".ttf"), 1);
    }
}

// A character the font lacks comes from the fallback font; with the fallback file missing it is
// the .notdef box, with one warning naming the file.
TEST_F(RenderTextTest, CharactersTheFontLacksComeFromTheFallbackFont) {
    // The fallback list is static and shared by the whole process, so it is saved here and put
    // back at the end for the tests that follow.
    const std::vector<std::filesystem::path> saved = Font::FallbackFiles();
    ASSERT_TRUE(std::filesystem::exists(Font::kDefaultFallbackFile)) << "setup.sh installs fonts-wqy-microhei";
    std::string error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ContentFiles::ReadAll(ContentFiles::Path("fonts", Font::kDefaultFile, ".ttf"), bytes, error)) << error;
    auto font = Font::FromMemory("Plain", bytes, error);
    ASSERT_TRUE(font) << error;
    // Taken by value, so the many GetGlyph calls below cannot change it.
    const Font::Glyph notdef = font->GetGlyph(0x10FFFD, kSize);
    for (uint32_t cp : {0x4E2Du, 0x3042u, 0xD55Cu}) { // Chinese, Japanese kana, Korean hangul
        SCOPED_TRACE(cp);
        EXPECT_TRUE(font->HasCharacter(cp));
        const Font::Glyph& g = font->GetGlyph(cp, kSize);
        EXPECT_FALSE(g.missing);
        // Found in the fallback means missing stays false; the separate flag tells where the glyph
        // came from.
        EXPECT_TRUE(g.fallback);
        // Half the width of the .notdef box is a loose lower bound that rules out an empty or
        // sliver-thin glyph.
        EXPECT_GT(g.width, notdef.width / 2);
        EXPECT_GT(g.advance, 0);
    }
    EXPECT_FALSE(font->GetGlyph('A', kSize).fallback);

    Font::SetFallbackFiles({"/nonexistent/NoSuchFallback.ttf"});
    LogCapture cap;
    // A new font from the same bytes, because the first one already holds glyphs taken from the
    // real fallback file.
    auto bare = Font::FromMemory("Bare", bytes, error);
    ASSERT_TRUE(bare) << error;
    EXPECT_FALSE(bare->HasCharacter(0x4E2D));
    EXPECT_TRUE(bare->GetGlyph(0x4E2D, kSize).missing);
    EXPECT_TRUE(bare->GetGlyph(0xD55C, kSize).missing);
    // Two different characters were looked up without success, yet the file is named in one
    // warning: the failed opening is reported once, not per character.
    EXPECT_EQ(cap.Count(LogLevel::Warning, "NoSuchFallback.ttf"), 1);
    EXPECT_EQ(cap.Errors(), 0);
    Font::SetFallbackFiles(saved);
}

TEST_F(RenderTextTest, Utf8DecodesAndReplacesMalformedBytes) {
    // ż is stored as two bytes and gives 0x17C; C3 B3 gives (3 << 6) | 0x33 = 0xF3. Four code
    // points come out of six bytes.
    EXPECT_EQ(Font::DecodeUtf8("zaż\xC3\xB3"), (std::vector<uint32_t>{'z', 'a', 0x17C, 0xF3}));
    // The literal is split because a hex escape takes in as many hex digits as follow, and b is
    // one: "\xFFb" would be read as a single escape.
    EXPECT_EQ(Font::DecodeUtf8("a\xFF"
                               "b"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    // E2 announces three bytes and the third is not there, so each of the two stray bytes becomes
    // its own U+FFFD.
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})); // cut short
    // C0 AF would decode to 0x2F, a plain slash, which fits in one byte; the pair is refused as a
    // unit and gives one U+FFFD, not two.
    EXPECT_EQ(Font::DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD}));         // overlong
}

TEST_F(RenderTextTest, BoundsFollowAdvancesAndLines) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    TextMesh* t = MakeText("Gem");
    t->SetCharacterSize(0.5f);
    // World units per font pixel at this character size; multiplying by it turns the font's pixel
    // measures into the mesh's units.
    const float upp = 0.5f * TextMesh::kPixelsToUnits;
    const Font::LineMetrics lm = font->GetLineMetrics(kSize);
    const Bounds one = t->localBounds();
    EXPECT_NEAR(one.size().x, font->MeasureLine("Gem", kSize) * upp, kEps);
    EXPECT_NEAR(one.size().y, (lm.ascender - lm.descender) * upp, kEps);
    // Upper-left anchor: the block hangs right and down from the origin.
    EXPECT_NEAR(one.min().x, 0, kEps);
    EXPECT_NEAR(one.max().y, 0, kEps);
    // The immediate layer measures with the same layout.
    ImmediateGui::fontSize = kSize;
    EXPECT_NEAR(ImmediateGui::CalcSize("Gem").x * upp, one.size().x, kEps);
    // Four vertices for each of the three letters.
    EXPECT_EQ(t->drawMesh()->vertexCount(), 3 * 4);

    t->SetText("Gem Ring");
    const Bounds longer = t->localBounds();
    EXPECT_GT(longer.size().x, one.size().x);
    EXPECT_NEAR(longer.size().x, font->MeasureLine("Gem Ring", kSize) * upp, kEps);

    // The mixed line ends must give three lines, and the \r must not add to the width of "Ring".
    t->SetText("Gem\nRing\r\nX");
    t->SetLineSpacing(1.5f);
    EXPECT_EQ(t->lineCount(), 3);
    const Bounds lines = t->localBounds();
    const float widest =
        std::max({font->MeasureLine("Gem", kSize), font->MeasureLine("Ring", kSize), font->MeasureLine("X", kSize)});
    EXPECT_NEAR(lines.size().x, widest * upp, kEps);
    // Three lines have two gaps of 1.5 line heights, so 3 line heights are added to the
    // ascender-to-descender height of a single line.
    EXPECT_NEAR(lines.size().y, (lm.ascender - lm.descender + 2 * 1.5f * lm.lineHeight) * upp, kEps);

    // Centred anchor: centred on the origin; the world box follows the transform.
    t->SetAnchor(TextAnchor::MiddleCenter);
    EXPECT_NEAR(t->localBounds().center.x, 0, kEps);
    EXPECT_NEAR(t->localBounds().center.y, 0, kEps);
    t->transform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(t->bounds().center.x, 10, kEps);
}

TEST_F(RenderTextTest, GrowingAtlasKeepsGlyphsAndRebuildsTextUVs) {
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(ContentFiles::ReadAll(ContentFiles::Path("fonts", Font::kDefaultFile, ".ttf"), bytes, error)) << error;
    // A font of its own rather than the cached default, so its atlas starts at the initial size
    // and its growth does not reach other tests.
    auto font = Font::FromMemory("Fresh", bytes, error);
    ASSERT_TRUE(font) << error;
    constexpr int kBig = 120;
    TextMesh* t = MakeText("A");
    t->SetFont(font);
    t->SetFontSize(kBig);
    // Vertex 2 carries the far corner of the glyph's UV rectangle, as the checks against uv.x +
    // uv.width and uv.y + uv.height rely on.
    const Vector2 before = t->drawMesh()->uv()[2];
    const uint64_t version = font->atlasVersion();
    // 57 glyphs at 120 pixels are more than the initial atlas can take, which forces it to grow
    // and its version to change.
    for (uint32_t cp = 'B'; cp <= 'z'; ++cp) font->GetGlyph(cp, kBig);
    ASSERT_NE(font->atlasVersion(), version);
    EXPECT_GT(font->atlas()->width() * font->atlas()->height(), Font::kInitialAtlasSize * Font::kInitialAtlasSize);
    // Nothing on the text was set since the last call; drawMesh has to see for itself that the
    // atlas changed and build new UVs, or the letter would sample the wrong place.
    const Vector2 after = t->drawMesh()->uv()[2];
    EXPECT_NE(after, before);
    // The glyph's pixels are where its new UVs point.
    const Font::Glyph& a = font->GetGlyph('A', kBig);
    const Rect uv = font->GlyphUV(a);
    EXPECT_NEAR(after.x, uv.x + uv.width, kEps);
    EXPECT_NEAR(after.y, uv.y + uv.height, kEps);
    int covered = 0;
    for (int y = a.atlasY; y < a.atlasY + a.height; ++y)
        for (int x = a.atlasX; x < a.atlasX + a.width; ++x) covered += font->atlas()->GetPixel32(x, y).a > 0;
    // Asks for an eighth of the rectangle, so a few leftover pixels of some other glyph would not
    // be enough.
    EXPECT_GT(covered, a.width * a.height / 8);
}

TEST_F(RenderTextTest, MeshRebuildsOnlyWhenSomethingChanged) {
    TextMesh* t = MakeText("Score 100");
    t->localBounds();
    // The count is read after a first build, so what follows measures extra builds only.
    const int builds = t->rebuildCount();
    t->localBounds();
    t->drawMesh();
    // Setting the text it already has is no change and must not trigger a rebuild.
    t->SetText("Score 100");
    t->bounds();
    EXPECT_EQ(t->rebuildCount(), builds);
    // The colour is stored in the mesh's vertices, so a new one does need a rebuild, and exactly
    // one.
    t->SetColor(Color::Red());
    EXPECT_EQ(t->drawMesh()->colors().front(), Color::Red());
    EXPECT_EQ(t->rebuildCount(), builds + 1);
    // Right alignment moves the shorter line, not the block.
    t->SetText("A\nlonger line");
    t->SetAlignment(TextAlignment::Right);
    const Bounds block = t->localBounds();
    // The drawn ink may stop a little short of the last letter's advance, hence a tolerance of a
    // tenth of the block's width.
    EXPECT_NEAR(t->drawMesh()->bounds().max().x, block.max().x, block.size().x * 0.1f);
    // The text draws with the font's atlas when it has no material of its own.
    ASSERT_TRUE(t->drawMaterial());
    EXPECT_EQ(t->drawMaterial()->mainTexture(), t->font()->atlas());
}

TEST_F(RenderTextTest, ImmediateButtonsFireOnReleaseInsideAndFieldsTakeTypedText) {
    ImmediateGui::PointerState pointer;
    std::string typed;
    // Both sources capture by reference, so changing pointer or typed is enough to change the
    // input the next call reads.
    ImmediateGui::SetPointerSource([&] { return pointer; });
    ImmediateGui::SetTextSource([&] { return typed; });
    const Rect button(100, 100, 200, 50); // GUI pixels, top-left origin
    // The button covers y from 100 to 150 in GUI pixels, so its middle is 125; counted from the
    // bottom of a 720-pixel screen that is 595.
    const float screenY = 720 - 125;      // its middle in screen pixels (bottom-left origin)
    // Plays one frame: the step opens a new frame, then the pointer is set, then the button is
    // called. held stays true from a press until a frame that releases without pressing.
    const auto frame = [&](bool pressed, bool released, Vector2 at) {
        world.Step(kFrame);
        pointer.present = true;
        pointer.position = at;
        pointer.pressedThisFrame = pressed;
        pointer.releasedThisFrame = released;
        pointer.held = pressed || (pointer.held && !released);
        return ImmediateGui::Button(button, "Play");
    };
    EXPECT_FALSE(frame(true, false, {200, screenY}));
    EXPECT_TRUE(ImmediateGui::commands()[0].pressed);
    // The release may land on another spot than the press, as long as both are inside the button.
    EXPECT_TRUE(frame(false, true, {210, screenY}));
    EXPECT_FALSE(frame(true, false, {10, 10})); // pressed outside, released inside
    EXPECT_FALSE(frame(false, true, {200, screenY}));
    EXPECT_TRUE(frame(true, true, {200, screenY})); // a tap within one frame

    // The list holds this frame's calls only.
    ImmediateGui::Label(Rect(0, 0, 10, 10), "Hi");
    EXPECT_EQ(ImmediateGui::commands().size(), 2u);
    world.Step(kFrame);
    EXPECT_TRUE(ImmediateGui::commands().empty());

    std::string name = "Al";
    const Rect field(0, 0, 300, 40);
    // Screen position (10, 700) is y = 20 from the top, inside the field, so pressAt alone decides
    // whether this frame gives it focus.
    const auto edit = [&](const std::string& keys, bool pressAt) {
        world.Step(kFrame);
        typed = keys;
        pointer.position = {10, 700};
        pointer.pressedThisFrame = pressAt;
        pointer.releasedThisFrame = false;
        return ImmediateGui::TextField(field, name, 5);
    };
    EXPECT_FALSE(edit("x", false));       // not focused yet
    // C5 82 is the single letter ł, so the name now has four code points in five bytes.
    EXPECT_TRUE(edit("a\xC5\x82", true)); // press focuses, then typing lands
    EXPECT_EQ(name, "Ala\xC5\x82");
    // There is room for one more code point: x is taken, y and z are dropped, and the call still
    // reports a change.
    EXPECT_TRUE(edit("xyz", false)); // five code points at most
    EXPECT_EQ(name, "Ala\xC5\x82x");
    // The two backspaces remove x and then the whole two-byte ł, not just its last byte. The
    // newline then ends editing.
    EXPECT_TRUE(edit("\b\b\n", false));
    EXPECT_EQ(name, "Ala");
    EXPECT_FALSE(ImmediateGui::commands().back().focused);
    EXPECT_FALSE(edit("q", false)); // Enter ended editing
}
