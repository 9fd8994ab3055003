/*
 * Builds a 4 x 4 grid of vertices whose outer rows and columns follow the cell's borders, so only
 * the middle strips stretch. `Build` looks up the cell, places the grid lines in local space and
 * in the texture, and uploads both to one reused mesh. `Awake` and `SetCell` run it, while
 * `UpdateColor` only rewrites the colours of the mesh already built.
 */
#include "gui/GUISlicedQuad.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "gui/GuiAtlas.h"
#include "gui/GuiQuadGeometry.h"

void GUISlicedQuad::Describe(engine::TypeBuilder& b) {
    b.Field("_Atlas", &GUISlicedQuad::_Atlas);
    b.Field("_Cell", &GUISlicedQuad::_Cell);
    b.Field("Zaczepienie", &GUISlicedQuad::Zaczepienie);
    b.Field("Pozycja", &GUISlicedQuad::Pozycja);
    b.Field("Wymiary", &GUISlicedQuad::Wymiary);
    b.Field("BorderScale", &GUISlicedQuad::BorderScale);
    b.Field("_Color", &GUISlicedQuad::_Color);
}

void GUISlicedQuad::Awake() { Build(); }

bool GUISlicedQuad::SetCell(const std::string& cell) {
    // The lookup comes before the assignment, so an unknown name leaves the current cell and mesh
    // as they were.
    if (!GuiAtlas::FindOrReport(_Atlas, cell, gameObject())) return false;
    _Cell = cell;
    Build();
    return true;
}

bool GUISlicedQuad::UpdateColor(const engine::Color& coColor) {
    // The colour is kept even when there is no mesh yet; the next `Build` uploads it.
    _Color = coColor;
    if (!m_mesh) return false;
    auto& colors = m_mesh->MutableColors();
    colors.assign(colors.size(), GuiQuadGeometry::Clamped(coColor));
    m_mesh->MarkChanged();
    return true;
}

void GUISlicedQuad::Build() {
    using engine::Vector2;
    using engine::Vector3;
    const GuiAtlas::Cell* cell = GuiAtlas::FindOrReport(_Atlas, _Cell, gameObject());
    // An unknown cell falls back to the whole texture with no borders, so the quad still gets a
    // mesh.
    GuiAtlas::Cell c = cell ? *cell : GuiAtlas::Cell{Vector2(0, 0), Vector2(1, 1), Vector2(1, 1), {}};
    // The corners of the whole quad (0 top-left, 2 bottom-right).
    const auto corners = GuiQuadGeometry::Corners(static_cast<int>(Zaczepienie), Pozycja, Wymiary);
    const float x0 = corners[0].x, x3 = corners[2].x, y0 = corners[0].y, y3 = corners[2].y;
    // Borders in local units, shrunk to fit.
    float l = c.border.x * BorderScale, t = c.border.y * BorderScale, r = c.border.z * BorderScale,
          bt = c.border.w * BorderScale;
    // y grows upwards, so the height is top minus bottom; a negative size counts as zero.
    const float w = std::max(0.0f, x3 - x0), h = std::max(0.0f, y0 - y3);
    // Opposite borders that don't fit share the room in proportion: 30 and 30 in a width of 40
    // become 20 and 20, leaving a middle of zero width. Without this the inner grid lines would
    // cross.
    if (l + r > w && l + r > 0.0f) {
        const float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + bt > h && t + bt > 0.0f) {
        const float k = h / (t + bt);
        t *= k;
        bt *= k;
    }
    const float xs[4] = {x0, x0 + l, x3 - r, x3};
    const float ys[4] = {y0, y0 - t, y3 + bt, y3};
    // Texture coordinates, bottom-up.
    const float du = c.uvEnd.x - c.uvStart.x, dv = c.uvEnd.y - c.uvStart.y;
    // The border's share of the cell is scaled to the cell's span in the texture: 16 of 64 pixels
    // in a cell spanning 0.25 gives 0.0625. The unshrunk border is used, so a small quad squeezes
    // its corners instead of cropping them.
    const float bu0 = c.pixelSize.x > 0 ? du * c.border.x / c.pixelSize.x : 0.0f;
    const float bu1 = c.pixelSize.x > 0 ? du * c.border.z / c.pixelSize.x : 0.0f;
    const float bv0 = c.pixelSize.y > 0 ? dv * c.border.y / c.pixelSize.y : 0.0f;
    const float bv1 = c.pixelSize.y > 0 ? dv * c.border.w / c.pixelSize.y : 0.0f;
    const float us[4] = {c.uvStart.x, c.uvStart.x + bu0, c.uvEnd.x - bu1, c.uvEnd.x};
    // Cell coordinates count from the top, so each v is flipped: 0.25 becomes 0.75.
    const float vs[4] = {1.0f - c.uvStart.y, 1.0f - (c.uvStart.y + bv0), 1.0f - (c.uvEnd.y - bv1), 1.0f - c.uvEnd.y};

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    vertices.reserve(16);
    uvs.reserve(16);
    // Row by row from the top left, so a vertex's index is row * 4 + col; the triangles below rely
    // on this.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            vertices.emplace_back(xs[col], ys[row], 0.0f);
            uvs.emplace_back(us[col], vs[row]);
        }
    std::vector<uint32_t> triangles;
    triangles.reserve(54);
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t col = 0; col < 3; ++col) {
            // The middle quad (row 1, col 1) uses vertices 5, 6, 9 and 10.
            const uint32_t tl = row * 4 + col, tr = tl + 1, bl = tl + 4, br = bl + 1;
            // Facing a camera that looks along +z, like the single GUI quad.
            triangles.insert(triangles.end(), {tl, tr, bl, tr, br, bl});
        }
    if (!m_mesh) {
        m_mesh = std::make_shared<engine::Mesh>("GUISlicedQuad");
        auto* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
        filter->SetMesh(m_mesh);
    }
    m_mesh->Clear();
    m_mesh->SetVertices(std::move(vertices));
    m_mesh->SetUV(std::move(uvs));
    m_mesh->SetColors(std::vector<engine::Color>(16, GuiQuadGeometry::Clamped(_Color)));
    m_mesh->SetTriangles(std::move(triangles));
    m_mesh->RecalculateBounds();
}
