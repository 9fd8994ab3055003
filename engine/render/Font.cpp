/*
 * Rasterises glyphs with FreeType into one growing atlas texture and measures text with the same
 * faces. GetGlyph is the centre: it looks in m_glyphs, otherwise picks the font's own face or a
 * fallback, renders the glyph, asks Pack for a place, copies the coverage and stores the result. A
 * face holds one pixel size at a time, so it must be sized before glyphs, metrics or kerning are
 * read from it. Fallback faces are shared by the whole process and opened when first needed.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <mutex>

#include <unistd.h>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/AssetCache.h"
#include "engine/render/ContentFiles.h"

namespace engine {

namespace {

constexpr float k26Dot6 = 64.0f; // FreeType's fixed-point scale
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint8_t kWhite = 255;

// One fallback file: its face is made on first use (none when the file could not be read).
struct FallbackSlot {
    std::filesystem::path path;
    // Stays true after a failed open, so a bad file is tried and logged once, not for each glyph.
    bool tried = false;
    // Shared, so a glyph being read keeps its face when SetFallbackFiles clears the slots.
    std::shared_ptr<Font::Impl> impl;
};

std::unique_ptr<Font::Impl> OpenFace(std::vector<unsigned char> data, std::string& error);

struct Fallbacks {
    std::mutex mutex;
    std::vector<FallbackSlot> slots{FallbackSlot{Font::kDefaultFallbackFile}};
};

Fallbacks& GetFallbacks() {
    static Fallbacks f;
    return f;
}

// The size fills the upper 32 bits and the code point the lower: 'A' (0x41) at 16 pixels gives
// 0x0000001000000041, so two different pairs cannot collide.
uint64_t GlyphKey(uint32_t codePoint, int size) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32) | codePoint;
}

} // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // A face made from memory reads from `data` while it lives; one opened from its file reads
    // the parts it needs through `stream` (a font file is large, and a run uses few of its glyphs).
    std::vector<unsigned char> data;
    // FreeType keeps a pointer to this record, so it must not move while the face lives; the Impl
    // stays on the heap and only its pointer is passed on.
    FT_StreamRec stream{};
    int fd = -1;
    // The order matters: the face goes before the library that made it, and the file is closed
    // last because the face reads through it. The checks let an Impl whose opening failed halfway
    // be destroyed too. `data` is freed after this body, when the face is gone.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// FreeType's stream reader over the font's file. A call with `count` 0 is a seek (non-zero is an
// error); otherwise the bytes read, fewer at the end of the file or on a failing read.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    // A seek to exactly the end is accepted; only one beyond it fails.
    if (count == 0) return offset > stream->size ? 1 : 0;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long got = 0;
    while (got < count) {
        // pread takes its own offset, so the descriptor's position plays no part. A short read
        // goes round again for the rest, and 0 means the end of the file.
        const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<unsigned long>(n);
    }
    return got;
}

// The face of the open font; null and the reason when it is not a font the game can draw.
std::unique_ptr<Font::Impl> OpenFace(std::unique_ptr<Font::Impl> impl, const FT_Open_Args& args, std::string& error) {
    // This function owns the Impl, so each failing return below destroys it and releases the
    // library, face and file opened so far.
    if (FT_Init_FreeType(&impl->library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    // Face index 0 takes the first font when the file is a collection, such as a .ttc.
    if (FT_Open_Face(impl->library, &args, 0, &impl->face) != 0) {
        error = "not a readable font";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        error = "not a scalable font";
        return nullptr;
    }
    // Code points passed to FT_Get_Char_Index are looked up in the Unicode map.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return impl;
}

std::unique_ptr<Font::Impl> OpenFace(std::vector<unsigned char> data, std::string& error) {
    auto impl = std::make_unique<Font::Impl>();
    // The bytes move into the Impl before FreeType sees them: memory_base points into this vector,
    // which must stay unchanged for as long as the face lives.
    impl->data = std::move(data);
    if (impl->data.empty()) {
        error = "empty font file";
        return nullptr;
    }
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = impl->data.data();
    args.memory_size = static_cast<FT_Long>(impl->data.size());
    return OpenFace(std::move(impl), args, error);
}

// The font file, read in place; `error` as DataFile gives it ("no such file", ...).
std::unique_ptr<Font::Impl> OpenFaceFile(const std::filesystem::path& path, std::string& error) {
    auto impl = std::make_unique<Font::Impl>();
    std::uintmax_t bytes = 0;
    // Stored in the Impl at once, so the early returns below close the file through its
    // destructor.
    impl->fd = DataFile::Open(path, DataFile::kMaxAssetBytes, bytes, error);
    if (impl->fd < 0) return nullptr;
    if (bytes == 0) {
        error = "empty font file";
        return nullptr;
    }
    impl->stream.size = static_cast<unsigned long>(bytes);
    // ReadFontFile takes the descriptor from here. No close callback is set, because the Impl
    // closes the file itself once the face is done.
    impl->stream.descriptor.value = impl->fd;
    impl->stream.read = ReadFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &impl->stream;
    return OpenFace(std::move(impl), args, error);
}

// The face of the first fallback file that has the code point (reading files as they are first
// needed), or null.
std::shared_ptr<Font::Impl> FallbackFor(uint32_t codePoint) {
    Fallbacks& fb = GetFallbacks();
    // Held while files are opened as well, so two callers cannot both open the same slot.
    std::lock_guard lock(fb.mutex);
    for (FallbackSlot& slot : fb.slots) {
        if (!slot.tried) {
            slot.tried = true;
            std::string error;
            slot.impl = OpenFaceFile(slot.path, error);
            if (!slot.impl)
                Log::Warning("fallback font " + slot.path.string() + ": " + error +
                             "; characters the game's fonts lack are drawn as boxes");
        }
        // Index 0 means the face lacks the character, and the search goes on to the next file.
        if (slot.impl && FT_Get_Char_Index(slot.impl->face, codePoint) != 0) return slot.impl;
    }
    return nullptr;
}

} // namespace

void Font::SetFallbackFiles(std::vector<std::filesystem::path> files) {
    Fallbacks& fb = GetFallbacks();
    std::lock_guard lock(fb.mutex);
    // Drops the opened faces, so a file listed again is opened anew when needed. With an empty
    // list there is no fallback at all.
    fb.slots.clear();
    for (auto& f : files)
        if (!f.empty()) fb.slots.push_back(FallbackSlot{std::move(f)});
}

std::vector<std::filesystem::path> Font::FallbackFiles() {
    Fallbacks& fb = GetFallbacks();
    std::lock_guard lock(fb.mutex);
    std::vector<std::filesystem::path> out;
    for (const FallbackSlot& slot : fb.slots) out.push_back(slot.path);
    return out;
}

Font::Font(Key, std::string name, std::unique_ptr<Impl> impl) : m_name(std::move(name)), m_impl(std::move(impl)) {
    // White everywhere, coverage in alpha: the vertex colour tints the text.
    m_atlas = Texture::FromPixels(m_name + " atlas", kInitialAtlasSize, kInitialAtlasSize,
                                  std::vector<Color32>(static_cast<size_t>(kInitialAtlasSize) * kInitialAtlasSize,
                                                       Color32(kWhite, kWhite, kWhite, 0)));
    m_atlas->filterMode = FilterMode::Bilinear;
    // Keeps filtering at the atlas border from blending in pixels of the opposite side.
    m_atlas->wrapMode = TextureWrapMode::Clamp;
    m_atlas->Apply();
    m_material = std::make_shared<Material>(m_name + " material");
    // GrowAtlas resizes this same texture object, so the material does not have to be set again.
    m_material->SetMainTexture(m_atlas);
    m_material->SetBlendMode(BlendMode::Alpha);
    m_material->SetShader("Text");
}

// Defined here because the unique_ptr can delete Impl only where its full type is known.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(const std::string& name, std::vector<unsigned char> data, std::string& error) {
    // The cache is not involved: each call makes a separate font, even for a name already in use.
    std::unique_ptr<Impl> impl = OpenFace(std::move(data), error);
    if (!impl) return nullptr;
    return std::make_shared<Font>(Key{}, name, std::move(impl));
}

std::shared_ptr<Font> Font::LoadAsset(const std::string& name, std::string& error) {
    const std::string file = (name == kDefaultName || name.empty()) ? kDefaultFile : name;
    const std::filesystem::path path = ContentFiles::Path("fonts", file, ".ttf");
    if (path.empty()) {
        error = "font name '" + name + "' is not a file in fonts/";
        Log::Error(error);
        return nullptr;
    }
    // The key is the path, so "default", an empty name and "DejaVuSans" lead to the same entry; a
    // font found there keeps the name it was first made with. A hit leaves `error` untouched, so
    // callers must test the pointer and not the text.
    const std::string key = path.string();
    AssetCache<Font>& cache = AssetCache<Font>::Instance();
    if (auto kept = cache.Find(key)) return kept;
    std::shared_ptr<Font> f;
    if (std::unique_ptr<Impl> impl = OpenFaceFile(path, error))
        f = std::make_shared<Font>(Key{}, name.empty() ? kDefaultName : name, std::move(impl));
    else if (error == "no such file") error = "missing font file";
    if (!f) {
        error = key + ": " + error;
        Log::Error("font " + error);
        return nullptr;
    }
    return cache.Keep(key, f);
}

std::shared_ptr<Font> Font::Load(const std::string& name) {
    std::string error;
    // The reason is dropped here, but LoadAsset has already logged it.
    return LoadAsset(name, error);
}

std::shared_ptr<Font> Font::Default() { return Load(kDefaultName); }

void Font::ClearCache() { AssetCache<Font>::Instance().Clear(); }

// 0 and -5 give 16, and 300 gives 256, so keys and FreeType calls only see sizes from 1 to 256.
int Font::ClampSize(int size) {
    if (size < 1) return kDefaultSize;
    return size > kMaxSize ? kMaxSize : size;
}

// Skips the FreeType call when the font's own face already has this size. Callers clamp first, so
// the initial m_currentSize of 0 never matches. Fallback faces are not tracked here; GetGlyph
// sizes them directly.
bool Font::SetSize(int size) {
    if (size == m_currentSize) return true;
    if (FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    m_currentSize = size;
    return true;
}

bool Font::HasCharacter(uint32_t codePoint) const {
    // Asking about a character the font lacks can open fallback files, even though the method is
    // const.
    return FT_Get_Char_Index(m_impl->face, codePoint) != 0 || FallbackFor(codePoint) != nullptr;
}

Font::LineMetrics Font::GetLineMetrics(int size) {
    size = ClampSize(size);
    LineMetrics lm;
    // If the size cannot be set, all three metrics are 0.
    if (!SetSize(size)) return lm;
    const FT_Size_Metrics& m = m_impl->face->size->metrics;
    // The raw values count 64ths of a pixel: an ascender of 960 becomes 15 pixels.
    lm.ascender = static_cast<float>(m.ascender) / k26Dot6;
    lm.descender = static_cast<float>(m.descender) / k26Dot6;
    lm.lineHeight = static_cast<float>(m.height) / k26Dot6;
    return lm;
}

float Font::GetKerning(uint32_t left, uint32_t right, int size) {
    if (!FT_HAS_KERNING(m_impl->face)) return 0.0f;
    size = ClampSize(size);
    if (!SetSize(size)) return 0.0f;
    FT_Vector k{};
    const FT_UInt a = FT_Get_Char_Index(m_impl->face, left), b = FT_Get_Char_Index(m_impl->face, right);
    // Both characters must be in the font's own face; a pair with a fallback glyph gets no
    // kerning.
    if (!a || !b || FT_Get_Kerning(m_impl->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) / k26Dot6;
}

// Glyphs fill a shelf from left to right, and the shelf is as tall as its tallest glyph, padding
// included. In a 256 wide atlas with m_shelfX at 250, a 10 x 12 glyph needs 11 x 13; 261 is over
// 256, so it starts the next shelf at x 0 and m_shelfX becomes 11. Growing restarts the loop with
// the shelf position kept. On false, x and y are not set.
bool Font::Pack(int w, int h, int& x, int& y) {
    const int pw = w + kGlyphPadding, ph = h + kGlyphPadding;
    for (;;) {
        const int aw = m_atlas->width(), ah = m_atlas->height();
        // Widening a square atlas takes two rounds, since GrowAtlas doubles the height first.
        if (pw > aw) {
            if (aw >= kMaxAtlasSize) return false;
            GrowAtlas();
            continue;
        }
        if (m_shelfX + pw > aw) { // next shelf
            m_shelfY += m_shelfHeight;
            m_shelfX = 0;
            m_shelfHeight = 0;
        }
        if (m_shelfY + ph > ah) {
            // This refuses only the present glyph; a lower one may still fit on the shelf later.
            if (ah >= kMaxAtlasSize) return false;
            GrowAtlas();
            continue;
        }
        x = m_shelfX;
        y = m_shelfY;
        m_shelfX += pw;
        m_shelfHeight = Mathf::Max(m_shelfHeight, ph);
        return true;
    }
}

void Font::GrowAtlas() {
    // Grow the shorter side, keeping every glyph's pixel position.
    const int w = m_atlas->width(), h = m_atlas->height();
    // The sides go 256 x 256, 256 x 512, 512 x 512 and so on, so the height is never the smaller
    // one.
    const int nw = w < h ? w * 2 : w, nh = w < h ? h : h * 2;
    m_atlas->Resize(nw, nh);
    // New pixels are white with no coverage, as the rest of the atlas.
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            if (x >= w || y >= h) m_atlas->SetPixel32(x, y, Color32(kWhite, kWhite, kWhite, 0));
    m_atlas->Apply();
    ++m_atlasVersion;
}

// The result is stored even when it is blank or could not be rendered, so nothing is tried twice.
// The returned reference stays valid while the font lives: entries are never removed, and an
// unordered_map does not move its elements when it grows.
const Font::Glyph& Font::GetGlyph(uint32_t codePoint, int size) {
    size = ClampSize(size);
    const uint64_t key = GlyphKey(codePoint, size);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;

    Glyph g;
    g.codePoint = codePoint;
    g.size = size;
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    bool sized = SetSize(size);
    std::shared_ptr<Impl> fallback; // keeps the fallback face alive while the glyph is read
    // Control characters do not look for a fallback, so a newline cannot cause font files to be
    // opened.
    if (index == 0 && codePoint >= 0x20) {
        fallback = FallbackFor(codePoint);
        if (fallback) {
            face = fallback->face;
            index = FT_Get_Char_Index(face, codePoint);
            // The fallback face is shared by every font: size it for this glyph.
            sized = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0;
            g.fallback = true;
        }
    }
    // Decided after the fallback search. If no face has the character, index 0 still loads the
    // font's own .notdef.
    g.missing = index == 0;
    if (sized && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / k26Dot6;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        // A space has an empty bitmap: it keeps its advance but takes no room in the atlas.
        if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            int ax = 0, ay = 0;
            if (Pack(g.width, g.height, ax, ay)) {
                g.atlasX = ax;
                g.atlasY = ay;
                // FreeType rows run top-down; the atlas is stored bottom row first.
                for (int row = 0; row < g.height; ++row) {
                    // Rows lie `pitch` bytes apart, which can be more than the width.
                    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                    // For a glyph 10 pixels high placed at y 20, row 0 goes to y 29 and row 9 to y
                    // 20.
                    const int ty = ay + (g.height - 1 - row);
                    for (int col = 0; col < g.width; ++col)
                        m_atlas->SetPixel32(ax + col, ty, Color32(kWhite, kWhite, kWhite, src[col]));
                }
                m_atlas->Apply();
            } else {
                Log::Error("font '" + m_name + "': atlas full, glyph " + std::to_string(codePoint) + " at " +
                           std::to_string(size) + "px not drawn");
                // No quad is left to draw, but the advance stands, so the text after it keeps its
                // place. As the glyph is stored, the error is logged once for each code point and
                // size.
                g.width = g.height = 0;
            }
        } else {
            g.width = g.height = 0;
        }
    }
    return m_glyphs.emplace(key, g).first->second;
}

// Worked out from the current atlas size on each call and not kept in the glyph: atlasX 64 is u
// 0.25 at width 256 but 0.125 once the width is 512.
Rect Font::GlyphUV(const Glyph& g) const {
    const float w = static_cast<float>(m_atlas->width()), h = static_cast<float>(m_atlas->height());
    if (w <= 0 || h <= 0) return Rect();
    return Rect(static_cast<float>(g.atlasX) / w, static_cast<float>(g.atlasY) / h, static_cast<float>(g.width) / w,
                static_cast<float>(g.height) / h);
}

// Measuring rasterises characters not seen before at this size, so it can grow the atlas and
// change atlasVersion().
float Font::MeasureLine(std::string_view utf8, int size) {
    float x = 0.0f;
    uint32_t prev = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        // 0 stands for no previous character, so the first one gets no kerning.
        if (prev) x += GetKerning(prev, cp, size);
        x += GetGlyph(cp, size).advance;
        prev = cp;
    }
    return x;
}

std::vector<uint32_t> Font::DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // Each byte yields at most one code point, so this is enough for the whole text.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        uint32_t minValue = 0;
        // The lead byte gives the first bits, the number of bytes to follow and the smallest value
        // that needs this length. For E2 82 AC, cp starts as 2 with two bytes to come, then
        // becomes 0x82 and finally 0x20AC, the euro sign.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            extra = 1;
            minValue = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            extra = 2;
            minValue = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            extra = 3;
            minValue = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a
            // character.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3Fu);
        }
        if (!ok) {
            // Only the lead byte is skipped, so a good character right after it survives: E2 41
            // gives U+FFFD and then 'A'.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Overlong forms, surrogates and values past the Unicode range become one U+FFFD for the
        // whole sequence: C0 80 decodes to 0, which is below 0x80.
        if (cp < minValue || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine
