#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine::sdl {

// Small pictures gathered on shared pages, so that geometry drawn with different small textures
// can share one draw call. A picture is copied onto a page with a border of its own edge pixels
// repeated kGutter wide, so that filtered sampling anywhere inside its [0, 1] square, and up to
// Region::slack outside it, reads exactly what the picture's own clamped texture reads.
//
// Only pictures that clamp and filter bilinearly, at most kMaxSide a side, are placed; the others
// (and a picture whose pixels change more than kMaxEdits times, or change size) keep their own
// texture, and Place answers null for them. Pages fill shelf by shelf; when a picture does not fit
// on any of kMaxPages pages it keeps its own texture, and at the next BeginFrame, if pictures
// placed earlier have died since, the pages are emptied and filled again as pictures are drawn.
//
// Pages are kept in the core; a backend uploads a page when its version changed. Rows run bottom
// row first, as a Texture's.
class TextureAtlas {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxSide = 512;
    static constexpr int kGutter = 2;
    static constexpr int kMaxPages = 4;
    static constexpr int kMaxEdits = 4;

    // Where a picture's [0, 1] square lies on its page: page coordinate = offset + scale * uv.
    // Coordinates up to `slack` (page units) outside that square still read the picture's edge.
    struct Region {
        int page = 0;
        Vector2 offset;
        Vector2 scale;
        float slack = 0.0f;
    };
    struct Page {
        std::vector<Color32> pixels; // kPageSize * kPageSize
        std::uint64_t version = 1;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int dirtyFrom = 0, dirtyTo = kPageSize; // rows changed since TakeDirtyRows
    };

    // The picture's region, placing it on first use and copying its pixels again when they changed;
    // null when it keeps its own texture. The region holds until the next BeginFrame.
    const Region* Place(const std::shared_ptr<Texture>& texture);
    // Forgets dead pictures, and empties the pages when one did not fit while space is held by dead
    // ones.
    void BeginFrame();

    const std::vector<Page>& pages() const { return m_pages; }
    // The rows [from, to) of the page changed since the last call (to <= from: none), then forgets
    // them.
    void TakeDirtyRows(size_t page, int& from, int& to);

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        int edits = 0;
        bool placed = false;
        int x = 0, y = 0; // inner corner on the page
        Region region;
    };

    static bool Eligible(const Texture& t);
    bool Allocate(int width, int height, Entry& e);
    void Copy(const Texture& t, Entry& e);

    std::unordered_map<const Texture*, Entry> m_entries;
    std::vector<Page> m_pages;
    bool m_ranOut = false;   // a picture found no room since the last BeginFrame
    bool m_deadHeld = false; // a placed picture died and its space is not reused
};

} // namespace engine::sdl
