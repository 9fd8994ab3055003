/*
 * Builds a quad mesh from laid-out text, lazily. Setters only store values; the getters for mesh,
 * bounds and line count go through EnsureBuilt, which compares a snapshot of the current inputs
 * with the one from the last build and rebuilds on a difference. The cached state is mutable, so
 * even const getters may rebuild, and a mesh pointer taken earlier sees its contents change.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr int kQuadVertices = 4;
constexpr int kQuadIndices = 6;
} // namespace

void TextMesh::Describe(TypeBuilder& b) {
    Renderer::Describe(b);
    b.Field("text", &TextMesh::m_text);
    b.Field("font", &TextMesh::m_font);
    b.Field("fontSize", &TextMesh::m_fontSize);
    b.Field("characterSize", &TextMesh::m_characterSize);
    b.Field("lineSpacing", &TextMesh::m_lineSpacing);
    b.Field("anchor", &TextMesh::m_anchor);
    b.Field("alignment", &TextMesh::m_alignment);
    b.Field("tabSize", &TextMesh::m_tabSize);
    b.Field("color", &TextMesh::m_color);
    b.Field("richText", &TextMesh::m_richText);
    b.Field("offsetZ", &TextMesh::m_offsetZ);
}

TextMesh::TextMesh() : m_mesh(std::make_shared<Mesh>("TextMesh")) {}

const std::shared_ptr<Font>& TextMesh::font() const {
    if (m_font) return m_font;
    // The default font is looked up once and then kept; a null result is asked for again on the
    // next call.
    if (!m_defaultFont) m_defaultFont = Font::Default();
    return m_defaultFont;
}

// Anything Build starts to depend on must be added to BuildKey and copied here, or changing it
// will leave the old mesh in place. richText is left out because it does not affect the mesh.
void TextMesh::FillKey(BuildKey& k, const Font* f) const {
    k.text.assign(m_text);
    k.font = f;
    k.atlasVersion = f ? f->atlasVersion() : 0;
    k.fontSize = m_fontSize;
    k.characterSize = m_characterSize;
    k.lineSpacing = m_lineSpacing;
    k.anchor = m_anchor;
    k.alignment = m_alignment;
    k.tabSize = m_tabSize;
    k.color = m_color;
    k.offsetZ = m_offsetZ;
}

void TextMesh::EnsureBuilt() const {
    const std::shared_ptr<Font>& f = font();
    FillKey(m_current, f.get());
    // m_hasBuilt forces the first build, whatever the default key happens to equal.
    if (m_hasBuilt && m_built == m_current) return;
    Build(f.get());
    // Building may grow the atlas: remember the version after it.
    FillKey(m_built, f.get());
    m_hasBuilt = true;
}

void TextMesh::Build(Font* f) const {
    ++m_rebuilds;
    // Without a font the mesh is emptied and the bounds shrink to a point at offsetZ. EnsureBuilt
    // still records this as built, so it is not repeated until an input changes.
    if (!f) {
        m_mesh->Clear();
        m_lines = 1;
        m_localBounds = Bounds(Vector3(0, 0, m_offsetZ), Vector3::Zero());
        return;
    }
    TextLayout::Params p;
    p.size = m_fontSize;
    p.lineSpacing = m_lineSpacing;
    p.tabSize = m_tabSize;
    p.anchor = m_anchor;
    p.alignment = m_alignment;
    TextLayout::Layout(*f, m_text, p, m_layout);
    m_lines = m_layout.lines;
    const float upp = unitsPerPixel();

    std::vector<Vector3>& verts = m_mesh->MutableVertices();
    std::vector<Vector2>& uvs = m_mesh->MutableUV();
    std::vector<Color>& cols = m_mesh->MutableColors();
    std::vector<uint32_t>& tris = m_mesh->MutableTriangles();
    verts.clear();
    uvs.clear();
    cols.clear();
    tris.clear();
    m_mesh->MutableUV2().clear();
    const size_t n = m_layout.quads.size();
    verts.reserve(n * kQuadVertices);
    uvs.reserve(n * kQuadVertices);
    cols.reserve(n * kQuadVertices);
    tris.reserve(n * kQuadIndices);
    for (const TextLayout::Quad& q : m_layout.quads) {
        // Pixels become world units here: with characterSize 1, a glyph 10 pixels wide is 1 unit
        // wide.
        const float x0 = q.position.x * upp, x1 = (q.position.x + q.position.width) * upp;
        const float y0 = q.position.y * upp, y1 = (q.position.y + q.position.height) * upp;
        const uint32_t base = static_cast<uint32_t>(verts.size());
        // Corners run lower-left, lower-right, upper-right, upper-left. The UVs below must keep
        // the same order.
        verts.push_back({x0, y0, m_offsetZ});
        verts.push_back({x1, y0, m_offsetZ});
        verts.push_back({x1, y1, m_offsetZ});
        verts.push_back({x0, y1, m_offsetZ});
        uvs.push_back({q.uv.x, q.uv.y});
        uvs.push_back({q.uv.x + q.uv.width, q.uv.y});
        uvs.push_back({q.uv.x + q.uv.width, q.uv.y + q.uv.height});
        uvs.push_back({q.uv.x, q.uv.y + q.uv.height});
        for (int i = 0; i < kQuadVertices; ++i) cols.push_back(m_color);
        // Both triangles are clockwise when seen from -z. The second glyph has base 4 and gets 4,
        // 6, 5, 4, 7, 6.
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) tris.push_back(base + i);
    }
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
    const Rect& b = m_layout.block;
    // These bounds cover the layout block, including spaces and line gaps, while the mesh's own
    // bounds cover only the glyph quads. With x = -50, width 100 and 0.1 units per pixel, the
    // centre is at 0 and the size is 10.
    m_localBounds = Bounds(Vector3((b.x + b.width * 0.5f) * upp, (b.y + b.height * 0.5f) * upp, m_offsetZ),
                           Vector3(b.width * upp, b.height * upp, 0.0f));
}

int TextMesh::lineCount() {
    EnsureBuilt();
    return m_lines;
}

const std::shared_ptr<Mesh>& TextMesh::builtMesh() {
    EnsureBuilt();
    return m_mesh;
}

void TextMesh::PrepareForDraw(const Camera&) { EnsureBuilt(); }

// Builds here as well, so a caller that skipped PrepareForDraw still gets a current mesh. The
// result is never null; text without visible glyphs gives an empty mesh.
const Mesh* TextMesh::drawMesh() const {
    EnsureBuilt();
    return m_mesh.get();
}

const std::shared_ptr<Material>& TextMesh::fallbackMaterial() const {
    const std::shared_ptr<Font>& f = font();
    return f ? f->material() : NoMaterial();
}

Bounds TextMesh::localBounds() const {
    EnsureBuilt();
    return m_localBounds;
}

// The block is transformed even when no glyph is visible: empty text with a font still has one
// line's height and zero width.
Bounds TextMesh::bounds() const { return TransformBounds(localBounds(), drawMatrix()); }

} // namespace engine
