/*
 * Keeps GL textures in step with the core's by splitting the work in two: binding only hands out
 * names and notes use, and Upload later sends the pixels. Init comes first; each frame then runs
 * BeginFrame, the binds, Upload and finally the drawing, since a name bound for the first time has
 * no image until Upload. Entries are keyed by texture address and guarded by a weak pointer, while
 * atlas pages have their own names and versions, matched by page index.
 */
#include "engine/sdl/GlTextureCache.h"

namespace engine::sdl {

namespace {

void SetParams(const GlApi& gl, FilterMode filter, TextureWrapMode wrap) {
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, so a texture
    // without these parameters would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

} // namespace

GlTextureCache::GlTextureCache(const GlApi& gl) : m_gl(gl) {}

// Deletes no GL names: Release has to run before, while the context is current.
GlTextureCache::~GlTextureCache() = default;

void GlTextureCache::Init() {
    static constexpr uint8_t kWhitePixel[4] = {255, 255, 255, 255};
    m_gl.GenTextures(1, &m_white);
    m_gl.BindTexture(GL_TEXTURE_2D, m_white);
    SetParams(m_gl, FilterMode::Point, TextureWrapMode::Repeat);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhitePixel);
}

void GlTextureCache::BeginFrame() {
    // Cleared before the sweep below, so that a texture held only by this list expires and loses
    // its GL copy in this same call.
    m_used.clear();
    m_atlas.BeginFrame();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.texture.expired()) {
            m_gl.DeleteTextures(1, &it->second.name);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

std::uint32_t GlTextureCache::Bind(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    auto it = m_entries.find(texture.get());
    if (it != m_entries.end() && it->second.texture.lock() != texture) {
        // A freed texture's address was taken by a new one: start over with the same GL name.
        GLuint name = it->second.name;
        it->second = Entry{};
        it->second.name = name;
        it->second.texture = texture;
    }
    if (it == m_entries.end()) {
        Entry e;
        e.texture = texture;
        m_gl.GenTextures(1, &e.name);
        it = m_entries.emplace(texture.get(), e).first;
    }
    // Only back-to-back repeats are dropped: binding A, A, B, A stores A, B, A. The second A costs
    // little, as Upload finds its version already recorded.
    if (m_used.empty() || m_used.back() != texture) m_used.push_back(texture);
    return it->second.name;
}

TextureBinder::Shared GlTextureCache::BindShared(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
    const TextureAtlas::Region* region = m_atlas.Place(texture);
    if (!region) return {};
    const auto page = static_cast<size_t>(region->page);
    // Names are made up to the page asked for; version 0 marks a page whose image still has to be
    // created whole.
    while (m_pageNames.size() <= page) {
        GLuint name = 0;
        m_gl.GenTextures(1, &name);
        m_pageNames.push_back(name);
        m_pageVersions.push_back(0);
    }
    return {m_pageNames[page], region->offset, region->scale, region->slack};
}

int GlTextureCache::Upload() {
    int uploads = 0;
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto& pages = m_atlas.pages();
    for (size_t i = 0; i < m_pageNames.size() && i < pages.size(); ++i) {
        if (m_pageVersions[i] == pages[i].version) continue;
        m_gl.BindTexture(GL_TEXTURE_2D, m_pageNames[i]);
        int from = 0, to = 0;
        m_atlas.TakeDirtyRows(i, from, to);
        constexpr int kSize = TextureAtlas::kPageSize;
        if (m_pageVersions[i] == 0) {
            SetParams(m_gl, FilterMode::Bilinear, TextureWrapMode::Clamp);
            m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            pages[i].pixels.data());
        } else if (to > from) {
            // Only the rows that changed: whole rows lie one after another in the page.
            m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, from, kSize, to - from, GL_RGBA, GL_UNSIGNED_BYTE,
                               pages[i].pixels.data() + static_cast<size_t>(from) * kSize);
        }
        m_pageVersions[i] = pages[i].version;
        ++uploads;
    }
    for (const std::shared_ptr<Texture>& t : m_used) {
        // The entry exists already: Bind made it, and entries are erased only after this list is
        // cleared.
        Entry& e = m_entries[t.get()];
        // A new entry has width 0 and Bind turns textures of that width away, so the first use
        // counts as changed whatever the version.
        const bool pixelsChanged = e.version != t->version() || e.width != t->width() || e.height != t->height();
        const bool paramsChanged = !e.paramsSet || e.filter != t->filterMode || e.wrap != t->wrapMode;
        if (!pixelsChanged && !paramsChanged) continue;
        // GL would read width x height pixels, past the end of a shorter buffer. Nothing is
        // recorded here, so the texture is tried again at a later Upload.
        if (t->pixels().size() < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height())) continue;
        m_gl.BindTexture(GL_TEXTURE_2D, e.name);
        if (paramsChanged) {
            SetParams(m_gl, t->filterMode, t->wrapMode);
            e.filter = t->filterMode;
            e.wrap = t->wrapMode;
            e.paramsSet = true;
        }
        if (pixelsChanged) {
            // Row 0 of the core's pixels is the bottom row, which is also GL's first row (t = 0).
            m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            t->rawData());
            e.version = t->version();
            e.width = t->width();
            e.height = t->height();
            ++uploads;
        }
    }
    return uploads;
}

void GlTextureCache::Release() {
    for (auto& [key, e] : m_entries) m_gl.DeleteTextures(1, &e.name);
    m_entries.clear();
    m_used.clear();
    for (GLuint name : m_pageNames) m_gl.DeleteTextures(1, &name);
    m_pageNames.clear();
    m_pageVersions.clear();
    // A fresh atlas matches the emptied name and version lists, which are indexed by its pages.
    m_atlas = TextureAtlas();
    if (m_white) m_gl.DeleteTextures(1, &m_white);
    m_white = 0;
}

} // namespace engine::sdl
