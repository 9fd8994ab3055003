#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// A 2D picture of RGBA8 pixels, decoded in the core (PNG through libpng), so game code can read
// pixels headless. Rows are stored bottom row first: pixel (0, 0) is the lower-left corner and
// texture coordinate (0, 0) is its lower-left edge, as meshes' UVs expect.
//
// Edits (SetPixel, SetPixels, Resize) change the CPU copy only; Apply() bumps version() so a
// backend uploads again.
//
// A picture loaded from a file is decoded when its pixels are first needed (a pixel read, an edit,
// a copy, a backend upload), not when it is loaded: loading reads the file, its header (so width
// and height are known at once) and checks that every chunk is there. Data that turns out broken
// when it is decoded logs an error naming the file, and the picture becomes the placeholder checker
// at the size its header gave.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    static constexpr int kPlaceholderSize = 8; // pixels a side of the missing-texture checker
    static constexpr int kPlaceholderCell = 2; // pixels a side of one checker cell

    Texture() = default;
    // A texture of the size, every pixel transparent black.
    Texture(std::string name, int width, int height);
    // A copy is a new texture (own pixels, version 1, no cache entry).
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;

    // content/textures/NAME.png, decoded once and shared by name. A missing or broken file logs an
    // error naming the file, sets `error`, and gives a visible placeholder (magenta and black
    // checker) of that name, never null. Runtime asset tokens (see AssetTokens) resolve to the
    // live texture.
    static std::shared_ptr<Texture> LoadAsset(const std::string& name, std::string& error);
    static std::shared_ptr<Texture> Load(const std::string& name); // same, error only logged
    // The name a designer field writes: the file name, or a runtime token for a generated one.
    const std::string& AssetName() const;
    // A texture made from pixels (row 0 is the bottom row); w * h pixels are needed, a short list is
    // padded with transparent black (and an error logged).
    static std::shared_ptr<Texture> FromPixels(const std::string& name, int width, int height,
                                               std::vector<Color32> pixels);
    // Decodes a PNG held in memory; null and `error` on failure.
    static std::shared_ptr<Texture> DecodePng(const std::string& name, const unsigned char* data, size_t size,
                                              std::string& error);
    // The magenta/black checker that stands in for a texture that could not be read.
    static std::shared_ptr<Texture> MakePlaceholder(const std::string& name);
    // Forgets the textures loaded by name (tests, content reloads). Live users keep theirs.
    static void ClearCache();

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // True for the stand-in of a file that could not be read (decodes a pending picture to know).
    bool isPlaceholder() const {
        EnsureDecoded();
        return m_placeholder;
    }
    // False while a picture loaded from a file waits to be decoded (diagnostics and tests).
    bool isDecoded() const { return !m_pending; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // The pixel at (x, y), coordinates clamped to the picture (x, y outside read the edge). An
    // empty texture reads clear.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Bilinear sample at texture coordinate (u, v); u and v are clamped to [0, 1] whatever the
    // wrap mode, so (1, 1) reads the upper-right pixel.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<Color32>& pixels() const {
        EnsureDecoded();
        return m_pixels;
    }
    const uint8_t* rawData() const { return reinterpret_cast<const uint8_t*>(pixels().data()); }

    // Writes one pixel; outside the picture does nothing.
    void SetPixel(int x, int y, const Color& c);
    void SetPixel32(int x, int y, const Color32& c);
    // Replaces every pixel; the list must hold width * height entries (otherwise an error is
    // logged and nothing changes).
    bool SetPixels(const std::vector<Color32>& pixels);
    // Changes the size; the old pixels keep their (x, y) where they still fit, new ones are clear.
    void Resize(int width, int height);
    // Marks the pixels as changed: a backend uploads them again.
    void Apply() { ++m_version; }
    uint64_t version() const { return m_version; }

private:
    // A file's bytes waiting to be decoded, and the file's path for the error if they are broken.
    struct Pending {
        std::vector<unsigned char> bytes;
        std::string path;
    };

    void EnsureDecoded() const {
        if (m_pending) DecodePending();
    }
    void DecodePending() const;

    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    mutable std::vector<Color32> m_pixels;
    mutable std::unique_ptr<Pending> m_pending;
    uint64_t m_version = 1;
    mutable bool m_placeholder = false;
    bool m_fromFile = false;
    mutable std::string m_token;
};

} // namespace engine
