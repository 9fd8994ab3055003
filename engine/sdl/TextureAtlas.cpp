/*
 * Packs small pictures onto shared pages and answers where each one lies. Place looks a picture up
 * by address, finds it room through Allocate and writes its pixels with Copy, which also widens
 * the page's dirty rows for TakeDirtyRows to hand over. BeginFrame drops dead pictures and may
 * restart the packing, so it belongs between frames, before the Place calls whose regions are
 * drawn with.
 */
#include "engine/sdl/TextureAtlas.h"

#include <algorithm>

namespace engine::sdl {

bool TextureAtlas::Eligible(const Texture& t) {
    return t.filterMode == FilterMode::Bilinear && t.wrapMode == TextureWrapMode::Clamp && t.width() > 0 &&
           t.height() > 0 && t.width() <= kMaxSide && t.height() <= kMaxSide;
}

const TextureAtlas::Region* TextureAtlas::Place(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    auto it = m_entries.find(texture.get());
    if (it != m_entries.end() && it->second.texture.lock() != texture) {
        // A freed picture's address was taken by a new one.
        if (it->second.placed) m_deadHeld = true;
        m_entries.erase(it);
        it = m_entries.end();
    }
    if (it == m_entries.end()) {
        Entry e;
        e.texture = texture;
        // The map keeps its elements in place when it grows, so the region pointer returned below
        // outlives later insertions.
        it = m_entries.emplace(texture.get(), e).first;
        Entry& fresh = it->second;
        if (!Eligible(*texture)) return nullptr;
        if (!Allocate(texture->width(), texture->height(), fresh)) {
            m_entries.erase(it); // tried again next time: room may come free
            return nullptr;
        }
        // The room is already taken by now; with too few pixels it counts as dead space until the
        // pages are emptied.
        if (texture->pixels().size() < static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height())) {
            fresh.placed = false;
            m_deadHeld = true;
            return nullptr;
        }
        Copy(*texture, fresh);
        return &fresh.region;
    }
    Entry& e = it->second;
    if (!e.placed) return nullptr;
    if (e.version != texture->version() || e.width != texture->width() || e.height != texture->height() ||
        !Eligible(*texture)) {
        // A new size or lost eligibility ends the test early, so only a plain pixel change counts
        // as an edit. Four such changes are copied again, the fifth gives the place up.
        if (e.width != texture->width() || e.height != texture->height() || !Eligible(*texture) ||
            ++e.edits > kMaxEdits) {
            // Changing pictures keep their own texture; the space stays held until the pages empty.
            e.placed = false;
            m_deadHeld = true;
            return nullptr;
        }
        Copy(*texture, e);
    }
    return &e.region;
}

void TextureAtlas::TakeDirtyRows(size_t page, int& from, int& to) {
    Page& p = m_pages[page];
    from = p.dirtyFrom;
    to = p.dirtyTo;
    // An empty range that min and max in Copy can widen: a copy over rows 10 to 20 then gives
    // exactly 10 and 20.
    p.dirtyFrom = kPageSize;
    p.dirtyTo = 0;
}

void TextureAtlas::BeginFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.texture.expired()) {
            if (it->second.placed) m_deadHeld = true;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // Both are needed: with no dead space a restart would pack the same pictures again, and with
    // no shortage it would only cost copies.
    if (m_ranOut && m_deadHeld) {
        // Start over: pictures are placed again as they are drawn. Pictures that left the atlas for
        // changing stay out.
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.placed) it = m_entries.erase(it);
            else ++it;
        }
        for (Page& p : m_pages) p.shelfX = p.shelfY = p.shelfHeight = 0;
        m_deadHeld = false;
    }
    m_ranOut = false;
}

// Shelf packing with the border counted in: a 512-wide picture takes 516, so three fill 1548 of a
// 2048 shelf and a fourth starts the next one. The loop runs one past the last page to add a new
// one while fewer than kMaxPages exist.
bool TextureAtlas::Allocate(int width, int height, Entry& e) {
    const int w = width + 2 * kGutter, h = height + 2 * kGutter;
    for (size_t i = 0; i <= m_pages.size() && i < static_cast<size_t>(kMaxPages); ++i) {
        if (i == m_pages.size()) {
            m_pages.emplace_back();
            m_pages.back().pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, Color32(0, 0, 0, 0));
        }
        Page& p = m_pages[i];
        // Nothing lies above the top shelf, so it grows to the tallest picture on it; a picture
        // too wide for what is left of it starts a new shelf.
        if (p.shelfX + w > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h > kPageSize) continue;
        e.placed = true;
        e.x = p.shelfX + kGutter;
        e.y = p.shelfY + kGutter;
        e.width = width;
        e.height = height;
        p.shelfX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        constexpr float kPage = static_cast<float>(kPageSize);
        e.region.page = static_cast<int>(i);
        e.region.offset = Vector2(static_cast<float>(e.x) / kPage, static_cast<float>(e.y) / kPage);
        e.region.scale = Vector2(static_cast<float>(width) / kPage, static_cast<float>(height) / kPage);
        // A bilinear sample one texel outside the picture blends the two border texels, so one
        // texel of the border is kept back from the slack, leaving 1 / 2048.
        e.region.slack = static_cast<float>(kGutter - 1) / kPage;
        return true;
    }
    m_ranOut = true;
    return false;
}

void TextureAtlas::Copy(const Texture& t, Entry& e) {
    const std::vector<Color32>& src = t.pixels();
    const int w = t.width(), h = t.height();
    if (src.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    Page& p = m_pages[static_cast<size_t>(e.region.page)];
    // Clamping repeats the edge: for a width of 3, x from -2 to 4 reads columns 0, 0, 0, 1, 2, 2,
    // 2. Allocate keeps e.x and e.y at kGutter or more, so the negative steps stay on the page.
    for (int y = -kGutter; y < h + kGutter; ++y) {
        const int sy = std::clamp(y, 0, h - 1);
        const Color32* row = src.data() + static_cast<size_t>(sy) * static_cast<size_t>(w);
        Color32* out = p.pixels.data() + static_cast<size_t>(e.y + y) * kPageSize + static_cast<size_t>(e.x);
        for (int x = -kGutter; x < w + kGutter; ++x) out[x] = row[std::clamp(x, 0, w - 1)];
    }
    ++p.version;
    p.dirtyFrom = std::min(p.dirtyFrom, e.y - kGutter);
    p.dirtyTo = std::max(p.dirtyTo, e.y + h + kGutter);
    e.version = t.version();
}

} // namespace engine::sdl
