#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// A TrueType font read through FreeType. Glyphs are rasterised on demand at a pixel size into one
// RGBA atlas texture (white, coverage in alpha) that grows when it is full; a backend draws text as
// quads over that atlas. Metrics are in pixels at the size asked for, y up:
//  - a glyph's box runs from (bearingX, bearingY - height) to (bearingX + width, bearingY)
//    relative to the pen on the baseline; the pen then moves by `advance`;
//  - ascender (above the baseline, positive), descender (below, negative), lineHeight (baseline
//    to baseline).
// A code point the font lacks comes from the first fallback font that has it (system font files
// set process-wide, e.g. one covering Chinese, Japanese and Korean); when none has it, the font's
// .notdef box is drawn. Line metrics and kerning are the font's own.
//
// When the atlas grows, glyphs keep their pixel rectangles but their UVs change: atlasVersion()
// changes and text built before must read the UVs again.
class Font : public std::enable_shared_from_this<Font> {
public:
    static constexpr const char* kDefaultName = "default";
    static constexpr const char* kDefaultFile = "DejaVuSans";
    static constexpr int kDefaultSize = 16; // pixel size used for a font size of 0
    static constexpr int kMaxSize = 256;    // larger sizes are clamped
    static constexpr int kInitialAtlasSize = 256;
    static constexpr int kMaxAtlasSize = 4096;
    static constexpr int kGlyphPadding = 1; // clear pixels around each glyph in the atlas
    // The fallback used until SetFallbackFiles is called: the CJK font of the Debian package
    // fonts-wqy-microhei.
    static constexpr const char* kDefaultFallbackFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct Glyph {
        uint32_t codePoint = 0;
        int size = 0;      // pixel size it was made for
        float advance = 0; // pixels the pen moves
        int bearingX = 0;  // left edge relative to the pen
        int bearingY = 0;  // top edge above the baseline
        int width = 0;     // bitmap size in pixels
        int height = 0;
        int atlasX = 0; // lower-left pixel of the bitmap in the atlas
        int atlasY = 0;
        bool missing = false;  // drawn with .notdef
        bool fallback = false; // drawn from a fallback font
    };

    struct LineMetrics {
        float ascender = 0;
        float descender = 0;
        float lineHeight = 0;
    };

    struct Impl;
    // Made through LoadAsset / FromMemory only (the key is private).
    class Key {
        friend class Font;
        Key() = default;
    };
    Font(Key, std::string name, std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // content/fonts/NAME.ttf, read once and shared by name; "default" is DejaVuSans. A missing or
    // broken file logs an error naming it, sets `error` and returns null.
    static std::shared_ptr<Font> LoadAsset(const std::string& name, std::string& error);
    static std::shared_ptr<Font> Load(const std::string& name);
    // The default font (null, with an error logged, when its file is missing).
    static std::shared_ptr<Font> Default();
    // A font from TrueType bytes in memory (the bytes are kept).
    static std::shared_ptr<Font> FromMemory(const std::string& name, std::vector<unsigned char> data,
                                            std::string& error);
    const std::string& AssetName() const { return m_name; }
    static void ClearCache();
    // The font files glyphs are taken from when a font lacks them, tried in order. Each is read on
    // the first glyph that needs it; one that is missing or unreadable is logged once as a warning
    // naming it and skipped. Glyphs already made keep their look; call before text is laid out.
    static void SetFallbackFiles(std::vector<std::filesystem::path> files);
    static std::vector<std::filesystem::path> FallbackFiles();

    const std::string& name() const { return m_name; }

    // The glyph of a code point at a pixel size (rasterised into the atlas on first use). Sizes
    // below 1 use kDefaultSize; above kMaxSize are clamped.
    const Glyph& GetGlyph(uint32_t codePoint, int size);
    // Kerning between two code points at a size, in pixels (0 when the font has none).
    float GetKerning(uint32_t left, uint32_t right, int size);
    LineMetrics GetLineMetrics(int size);
    // True when the font or one of the fallback fonts has the code point.
    bool HasCharacter(uint32_t codePoint) const;
    // Sum of advances (and kerning) of one line of UTF-8 text at a size, in pixels. Newlines are
    // not treated specially here.
    float MeasureLine(std::string_view utf8, int size);

    // The atlas (white RGB, coverage in alpha) and a material drawing it with alpha blending.
    const std::shared_ptr<Texture>& atlas() const { return m_atlas; }
    const std::shared_ptr<Material>& material() const { return m_material; }
    uint64_t atlasVersion() const { return m_atlasVersion; }
    // UV rectangle of a glyph in the current atlas (x, y = lower-left).
    Rect GlyphUV(const Glyph& g) const;

    static int ClampSize(int size);

    // Decodes UTF-8 to code points; a malformed byte gives U+FFFD and decoding goes on.
    static std::vector<uint32_t> DecodeUtf8(std::string_view text);

private:
    bool SetSize(int size);
    bool Pack(int w, int h, int& x, int& y);
    void GrowAtlas();

    std::string m_name;
    std::unique_ptr<Impl> m_impl;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::shared_ptr<Texture> m_atlas;
    std::shared_ptr<Material> m_material;
    uint64_t m_atlasVersion = 1;
    int m_currentSize = 0;
    // Shelf packer state (pixels; rows grow upward from y = 0).
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

} // namespace engine
