/*
 * Turns PNG data or given pixels into RGBA8 textures whose rows run bottom first, and puts a
 * checker in place of pictures that cannot be loaded. Loading by name checks only a file's header
 * and chunk structure, then leaves an m_pending record. The first call that needs pixels passes
 * through EnsureDecoded to DecodePending, which uses up that record. Since this can happen inside
 * a const read, the pixels, the record and the placeholder flag are mutable. Code that replaces
 * pixels must first decode or drop the record, or a later decode would overwrite its work.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/AssetCache.h"
#include "engine/render/AssetTokens.h"
#include "engine/render/ContentFiles.h"

namespace engine {

namespace {

constexpr int kMaxDimension = 16384; // larger pictures are refused as broken
constexpr float kHalfTexel = 0.5f;
constexpr Color32 kPlaceholderA{255, 0, 255, 255};
constexpr Color32 kPlaceholderB{0, 0, 0, 255};

} // namespace

// The size members start at 0, so Resize sees a change from an empty picture and allocates clear
// pixels; a 0x0 request returns early and stays empty.
Texture::Texture(std::string name, int width, int height) : m_name(std::move(name)) { Resize(width, height); }

// Calling other.pixels() decodes a waiting picture first. Members are initialised in declaration
// order, with m_pixels before m_placeholder, so a decode that fails here still passes its
// placeholder flag on to the copy. m_fromFile and m_token keep their defaults, so the copy does
// not answer to the original's file name.
Texture::Texture(const Texture& other)
    : std::enable_shared_from_this<Texture>(),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      m_name(other.m_name),
      m_width(other.m_width),
      m_height(other.m_height),
      m_pixels(other.pixels()),
      m_placeholder(other.m_placeholder) {}

namespace {

constexpr unsigned char kPngSignature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr size_t kChunkOverhead = 12; // length, type and CRC around a chunk's data
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more cannot overflow
// a signed int. Bytes 0, 0, 1, 2 give 258.
uint32_t ReadBigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Walks a PNG's chunks without inflating anything: each must fit in the data, and the last must
// be IEND. Catches a file cut short at load time, cheaply.
bool ChunksComplete(const unsigned char* data, size_t size, std::string& error) {
    // Needs at least the signature's 8 bytes, or size - at would wrap round; the caller runs
    // ReadHeader first, which refuses anything shorter.
    size_t at = sizeof kPngSignature;
    while (size - at >= kChunkOverhead) {
        const uint32_t length = ReadBigEndian32(data + at);
        // The loop condition guarantees that the subtraction cannot wrap, and this test keeps the
        // next position within the data. With 40 bytes left, a chunk may claim at most 28.
        if (length > kMaxChunkLength || length > size - at - kChunkOverhead) break;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += kChunkOverhead + length;
    }
    error = "not a complete PNG (cut short before its end chunk)";
    return false;
}

// The end chunk as every complete PNG closes: no data, the type, and its fixed check sum.
constexpr unsigned char kEndChunk[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
// How much of a picture is read when it loads: enough for the chunks before its data.
constexpr std::uintmax_t kHeadBytes = 8u * 1024u;

// Reads the header: the picture's size, refused when it is not a readable PNG or too big.
bool ReadHeader(png_image& image, const unsigned char* data, size_t size, std::string& error) {
    // libpng requires a zeroed struct with its version set before a read begins.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0) {
        error = "empty file";
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("not a readable PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The upper limit also keeps later arithmetic in range: a row is at most 16384 * 4 = 65536
    // bytes, so sizes fit an int and the stride can be negated.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxDimension) ||
        image.height > static_cast<png_uint_32>(kMaxDimension)) {
        error = "unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        png_image_free(&image);
        return false;
    }
    // On success the image still holds libpng's read state, so the caller must finish the read or
    // free it.
    return true;
}

// Decodes a PNG into RGBA8 pixels, bottom row first, sized by its header.
bool DecodeInto(const unsigned char* data, size_t size, int& width, int& height, std::vector<Color32>& pixels,
                std::string& error) {
    png_image image;
    if (!ReadHeader(image, data, size, error)) return false;
    // Must be set before the stride is worked out, because the stride macro takes its channel
    // count from the format.
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
    static_assert(sizeof(Color32) == 4, "pixels are packed RGBA8");
    // With a negative stride libpng writes the file's first row at the end of the buffer. For a
    // 2x3 picture the stride is -8, so the top row lands at byte 16 and the bottom row at byte 0.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)); // bottom row first
    // A failure can leave some rows written and the size already set; DecodePng then drops the
    // texture, and DecodePending paints the checker over it.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = std::string("broken PNG data: ") + image.message;
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

// The magenta and black checker, at any size.
void FillChecker(std::vector<Color32>& pixels, int width, int height) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells alternate by the parity of their column plus row. With 2-pixel cells, (3, 0)
            // gives 1 + 0, which is odd and black; (3, 2) gives 1 + 1, which is even and magenta.
            const bool a = ((x / Texture::kPlaceholderCell) + (y / Texture::kPlaceholderCell)) % 2 == 0;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                a ? kPlaceholderA : kPlaceholderB;
        }
}

} // namespace

std::shared_ptr<Texture> Texture::MakePlaceholder(const std::string& name) {
    auto t = std::make_shared<Texture>(name, kPlaceholderSize, kPlaceholderSize);
    FillChecker(t->m_pixels, kPlaceholderSize, kPlaceholderSize);
    // Point filtering keeps the cell edges hard when the small checker is stretched.
    t->filterMode = FilterMode::Point;
    t->wrapMode = TextureWrapMode::Repeat;
    t->m_placeholder = true;
    return t;
}

// Decodes at once, leaves nothing pending and bypasses the name cache. m_fromFile stays false, so
// AssetName asks AssetTokens for the name.
std::shared_ptr<Texture> Texture::DecodePng(const std::string& name, const unsigned char* data, size_t size,
                                            std::string& error) {
    auto t = std::make_shared<Texture>();
    t->m_name = name;
    if (!DecodeInto(data, size, t->m_width, t->m_height, t->m_pixels, error)) return nullptr;
    return t;
}

void Texture::DecodePending() const {
    // Taking the record out first marks the picture as decoded whatever happens next, so broken
    // data is tried and logged once. The file's bytes are released when this returns.
    const std::unique_ptr<Pending> pending = std::move(m_pending);
    int width = 0, height = 0;
    std::string error;
    // A large picture's bytes are read only now.
    if (pending->bytes.empty() && !ContentFiles::ReadAll(pending->path, pending->bytes, error)) {
        Log::Error("texture " + pending->path + ": " + error);
        FillChecker(m_pixels, m_width, m_height);
        m_placeholder = true;
        return;
    }
    // The size from the load has already been given to callers and cannot change here, so the
    // decoded size must match it. A file read late may have been replaced since its header was
    // checked.
    if (DecodeInto(pending->bytes.data(), pending->bytes.size(), width, height, m_pixels, error) && width == m_width &&
        height == m_height)
        return;
    if (error.empty()) error = "the picture's size changed";
    Log::Error("texture " + pending->path + ": " + error);
    // FillChecker also resizes the list, which may hold another picture's pixel count after a
    // mismatch.
    FillChecker(m_pixels, m_width, m_height);
    m_placeholder = true;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& name, std::string& error) {
    if (AssetTokens::IsToken(name)) {
        if (auto t = AssetTokens::Resolve<Texture>(name)) return t;
        error = "texture '" + name + "' no longer exists";
        Log::Error(error);
        return MakePlaceholder(name);
    }
    std::filesystem::path path;
    // Gives null with `error` set on failure. `file` is what gets read now, while `key` is kept in
    // the record for the later read and for error messages.
    auto read = [&](const std::filesystem::path& file, const std::string& key) -> std::shared_ptr<Texture> {
        // Only the header is read now, and the chunks counted; the pixels are decoded on first use.
        // Of a large picture only the head and the end chunk are read now, the rest when it is
        // decoded.
        std::shared_ptr<Texture> t;
        png_image header;
        std::string head, tail;
        std::uintmax_t fileBytes = 0;
        const auto make = [&](std::vector<unsigned char> bytes) {
            t = std::make_shared<Texture>();
            t->m_name = name;
            t->m_width = static_cast<int>(header.width);
            t->m_height = static_cast<int>(header.height);
            // Empty bytes are the signal for DecodePending to read the whole file by its path.
            t->m_pending = std::make_unique<Pending>(Pending{std::move(bytes), key});
            t->m_fromFile = true;
        };
        if (std::string why; !DataFile::ReadEnds(file, DataFile::kMaxAssetBytes, kHeadBytes, sizeof kEndChunk, head,
                                                 tail, fileBytes, why)) {
            error = why == "no such file" ? "missing texture file" : why;
        } else if (!tail.empty() &&
                   ReadHeader(header, reinterpret_cast<const unsigned char*>(head.data()), head.size(), error)) {
            // This releases libpng's state only; the width and height stay in the struct for make
            // to use.
            png_image_free(&header);
            // Chunks in the middle are not walked on this path, so damage there shows up only at
            // decoding. The end chunk must be the file's very last bytes.
            if (tail.size() == sizeof kEndChunk && std::memcmp(tail.data(), kEndChunk, sizeof kEndChunk) == 0) make({});
            else error = "not a complete PNG (cut short before its end chunk)";
        } else {
            // A small picture is all in its head; a large one whose header runs past the head is
            // read whole.
            std::vector<unsigned char> bytes;
            // The attempt on the head alone may have left an error, and the test below takes an
            // empty error to mean that the bytes were obtained.
            error.clear();
            if (tail.empty()) bytes.assign(head.begin(), head.end());
            else if (!ContentFiles::ReadAll(file, bytes, why))
                error = why == "no such file" ? "missing texture file" : why;
            if (error.empty() && ReadHeader(header, bytes.data(), bytes.size(), error)) {
                png_image_free(&header);
                if (ChunksComplete(bytes.data(), bytes.size(), error)) make(std::move(bytes));
            }
        }
        return t;
    };
    if (auto t = AssetCache<Texture>::Instance().FindOrRead(name, "textures", ".png", path, read)) return t;
    // An empty path tells a name that led to no file from a file that failed to read, whose path
    // goes into the message.
    if (path.empty()) {
        error = "texture name '" + name + "' is not a file in textures/";
        Log::Error(error);
        return MakePlaceholder(name);
    }
    error = path.string() + ": " + error;
    Log::Error("texture " + error);
    auto p = MakePlaceholder(name);
    // Keeps AssetName answering with the requested file name, so a field that refers to a broken
    // file does not turn into a runtime token.
    p->m_fromFile = true;
    return p;
}

std::shared_ptr<Texture> Texture::Load(const std::string& name) {
    std::string error;
    return LoadAsset(name, error);
}

const std::string& Texture::AssetName() const {
    if (m_fromFile) return m_name;
    return AssetTokens::NameOf(*this, m_token, m_name);
}

std::shared_ptr<Texture> Texture::FromPixels(const std::string& name, int width, int height,
                                             std::vector<Color32> pixels) {
    // Sized without pixels of its own: the given ones are its pixels.
    auto t = std::make_shared<Texture>();
    t->m_name = name;
    // Negative sizes become 0 and give an empty picture; the pixel count is then checked against
    // the clamped size, not the requested one.
    t->m_width = Mathf::Clamp(width, 0, kMaxDimension);
    t->m_height = Mathf::Clamp(height, 0, kMaxDimension);
    const size_t need = static_cast<size_t>(t->m_width) * static_cast<size_t>(t->m_height);
    if (pixels.size() != need) {
        Log::Error("texture '" + name + "': " + std::to_string(pixels.size()) + " pixels given for " +
                   std::to_string(t->m_width) + "x" + std::to_string(t->m_height));
        // Pads a short list and cuts a long one from its end. Three pixels given for 2x2 leave (1,
        // 1) clear.
        pixels.resize(need, Color32(0, 0, 0, 0));
    }
    t->m_pixels = std::move(pixels);
    return t;
}

void Texture::ClearCache() { AssetCache<Texture>::Instance().Clear(); }

Color32 Texture::GetPixel32(int x, int y) const {
    EnsureDecoded();
    // Must come before the clamps, since an empty picture has no valid range to clamp to.
    if (m_pixels.empty()) return Color32(0, 0, 0, 0);
    x = Mathf::Clamp(x, 0, m_width - 1);
    y = Mathf::Clamp(y, 0, m_height - 1);
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color Texture::GetPixelBilinear(float u, float v) const {
    EnsureDecoded();
    if (m_pixels.empty()) return Color::Clear();
    u = Mathf::Clamp01(u);
    v = Mathf::Clamp01(v);
    // Pixel centres sit at half-texel offsets; the clamp keeps the edges at the edge pixels.
    const float fx = Mathf::Clamp(u * static_cast<float>(m_width) - kHalfTexel, 0.0f, static_cast<float>(m_width - 1));
    const float fy =
        Mathf::Clamp(v * static_cast<float>(m_height) - kHalfTexel, 0.0f, static_cast<float>(m_height - 1));
    // Truncation equals rounding down here because the clamp has removed negative values.
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = Mathf::Min(x0 + 1, m_width - 1), y1 = Mathf::Min(y0 + 1, m_height - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x1, y0), tx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y1), GetPixel(x1, y1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::FromColor(c)); }

void Texture::SetPixel32(int x, int y, const Color32& c) {
    // Decoding comes first, or the waiting picture would later replace this edit.
    EnsureDecoded();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = c;
}

bool Texture::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) {
        Log::Error("texture '" + m_name + "': SetPixels got " + std::to_string(pixels.size()) + " pixels for " +
                   std::to_string(m_width) + "x" + std::to_string(m_height));
        return false;
    }
    // The old picture need not be decoded, as every pixel is replaced, but its record must go or
    // the next read would decode over the new pixels. A refused list returns earlier and leaves
    // the record in place.
    m_pending.reset();
    m_pixels = pixels;
    return true;
}

void Texture::Resize(int width, int height) {
    width = Mathf::Clamp(width, 0, kMaxDimension);
    height = Mathf::Clamp(height, 0, kMaxDimension);
    // An unchanged size returns before decoding, so a waiting picture keeps waiting.
    if (width == m_width && height == m_height) return;
    // Must run while m_width and m_height still hold the old size, which DecodePending checks the
    // picture against.
    EnsureDecoded();
    std::vector<Color32> next(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
    const int cw = Mathf::Min(width, m_width), ch = Mathf::Min(height, m_height);
    // Rows are copied one by one because the two pictures differ in row length. Going from 4x4 to
    // 2x6 copies 4 rows of 2 pixels and leaves the top 2 rows clear.
    for (int y = 0; y < ch; ++y)
        std::memcpy(&next[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    &m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width)],
                    static_cast<size_t>(cw) * sizeof(Color32));
    m_pixels = std::move(next);
    m_width = width;
    m_height = height;
}

} // namespace engine
